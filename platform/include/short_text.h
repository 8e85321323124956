// Copying a text of a few characters, as most texts of a list's row are,
// without a call to the runtime's memcpy: two overlapping moves of a fixed
// size cover any length up to 32, and no byte past the text is read or
// written.
#pragma once

#include <string.h>

inline void CopyShortText(char* pTarget, const char* pText, size_t nLength)
{
	if (nLength > 32)
		memcpy(pTarget, pText, nLength);
	else if (nLength >= 16)
	{
		memcpy(pTarget, pText, 16);
		memcpy(pTarget + nLength - 16, pText + nLength - 16, 16);
	}
	else if (nLength >= 8)
	{
		memcpy(pTarget, pText, 8);
		memcpy(pTarget + nLength - 8, pText + nLength - 8, 8);
	}
	else if (nLength >= 4)
	{
		memcpy(pTarget, pText, 4);
		memcpy(pTarget + nLength - 4, pText + nLength - 4, 4);
	}
	else
		for (size_t i = 0; i < nLength; i++)
			pTarget[i] = pText[i];
}
