// FrequencyHelper: frequencies as a radio program writes and reads them
// (MHz text, or kHz/Hz/GHz with a unit), and the amateur bands with their
// usual repeater offsets, tuning steps and modes. A frequency is an unsigned
// number of hertz carried in the interface's 32-bit long as its bit
// pattern, so it reaches 4294.967295 MHz; an offset is signed.
#include "HelperObject.h"
#include <limits.h>
#include <stdint.h>

namespace {

const WCHAR g_szSource[] = L"Vorn.FrequencyHelper";
const int MAX_DECIMALS = 6;     // hertz resolution in MHz text

struct Band
{
    LPCWSTR pszName;
    long nLower, nUpper;    // edges in Hz, both inside the band
    long nOffset;           // usual repeater offset, 0 where repeaters are not usual
    long nStep;
};

// Amateur bands (region 2 band plans).
const Band g_bands[] = {
    { L"160 m",   1800000,    2000000,        0,  1000 },
    { L"80 m",    3500000,    4000000,        0,  1000 },
    { L"40 m",    7000000,    7300000,        0,  1000 },
    { L"30 m",   10100000,   10150000,        0,  1000 },
    { L"20 m",   14000000,   14350000,        0,  1000 },
    { L"17 m",   18068000,   18168000,        0,  1000 },
    { L"15 m",   21000000,   21450000,        0,  1000 },
    { L"12 m",   24890000,   24990000,        0,  1000 },
    { L"10 m",   28000000,   29700000,   100000,  5000 },
    { L"6 m",    50000000,   54000000,  1000000,  5000 },
    { L"2 m",   144000000,  148000000,   600000,  5000 },
    { L"1.25 m",222000000,  225000000,  1600000, 20000 },
    { L"70 cm", 420000000,  450000000,  5000000, 12500 },
    { L"33 cm", 902000000,  928000000, 12000000, 25000 },
    { L"23 cm",1240000000, 1300000000, 12000000, 25000 },
};

const long DEFAULT_STEP = 5000;

const Band* FindBand(DWORD nFrequency)
{
    for (const Band& band : g_bands)
        if (nFrequency >= (DWORD)band.nLower && nFrequency <= (DWORD)band.nUpper)
            return &band;
    return NULL;
}

long long PowerOfTen(int n)
{
    long long value = 1;
    while (n-- > 0)
        value *= 10;
    return value;
}

bool IsBlank(WCHAR ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == 0xA0; }

// Only the ASCII digits: iswdigit also takes superscripts and other scripts'
// digits, whose values are not ch - '0'.
bool IsDigit(WCHAR ch) { return ch >= L'0' && ch <= L'9'; }

// Decimal exponent of a unit after the number ("MHz" 6, "kHz" 3 ...), or -1.
int UnitExponent(const std::wstring& unit)
{
    struct { LPCWSTR pszUnit; int nExponent; } units[] = {
        { L"", 6 }, { L"hz", 0 }, { L"khz", 3 }, { L"mhz", 6 }, { L"ghz", 9 },
    };
    for (const auto& u : units)
        if (_wcsicmp(unit.c_str(), u.pszUnit) == 0)
            return u.nExponent;
    return -1;
}

WCHAR SeparatorChar(long nSeparator);

// The decimal separator of the user's locale, as callers hand it to
// FormatFrequency (the first character of the ANSI setting).
WCHAR UserDecimalSeparator()
{
    char szDecimal[4] = ".";
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, szDecimal, sizeof szDecimal) <= 0)
        return L'.';
    return SeparatorChar((unsigned char)szDecimal[0]);
}

// Where the decimal separator stands in a number of digits and separators:
// of the separators that appear, the last one when several kinds appear, or
// the only one when it appears once; the others group thousands.
size_t FindDecimalSeparator(const std::wstring& number, const std::wstring& separators)
{
    size_t nLast = number.find_last_of(separators);
    if (nLast == std::wstring::npos)
        return nLast;
    const WCHAR chLast = number[nLast];
    const bool bOtherKind = number.find_first_not_of(std::wstring(1, chLast) + L"0123456789") != std::wstring::npos;
    return bOtherKind || number.find(chLast) == nLast ? nLast : std::wstring::npos;
}

enum ParseResult { PARSE_OK, PARSE_NONE, PARSE_OVERFLOW };

// The largest magnitude of a value: an offset is a signed 32-bit number, a
// frequency an unsigned one.
long long LargestHertz(bool bSigned)
{
    return bSigned ? LONG_MAX : UINT32_MAX;
}

