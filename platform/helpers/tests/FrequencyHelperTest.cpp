/*
 * Checks the frequency helper from the outside, as its COM clients see it. Most tests run tables
 * of inputs and expected results through m_pFrequency, with frequencies held in hertz. Plain
 * method calls go through the wrapper, which turns a failing HRESULT into a _com_error; the raw_
 * forms are used where the HRESULT or the output left by a failure is itself checked. Late-bound
 * calls through IDispatch are covered as well. Two tests reach beyond the object: one changes the
 * user's decimal separator and must restore it, the other releases the object and asks the server
 * whether it may unload.
 */
#include "HelperTestSupport.h"

namespace {

// A number without a unit is in megahertz, and units are read in either case, with or without a
// blank before them. Text that is not a frequency gives 0 and no error, since an error would be
// thrown by the wrapper. Rounding is half up at one hertz: 146.9400005 MHz is 146940000.5 Hz and
// becomes 146940001. A lone comma is the decimal separator, but with a point after it the comma
// groups thousands, so "1,296.000" is 1296 MHz.
TEST_F(FrequencyHelperTest, ParsesWhatListsWrite)
{
    const struct { const char* pszText; long nHertz; } cases[] = {
        { "146.940", 146940000 },
        { "  146.940\t", 146940000 },
        { "146,940", 146940000 },       // comma as the decimal separator
        { "1010 Khz", 1010000 },
        { "1010 kHz", 1010000 },
        { "1010kHz", 1010000 },
        { "7.200 MHz", 7200000 },
        { "446.00625", 446006250 },
        { "146.9400004", 146940000 },   // below a hertz: rounded
        { "146.9400005", 146940001 },
        { "1,296.000", 1296000000 },    // grouping comma, decimal point
        { "1.2965 GHz", 1296500000 },
        { "52", 52000000 },
        { "", 0 },
        { "   ", 0 },
        { "n/a", 0 },
        { "MHz", 0 },
        { "146.940 R", 0 },
        { "-146.940", 0 },              // frequencies carry no sign
    };
    // The text is quoted in the message so that the empty and blank cases can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(c.nHertz, m_pFrequency->ParseFrequency(c.pszText)) << "\"" << c.pszText << "\"";
}

// Superscripts and other scripts' digits are no digits of a frequency.
TEST_F(FrequencyHelperTest, OnlyAsciiDigitsAreDigits)
{
    // The row with one foreign digit at the end must give 0, not the 146.9 MHz that a parser
    // stopping at that digit would return. The last row is the control: the same kind of wide
    // string in ASCII digits is read, so the zeros come from the characters.
    const struct { const wchar_t* pszText; long nHertz; } cases[] = {
        { L"146.94\u00B2", 0 },                            // superscript two
        { L"\u00B9146.94", 0 },                            // superscript one
        { L"\u0661\u0664\u0666.\u0669\u0664", 0 },     // Arabic-Indic
        { L"\uFF11\uFF14\uFF16.\uFF19\uFF14", 0 },     // fullwidth
        { L"146.9\u0664", 0 },
        { L"146.94", 146940000 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nHertz, m_pFrequency->ParseFrequency(c.pszText)) << Narrow(c.pszText);
}

// The user's decimal separator, set for one test and put back after it.
class UserDecimalSeparatorTest : public FrequencyHelperTest
{
protected:
    void SetUp() override
    {
        FrequencyHelperTest::SetUp();
        // GetLocaleInfoA returns 0 on failure. A fatal failure in SetUp keeps the test body from
        // running, so the body never changes a separator that was not saved.
        ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_szSaved, sizeof m_szSaved), 0);
    }
    // Runs after a failed assertion in the body too. That matters because SetLocaleInfoA changes
    // the user's own setting, which outlives this process.
    void TearDown() override
    {
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_szSaved);
        FrequencyHelperTest::TearDown();
    }
    char m_szSaved[8] = "";
};

TEST_F(UserDecimalSeparatorTest, TextFormattedWithTheUsersSeparatorReadsBack)
{
    // Separators that could be taken for something else. With a blank, 29620000 Hz is written "29
    // 620000", and with the unit added the text holds two blanks of different meaning: the first
    // is the decimal separator, the second only stands before MHz.
    for (const char* pszSeparator : { " ", "/", "'", "." }) {
        ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, pszSeparator));
        const char chSeparator = pszSeparator[0];
        for (long nHertz : { 29620000L, 146940000L, 446006250L, 1282500000L }) {
            // Six decimals of a megahertz go down to one hertz, so nothing is rounded away and the
            // number must come back exactly.
            _bstr_t text = m_pFrequency->FormatFrequency(nHertz, 6, chSeparator);
            EXPECT_EQ(nHertz, m_pFrequency->ParseFrequency(text)) << "\"" << Narrow(text) << "\"";
            EXPECT_EQ(nHertz, m_pFrequency->ParseFrequency(text + " MHz")) << "\"" << Narrow(text) << " MHz\"";
        }
        // The usual separators are read as before.
        EXPECT_EQ(146940000, m_pFrequency->ParseFrequency("146.940")) << "with \"" << pszSeparator << "\"";
        EXPECT_EQ(146940000, m_pFrequency->ParseFrequency("146,940")) << "with \"" << pszSeparator << "\"";
        EXPECT_EQ(1296000000, m_pFrequency->ParseFrequency("1,296.000")) << "with \"" << pszSeparator << "\"";
        EXPECT_EQ(1010000, m_pFrequency->ParseFrequency("1010 kHz")) << "with \"" << pszSeparator << "\"";
    }
}

