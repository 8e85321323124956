// How the list window tells the texts of its combo box items apart: as a
// Windows combo box's exact search does, which compares in the user's locale
// without regard to letter case, accented letters included ("2m" and "2M",
// "Été" and "été"). The band list keeps one item for such spellings, so the
// band filter, and a caller that names a band or a source column, match with
// this same comparison.
#pragma once

#include <windows.h>

inline bool IsSameItemText(LPCSTR pszText, LPCSTR pszOther)
{
    return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, pszText, -1, pszOther, -1) == CSTR_EQUAL;
}