// Reads "[sign] digits [separator digits] [unit]" with blanks around. The
// separators are '.', ',' and the user's decimal separator, so that a text
// formatted with the user's separator reads back.
ParseResult ParseHertz(const WCHAR* pszText, UINT nLength, bool bSigned, long long& hertz)
{
    const long long nLargest = LargestHertz(bSigned);
    std::wstring separators = L".,";
    const WCHAR chUser = UserDecimalSeparator();
    if (separators.find(chUser) == std::wstring::npos && !IsDigit(chUser))
        separators += chUser;

    std::wstring text(pszText != NULL ? pszText : L"", nLength);
    size_t nBegin = 0, nEnd = text.size();
    while (nBegin < nEnd && IsBlank(text[nBegin]))
        ++nBegin;
    while (nEnd > nBegin && IsBlank(text[nEnd - 1]))
        --nEnd;

    bool bNegative = false;
    if (bSigned && nBegin < nEnd && (text[nBegin] == L'+' || text[nBegin] == L'-'))
        bNegative = text[nBegin++] == L'-';

    size_t nNumberEnd = nBegin;
    while (nNumberEnd < nEnd && (IsDigit(text[nNumberEnd]) || separators.find(text[nNumberEnd]) != std::wstring::npos))
        ++nNumberEnd;
    // A blank separator may have taken the blank before the unit.
    while (nNumberEnd > nBegin && IsBlank(text[nNumberEnd - 1]))
        --nNumberEnd;
    std::wstring number = text.substr(nBegin, nNumberEnd - nBegin);
    size_t nUnit = nNumberEnd;
    while (nUnit < nEnd && IsBlank(text[nUnit]))
        ++nUnit;
    int nExponent = UnitExponent(text.substr(nUnit, nEnd - nUnit));
    if (nExponent < 0 || number.find_first_of(L"0123456789") == std::wstring::npos)
        return PARSE_NONE;

    const size_t nDecimal = FindDecimalSeparator(number, separators);

    // Whole units, then as many fraction digits as the unit has below it,
    // rounded at the first digit beyond them.
    long long value = 0;
    int nKept = 0;
    bool bRoundDigitSeen = false, bRoundUp = false;
    for (size_t i = 0; i < number.size(); ++i)
    {
        WCHAR ch = number[i];
        if (!IsDigit(ch))
            continue;
        if (nDecimal != std::wstring::npos && i > nDecimal)
        {
            if (nKept == nExponent)
            {
                if (!bRoundDigitSeen)
                    bRoundUp = ch >= L'5';
                bRoundDigitSeen = true;
                continue;
            }
            ++nKept;
        }
        value = value * 10 + (ch - L'0');
        if (value > nLargest)
            return PARSE_OVERFLOW;
    }
    value *= PowerOfTen(nExponent - nKept);
    if (bRoundUp)
        ++value;
    if (value > nLargest)
        return PARSE_OVERFLOW;
    hertz = bNegative ? -value : value;
    return PARSE_OK;
}

WCHAR SeparatorChar(long nSeparator)
{
    if (nSeparator == 0)
        return L'.';
    if (nSeparator < -128 || nSeparator > 255)
        return (WCHAR)nSeparator;
    // An ANSI character, possibly sign-extended from a char.
    char ch = (char)(unsigned char)nSeparator;
    WCHAR wch = L'.';
    MultiByteToWideChar(CP_ACP, 0, &ch, 1, &wch, 1);
    return wch;
}

// MHz text of a magnitude with nDecimals decimals, rounded half up.
std::wstring MegahertzText(long long hertz, int nDecimals, WCHAR chSeparator)
{
    long long scale = PowerOfTen(MAX_DECIMALS - nDecimals);
    long long rounded = (hertz + scale / 2) / scale;
    long long unit = PowerOfTen(nDecimals);
    std::wstring text = std::to_wstring(rounded / unit);
    if (nDecimals > 0)
    {
        std::wstring fraction = std::to_wstring(rounded % unit);
        text += chSeparator;
        text += std::wstring(nDecimals - fraction.size(), L'0') + fraction;
    }
    return text;
}

HRESULT ReturnText(const std::wstring& text, BSTR* pbstrText)
{
    *pbstrText = SysAllocStringLen(text.c_str(), (UINT)text.size());
    return *pbstrText != NULL ? S_OK : E_OUTOFMEMORY;
}

class CFrequencyHelper : public CHelperObject<IFrequencyHelper>
{
public:
    STDMETHODIMP GetBandName(long nFrequency, BSTR* pbstrName) override
    {
        if (pbstrName == NULL)
            return NoResult();
        const Band* pBand = FindBand(nFrequency);
        return ReturnText(pBand != NULL ? pBand->pszName : L"", pbstrName);
    }

