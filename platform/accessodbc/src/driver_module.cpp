// The driver module: its entry points come from accessodbc_core.