TEST_F(FrequencyHelperTest, FormatsMegahertzWithDecimalsAndSeparator)
{
    // Rounding is half up at the last decimal shown. With 4 decimals the step is 100 Hz: 446006250
    // is 4460062.5 steps and gives 446.0063, while 446006249 stays at 446.0062. A carry may run
    // into the whole part, as 999999 becomes 1.0000. With 0 decimals the separator is left out as
    // well.
    const struct { long nHertz, nDecimals; char chSeparator; const char* pszText; } cases[] = {
        { 146940000, 4, '.', "146.9400" },
        { 146940000, 4, ',', "146,9400" },
        { 7200000, 3, '.', "7.200" },
        { 446006250, 4, '.', "446.0063" },  // half up
        { 446006249, 4, '.', "446.0062" },
        { 999999, 4, '.', "1.0000" },
        { 0, 4, '.', "0.0000" },
        { 1296500000, 0, '.', "1297" },
        { 1010000, 6, '.', "1.010000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pszText, Narrow(m_pFrequency->FormatFrequency(c.nHertz, c.nDecimals, c.chSeparator)))
            << c.nHertz << " with " << c.nDecimals << " decimals";
}

// Frequencies are unsigned: above 2147.483647 MHz they travel in the long
// as their 32-bit pattern, up to 4294.967295 MHz, and read and write as the
// unsigned number they are.
TEST_F(FrequencyHelperTest, FrequenciesReachTheTopOfThirtyTwoBits)
{
    const struct { const char* pszText; uint32_t nHertz; const char* pszFormatted; } cases[] = {
        { "2147.483647", 2147483647u, "2147.483647" },
        { "2147.483648", 2147483648u, "2147.483648" },
        { "2400.0000", 2400000000u, "2400.000000" },
        { "3456.1", 3456100000u, "3456.100000" },
        { "4.294967295 GHz", 4294967295u, "4294.967295" },
    };
    for (const auto& c : cases) {
        // Above 2147483647 the long is negative: 3456.1 MHz is 3456100000 Hz and arrives as
        // -838867296. The cast to uint32_t brings the number back, and the pattern itself is
        // handed on to the other methods unchanged.
        const long nPattern = m_pFrequency->ParseFrequency(c.pszText);
        EXPECT_EQ(c.nHertz, (uint32_t)nPattern) << "\"" << c.pszText << "\"";
        EXPECT_EQ(c.pszFormatted, Narrow(m_pFrequency->FormatFrequency(nPattern, 6, '.'))) << c.nHertz;
        EXPECT_EQ(0, m_pFrequency->GetStandardOffset(nPattern)) << "no repeater band up there: " << c.nHertz;
    }
    // The highest value rounded up: 4294967295 Hz is 42949672.95 steps of 100 Hz. Adding half a
    // step, 50 Hz, in 32 bits would wrap around to a tiny frequency.
    EXPECT_EQ("4294.9673", Narrow(m_pFrequency->FormatFrequency((long)4294967295u, 4, '.')));

    // The first text is exactly one hertz above the limit. The raw_ form is needed because the
    // wrapper would throw before the output could be looked at; starting from -1 shows that the
    // failing call itself wrote the 0.
    for (const char* pszText : { "4294.967296", "10 GHz", "10000.0000", "99999999999" }) {
        long nHertz = -1;
        EXPECT_EQ(DISP_E_OVERFLOW, m_pFrequency->raw_ParseFrequency(_bstr_t(pszText), &nHertz)) << pszText;
        EXPECT_EQ(0, nHertz) << pszText;
    }
    // Offsets keep their sign and so their signed range.
    long nOffset = 0;
    // 2400 MHz was accepted as a frequency above, but as an offset it exceeds 2147483647 and would
    // turn into a negative one.
    EXPECT_EQ(DISP_E_OVERFLOW, m_pFrequency->raw_ParseOffset(_bstr_t("2400 MHz"), &nOffset));
    BSTR bstrOffset = NULL;
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->raw_FormatOffset(-5000000, 3, '.', &bstrOffset));
    // The false makes _bstr_t take over the returned string instead of copying it, so it is freed
    // here exactly once.
    EXPECT_EQ("-5.000", Narrow(_bstr_t(bstrOffset, false)));
}

TEST_F(FrequencyHelperTest, FormatAndParseRoundTrip)
{
    // The comma with six decimals is the other way round from the grouping case: in "29,620000" it
    // has to be read as the decimal separator.
    for (long nHertz : { 29620000L, 53090000L, 147330000L, 224940000L, 442125000L, 927125000L, 1282500000L })
        EXPECT_EQ(nHertz, m_pFrequency->ParseFrequency(m_pFrequency->FormatFrequency(nHertz, 6, ',')));
}

TEST_F(FrequencyHelperTest, StandardOffsetsFollowTheBandsToTheirEdges)
{
    // Both edges belong to a band, so each band is tested at its edges and one hertz outside them:
    // 144000000 and 148000000 give 600000, while 143999999 and 148000001 give 0. The offset is a
    // size without a direction, hence never negative. The last row holds frequencies outside the
    // bands.
    const struct { long nHertz, nOffset; } cases[] = {
        { 27999999, 0 }, { 28000000, 100000 }, { 29620000, 100000 }, { 29700000, 100000 }, { 29700001, 0 },
        { 49999999, 0 }, { 50000000, 1000000 }, { 54000000, 1000000 }, { 54000001, 0 },
        { 143999999, 0 }, { 144000000, 600000 }, { 146940000, 600000 }, { 148000000, 600000 }, { 148000001, 0 },
        { 221999999, 0 }, { 222000000, 1600000 }, { 225000000, 1600000 }, { 225000001, 0 },
        { 419999999, 0 }, { 420000000, 5000000 }, { 442125000, 5000000 }, { 450000000, 5000000 }, { 450000001, 0 },
        { 901999999, 0 }, { 902000000, 12000000 }, { 928000000, 12000000 }, { 928000001, 0 },
        { 1239999999, 0 }, { 1240000000, 12000000 }, { 1300000000, 12000000 }, { 1300000001, 0 },
        { 0, 0 }, { 1010000, 0 }, { 14200000, 0 }, { 162550000, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nOffset, m_pFrequency->GetStandardOffset(c.nHertz)) << c.nHertz;
}

TEST_F(FrequencyHelperTest, BandServices)
{
    // Reused for several results. That works because each string is taken over and freed by a
    // temporary _bstr_t before the next call overwrites the pointer.
    BSTR bstr = NULL;
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->raw_GetBandName(223500000, &bstr));
    EXPECT_EQ("1.25 m", Narrow(_bstr_t(bstr, false)));
    // Starts as the opposite of the expected answer, so a call that wrote nothing would be
    // noticed.
    VARIANT_BOOL bAmateur = VARIANT_TRUE;
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->raw_IsAmateurFrequency(162550000, &bAmateur));
    EXPECT_EQ(VARIANT_FALSE, bAmateur);
    long nValue = 0;
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->raw_GetBandUpperEdge(146940000, &nValue));
    EXPECT_EQ(148000000, nValue);
    // Rounds to the nearest multiple, not down: 146943000 / 5000 is 29388.6, so the result is
    // 29389 steps, 146945000.
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->raw_RoundToStep(146943000, 5000, &nValue));
    EXPECT_EQ(146945000, nValue);
    // Unlike a frequency, an offset may carry a minus sign, and the blank before the sign is
    // skipped. In the other direction FormatOffset writes the plus sign out.
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->raw_ParseOffset(_bstr_t(" -600 kHz"), &nValue));
    EXPECT_EQ(-600000, nValue);
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->raw_FormatOffset(5000000, 3, '.', &bstr));
    EXPECT_EQ("+5.000", Narrow(_bstr_t(bstr, false)));
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->raw_GetDefaultMode(1010000, &bstr));
    EXPECT_EQ("AM", Narrow(_bstr_t(bstr, false)));
}

