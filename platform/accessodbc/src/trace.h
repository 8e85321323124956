// The driver's trace, as MFC's TRACE in debug builds: every diagnostic the
// driver posts, appended to the file that the environment variable
// ACCESS_DRIVER_TRACE names (standard error stays the client's). Release
// builds trace nothing and hold no code for it.
#pragma once

#ifdef NDEBUG
#define DRIVER_TRACE(...) ((void)0)
#else
void DriverTrace(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
#define DRIVER_TRACE DriverTrace
#endif
