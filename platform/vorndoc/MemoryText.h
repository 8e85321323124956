// Text forms of the fields of a radio memory, shared by the row clipboard's
// text copy and the host's CSV files.
#pragma once

#include <afx.h>
#include "StdMemory.h"

// Frequency in MHz with nDecimals decimals and a point ("146.940000"). Wide
// enough for the unsigned 32-bit frequencies and the signed offsets alike.
AFX_EXT_API CString MemoryFrequencyText(long long nHertz, int nDecimals = 6);
// "", "-", "+" or "split".
AFX_EXT_API CString MemoryDuplexText(const StdMemory& memory);
// A tone of the tone table in hertz ("88.5"); empty for an index outside it.
AFX_EXT_API CString MemoryToneText(int nToneIndex);
// A code of the DCS table with three digits ("023"); empty outside it.
AFX_EXT_API CString MemoryDcsText(int nDcsIndex);
// "AM" or "FM".
AFX_EXT_API CString MemoryModeText(const StdMemory& memory);
// The name (up to 15 characters) and the comment (up to 80), without any
// tab or line break, which would split a row of text.
AFX_EXT_API CString MemoryNameText(const StdMemory& memory);
AFX_EXT_API CString MemoryCommentText(const StdMemory& memory);