    STDMETHODIMP IsAmateurFrequency(long nFrequency, VARIANT_BOOL* pbAmateur) override
    {
        if (pbAmateur == NULL)
            return NoResult();
        *pbAmateur = FindBand(nFrequency) != NULL ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    STDMETHODIMP GetBandLowerEdge(long nFrequency, long* pnLower) override
    {
        return BandField(nFrequency, &Band::nLower, 0, pnLower);
    }

    STDMETHODIMP GetBandUpperEdge(long nFrequency, long* pnUpper) override
    {
        return BandField(nFrequency, &Band::nUpper, 0, pnUpper);
    }

    STDMETHODIMP GetTuningStep(long nFrequency, long* pnStep) override
    {
        return BandField(nFrequency, &Band::nStep, DEFAULT_STEP, pnStep);
    }

    STDMETHODIMP RoundToStep(long nFrequency, long nStep, long* pnRounded) override
    {
        if (pnRounded == NULL)
            return NoResult();
        if (nStep <= 0)
            return Fail(E_INVALIDARG, g_szSource, L"A tuning step must be at least 1 Hz.");
        long long steps = ((long long)nFrequency + (nFrequency < 0 ? -nStep : nStep) / 2) / nStep;
        long long rounded = steps * nStep;
        if (rounded > LONG_MAX || rounded < LONG_MIN)
            return Fail(DISP_E_OVERFLOW, g_szSource, L"The rounded frequency is out of range.");
        *pnRounded = (long)rounded;
        return S_OK;
    }

    STDMETHODIMP FormatOffset(long nOffset, long nDecimals, long nSeparator, BSTR* pbstrText) override
    {
        return FormatMegahertz(nOffset, nDecimals, nSeparator, true, pbstrText);
    }

    STDMETHODIMP ParseOffset(BSTR bstrText, long* pnOffset) override
    {
        return Parse(bstrText, true, pnOffset);
    }

    STDMETHODIMP GetDefaultMode(long nFrequency, BSTR* pbstrMode) override
    {
        if (pbstrMode == NULL)
            return NoResult();
        bool bAmateur = FindBand(nFrequency) != NULL;
        LPCWSTR pszMode = L"FM";
        if ((DWORD)nFrequency < 10000000)
            pszMode = bAmateur ? L"LSB" : L"AM";
        else if ((DWORD)nFrequency < 28000000)
            pszMode = bAmateur ? L"USB" : L"AM";
        return ReturnText(pszMode, pbstrMode);
    }

    STDMETHODIMP FormatFrequency(long nFrequency, long nDecimals, long nSeparator, BSTR* pbstrText) override
    {
        return FormatMegahertz((DWORD)nFrequency, nDecimals, nSeparator, false, pbstrText);
    }

    STDMETHODIMP ParseFrequency(BSTR bstrText, long* pnFrequency) override
    {
        return Parse(bstrText, false, pnFrequency);
    }

    STDMETHODIMP GetStandardOffset(long nFrequency, long* pnOffset) override
    {
        return BandField(nFrequency, &Band::nOffset, 0, pnOffset);
    }

private:
    // A value of the band holding the frequency, or nOutside beyond the bands.
    HRESULT BandField(long nFrequency, long Band::*pField, long nOutside, long* pnValue)
    {
        if (pnValue == NULL)
            return NoResult();
        const Band* pBand = FindBand(nFrequency);
        *pnValue = pBand != NULL ? pBand->*pField : nOutside;
        return S_OK;
    }

    HRESULT NoResult()
    {
        return Fail(E_POINTER, g_szSource, L"The call needs a place for its result.");
    }

    HRESULT FormatMegahertz(long long nValue, long nDecimals, long nSeparator, bool bPlusSign, BSTR* pbstrText)
    {
        if (pbstrText == NULL)
            return NoResult();
        *pbstrText = NULL;
        if (nDecimals < 0 || nDecimals > MAX_DECIMALS)
            return Fail(E_INVALIDARG, g_szSource, L"A frequency is written with 0 to 6 decimals.");
        long long magnitude = nValue < 0 ? -nValue : nValue;
        std::wstring text = MegahertzText(magnitude, (int)nDecimals, SeparatorChar(nSeparator));
        if (nValue < 0)
            text.insert(0, 1, L'-');
        else if (bPlusSign && nValue > 0)
            text.insert(0, 1, L'+');
        return ReturnText(text, pbstrText);
    }

    HRESULT Parse(BSTR bstrText, bool bSigned, long* pnValue)
    {
        if (pnValue == NULL)
            return NoResult();
        *pnValue = 0;
        long long hertz = 0;
        switch (ParseHertz(bstrText, SysStringLen(bstrText), bSigned, hertz))
        {
        case PARSE_OK:
            *pnValue = (long)(DWORD)hertz;     // the 32-bit pattern, also of a negative offset
            return S_OK;
        case PARSE_OVERFLOW:
            return Fail(DISP_E_OVERFLOW, g_szSource,
                        bSigned ? L"The offset is too large (more than 2147.483647 MHz)."
                                : L"The frequency is too large (more than 4294.967295 MHz).");
        default:
            return S_OK;    // no frequency in the text: 0
        }
    }
};

} // namespace

HRESULT CreateFrequencyHelper(REFIID iid, void** ppv)
{
    return CreateHelperObject<CFrequencyHelper>(iid, ppv);
}
