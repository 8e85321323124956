// The grid's checks and diagnostics, as MFC has them for its programs (the
// grid is built without MFC): in a debug build (_DEBUG) ASSERT reports a
// broken invariant with its file and line and stops there, and TRACE
// writes to the debugger's output; a release build compiles both away,
// their arguments unevaluated.
#pragma once

#ifdef _DEBUG
void GridAssertFailed(const char* pszFile, int nLine);
void GridTrace(const char* pszFormat, ...);
#define ASSERT(f) \
    do { if (!(f)) GridAssertFailed(__FILE__, __LINE__); } while (0)
#define TRACE(...) GridTrace(__VA_ARGS__)
#else
#define ASSERT(f) ((void)0)
#define TRACE(...) ((void)0)
#endif