// A failed call comes back as a failing HRESULT with error information that
// names the interface, and the wrapper raises it as a _com_error.
TEST_F(FrequencyHelperTest, FailuresCarryErrorInformation)
{
    try
    {
        m_pFrequency->FormatFrequency(146940000, 9, '.');
        // Reached only if no exception was thrown; without it the test would pass when the bad
        // argument is accepted.
        FAIL() << "nine decimals were accepted";
    }
    catch (const _com_error& e)
    {
        EXPECT_EQ(E_INVALIDARG, e.Error());
        EXPECT_TRUE(e.GUID_() == __uuidof(IFrequencyHelper));
        EXPECT_EQ("A frequency is written with 0 to 6 decimals.", Narrow(e.Description()));
        EXPECT_EQ("Vorn.FrequencyHelper", Narrow(e.Source()));
    }

    long nHertz = -1;
    // 5000 MHz is above the 32-bit limit. This failure must come directly before GetErrorInfo,
    // which reads the error object of the current thread, the one most recently set.
    EXPECT_EQ(DISP_E_OVERFLOW, m_pFrequency->raw_ParseFrequency(_bstr_t("5000 MHz"), &nHertz));
    EXPECT_EQ(0, nHertz);
    IErrorInfo* pInfo = NULL;
    // Compared with S_OK exactly, because GetErrorInfo answers S_FALSE, also a success code, when
    // there is no error object, and pInfo would then be null.
    ASSERT_EQ(S_OK, GetErrorInfo(0, &pInfo));
    BSTR bstrDescription = NULL;
    pInfo->GetDescription(&bstrDescription);
    EXPECT_EQ("The frequency is too large (more than 4294.967295 MHz).", Narrow(_bstr_t(bstrDescription, false)));
    pInfo->Release();

    EXPECT_EQ(E_POINTER, m_pFrequency->raw_GetStandardOffset(146940000, NULL));
}

