#!/usr/bin/env bash
# on-desktop.sh <command...>: runs the command on a desktop as a user has one,
# with a window manager. A display whose own manager is running keeps it;
# otherwise openbox runs for the command's time and is ended after it.
set -u
manager_pid=

has_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

stop_manager() {
  [ -n "$manager_pid" ] || return 0
  kill "$manager_pid" 2>/dev/null
  wait "$manager_pid" 2>/dev/null
}
trap stop_manager EXIT

if ! has_manager; then
  command -v openbox >/dev/null || { echo "error: openbox is not installed" >&2; exit 1; }
  openbox --sm-disable >/dev/null 2>&1 &
  manager_pid=$!
  # openbox announces itself on the root window once it manages the screen.
  for _ in $(seq 100); do
    has_manager && break
    kill -0 "$manager_pid" 2>/dev/null || break
    sleep 0.1
  done
  has_manager || { echo "error: openbox did not take the display" >&2; exit 1; }
fi

"$@"