TEST_F(FrequencyHelperTest, EmptyPointerRaisesPointerError)
{
    IFrequencyHelperPtr pEmpty;
    try
    {
        // The operator is called by itself, without a method after it, so the error can come only
        // from the smart pointer's own check for null.
        pEmpty.operator->();
        FAIL() << "a call through an empty pointer went through";
    }
    catch (const _com_error& e)
    {
        EXPECT_EQ(E_POINTER, e.Error());
    }
}

// Late-bound callers reach the same methods through the type library.
TEST_F(FrequencyHelperTest, AutomationCallsGoThroughTheTypeLibrary)
{
    OLECHAR* pszName = const_cast<OLECHAR*>(L"FormatFrequency");
    DISPID dispid = 0;
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->GetIDsOfNames(IID_NULL, &pszName, 1, LOCALE_USER_DEFAULT, &dispid));
    VARIANT args[3];
    // The three arguments are all passed as VT_I4, even the separator character; DispInvoke
    // converts them to the types that the type library declares.
    for (VARIANT& arg : args)
        VariantInit(&arg), V_VT(&arg) = VT_I4;
    V_I4(&args[2]) = 146520000;    // arguments are in reverse order
    V_I4(&args[1]) = 3;
    V_I4(&args[0]) = '.';
    // Three arguments, none of them named, so their position alone decides which parameter each
    // one fills.
    DISPPARAMS params = { args, NULL, 3, 0 };
    _variant_t result;
    ASSERT_HRESULT_SUCCEEDED(m_pFrequency->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                                  &params, &result, NULL, NULL));
    ASSERT_EQ(VT_BSTR, V_VT(&result));
    // Here the string is copied, in contrast to the attached ones above: result still owns it and
    // frees it in its destructor.
    EXPECT_EQ("146.520", Narrow(_bstr_t(V_BSTR(&result))));
}

// Once no object is left the server lets its type library go when COM asks
// whether it can be unloaded, and loads it again for the next late-bound call.
TEST_F(FrequencyHelperTest, TypeLibraryComesBackAfterTheServerWasAskedToUnload)
{
    // Gives up the reference so that the server's object count can drop to zero; while an object
    // or a lock is left, the answer below would be S_FALSE.
    m_pFrequency.Release();
    // Finds the DLL that is already loaded and adds no reference to it, so there is nothing to
    // free afterwards.
    HMODULE hServer = GetModuleHandleA("VornHelpers.dll");
    ASSERT_NE(hServer, (HMODULE)NULL);
    auto pfnCanUnloadNow = (HRESULT(STDAPICALLTYPE*)())GetProcAddress(hServer, "DllCanUnloadNow");
    ASSERT_NE(pfnCanUnloadNow, nullptr);
    // Called directly, this only asks and unloads nothing, so the function pointer stays usable.
    // As a side effect of answering S_OK the server releases its cached type library.
    EXPECT_EQ(S_OK, pfnCanUnloadNow());

    // Stored in the fixture's pointer again, so it is released like the first object.
    m_pFrequency = CreateHelper<IFrequencyHelperPtr>(__uuidof(FrequencyHelper), __uuidof(IFrequencyHelper));
    EXPECT_EQ(S_FALSE, pfnCanUnloadNow()) << "an object is alive";
    OLECHAR* pszName = const_cast<OLECHAR*>(L"ParseFrequency");
    DISPID dispid = 0;
    // Looking up a name needs type information, so this succeeds only if the server cleared its
    // cached pointer when it let the library go and now loads it anew.
    EXPECT_HRESULT_SUCCEEDED(m_pFrequency->GetIDsOfNames(IID_NULL, &pszName, 1, LOCALE_USER_DEFAULT, &dispid));
}

} // namespace
