// The automation client and event sink maps against a real windowed
// control in an in-process server registered for the current user.
#include <afxwin.h>
#include <afxdisp.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "ext/testcontrol.h"

namespace {

// Ties together the template item, the control made by CreateControl and the sink map entries;
// events are matched by this ID.
const UINT IDC_CONTROL = 1000;

// Registers the test control's server for the current user during the tests.
class ControlRegistration : public ::testing::Environment
{
public:
    // Expects the server beside the test program: the part after the last backslash is replaced,
    // so C:\t\core.exe becomes C:\t\mfctest_control.dll. Keys under the current user's
    // Software\Classes are part of the merged view COM reads, so no machine-wide registration is
    // needed.
    void SetUp() override
    {
        char szPath[MAX_PATH];
        GetModuleFileNameA(NULL, szPath, MAX_PATH);
        strcpy(strrchr(szPath, '\\') + 1, "mfctest_control.dll");
        HKEY hKey;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, KeyName().c_str(), 0, NULL, 0,
                                                 KEY_WRITE, NULL, &hKey, NULL));
        // The unnamed default value of InprocServer32 is where COM looks for the DLL's path. The
        // size of a REG_SZ value includes the terminating zero, hence the + 1.
        RegSetValueExA(hKey, NULL, 0, REG_SZ, (const BYTE*)szPath, (DWORD)strlen(szPath) + 1);
        RegCloseKey(hKey);
    }
    void TearDown() override
    {
        // Removes the whole CLSID key, not just the InprocServer32 key below it that SetUp names,
        // so no empty parent key stays behind.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classes\\CLSID\\" TESTCONTROL_CLASS);
    }
private:
    static std::string KeyName() { return "Software\\Classes\\CLSID\\" TESTCONTROL_CLASS "\\InprocServer32"; }
};

const ::testing::Environment* const g_registration = ::testing::AddGlobalTestEnvironment(new ControlRegistration);

// The field types follow the VTS_I2 and VTS_I4 entries of the sink map, so a recorded event keeps
// the values as the handler got them.
struct MouseUp
{
    short nButton, nShift;
    long x, y;
};

// A container window with an event sink map for the control.
class CHostWnd : public CWnd
{
public:
    std::vector<MouseUp> m_mouseUps;
    CString m_strNamed;
    // What OnNamed answers; a test sets it before it has the event fired.
    BOOL m_bTakeNamed = FALSE;

    BOOL CreateHost()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 300, 200, NULL, NULL);
    }
    // The dialog's items are created within this call, so a control named in the template has to
    // be loaded and running before it returns.
    BOOL CreateFromTemplate(LPCDLGTEMPLATE lpTemplate)
    {
        return CreateDlgIndirect(lpTemplate, NULL, NULL);
    }

protected:
    // Returns nothing, so the event counts as handled whenever this entry matches.
    void OnMouseUpControl(short nButton, short nShift, long x, long y)
    {
        m_mouseUps.push_back(MouseUp{ nButton, nShift, x, y });
    }
    // Copies the text into the CString, so the test can still read it once the event has returned.
    BOOL OnNamed(LPCTSTR lpszName)
    {
        m_strNamed = lpszName;
        return m_bTakeNamed;
    }
    DECLARE_EVENTSINK_MAP()
};

// An entry matches on control ID and event DISPID together. The VTS list must agree with the
// handler's parameters in number, order and type, because the arguments are converted and passed
// according to that list.
BEGIN_EVENTSINK_MAP(CHostWnd, CWnd)
    ON_EVENT(CHostWnd, IDC_CONTROL, DISPID_MOUSEUP, OnMouseUpControl, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CHostWnd, IDC_CONTROL, TC_EVENT_NAMED, OnNamed, VTS_BSTR)
END_EVENTSINK_MAP()

// Asks the control to fire the stock mouse-up event; TRUE when a handler took it.
BOOL FireMouseUp(CWnd& control, long nButton, long nShift, long x, long y)
{
    BOOL bHandled = FALSE;
    // The arguments travel through a variable argument list, so each must have exactly the type
    // its VTS entry names; that is why the parameters are long. The event is fired inside this
    // call, so a handler has already recorded it on return.
    control.InvokeHelper(DISPID_TC_FIREMOUSEUP, DISPATCH_METHOD, VT_BOOL, &bHandled,
                         (const BYTE*)(VTS_I4 VTS_I4 VTS_I4 VTS_I4), nButton, nShift, x, y);
    return bHandled;
}

// A dialog template holding the control as item IDC_CONTROL.
std::vector<WORD> ControlDialogTemplate()
{
    std::vector<WORD> words;
    // Low word first, as a DWORD lies in memory: WS_POPUP, 0x80000000, is stored as 0x0000,
    // 0x8000.
    auto dword = [&words](DWORD d) { words.push_back(LOWORD(d)); words.push_back(HIWORD(d)); };
    // Widens each char to a 16-bit unit and adds the terminating zero. That is enough for plain
    // ASCII such as a CLSID string.
    auto string = [&words](const char* psz) { while (*psz) words.push_back((WORD)*psz++); words.push_back(0); };
    dword(WS_POPUP);                        // style
    dword(0);                               // extended style
    words.push_back(1);                     // items
    for (int i = 0; i < 4; i++)
        words.push_back(i < 2 ? 0 : 100);   // x, y, cx, cy
    words.push_back(0);                     // no menu
    words.push_back(0);                     // standard class
    words.push_back(0);                     // no title
    // The header above takes 2 + 2 + 1 + 4 + 3 = 12 words, so nothing is added as it stands. A
    // title or menu name of odd extra length would make the padding necessary.
    if (words.size() % 2)
        words.push_back(0);                 // items are DWORD-aligned
    dword(WS_CHILD | WS_VISIBLE);
    dword(0);
    for (int i = 0; i < 4; i++)
        words.push_back(i < 2 ? 0 : 50);
    // The item's ID is a single word in this template format, followed directly by the class name.
    words.push_back(IDC_CONTROL);
    // The window class is the control's CLSID in braces; this is what tells the dialog code that
    // the item is a control to load and not an ordinary window class.
    string(TESTCONTROL_CLASS);
    words.push_back(0);                     // no title
    words.push_back(0);                     // no creation data
    return words;
}

// First: the server is not loaded before a dialog template needs it.
TEST(Containment, DialogTemplateLoadsTheControlServer)
{
    WNDCLASSA wc;
    // The server registers a window class under its CLSID string, so a missing class shows that it
    // is not loaded. A test that creates the control earlier in the same process would break this
    // check.
    ASSERT_FALSE(GetClassInfoA(NULL, TESTCONTROL_CLASS, &wc)) << "the server must not be loaded yet";
    std::vector<WORD> tmpl = ControlDialogTemplate();
    CHostWnd form;
    ASSERT_TRUE(form.CreateFromTemplate((LPCDLGTEMPLATE)tmpl.data()));
    CWnd control;
    // Binds a CWnd to the window that the template made; the property calls below go through this
    // binding.
    ASSERT_TRUE(control.SubclassDlgItem(IDC_CONTROL, &form));
    // The L suffix matters: VT_I4 makes the callee read a long from the variable arguments.
    control.SetProperty(DISPID_TC_VALUE, VT_I4, 5L);
    long nValue = 0;
    control.GetProperty(DISPID_TC_VALUE, VT_I4, &nValue);
    EXPECT_EQ(5, nValue);
    EXPECT_TRUE(FireMouseUp(control, 2, 0, 7, 8));
    ASSERT_EQ(1u, form.m_mouseUps.size());
    EXPECT_EQ(7, form.m_mouseUps[0].x);
    form.DestroyWindow();
}

// Gives each test a new host and a new control, so property values and recorded events start
// afresh. Destroying the host in TearDown takes the child control with it.
class ControlClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost());
        ASSERT_TRUE(m_control.CreateControl(CLSID_TestControl, "ctl", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50),
                                            &m_host, IDC_CONTROL));
    }
    void TearDown() override { m_host.DestroyWindow(); }

    CHostWnd m_host;
    CWnd m_control;
};

TEST_F(ControlClient, PropertiesRoundTripWithConversions)
{
    m_control.SetProperty(DISPID_TC_VALUE, VT_I4, 42L);
    long nValue = 0;
    m_control.GetProperty(DISPID_TC_VALUE, VT_I4, &nValue);
    EXPECT_EQ(42, nValue);
    CString strValue;
    m_control.GetProperty(DISPID_TC_VALUE, VT_BSTR, &strValue);
    EXPECT_STREQ("42", strValue) << "the result is converted to the requested type";
    short nShort = 0;
    m_control.SetProperty(DISPID_TC_VALUE, VT_I2, (short)-3);
    m_control.GetProperty(DISPID_TC_VALUE, VT_I2, &nShort);
    EXPECT_EQ(-3, nShort);
    BOOL bValue = FALSE;
    m_control.GetProperty(DISPID_TC_VALUE, VT_BOOL, &bValue);
    EXPECT_TRUE(bValue);

    m_control.SetProperty(DISPID_TC_CAPTION, VT_BSTR, "M\xFChlbruck\nline");
    CString strCaption;
    m_control.GetProperty(DISPID_TC_CAPTION, VT_BSTR, &strCaption);
    EXPECT_STREQ("M\xFChlbruck\nline", strCaption);
}

// Texts up to the call's own storage and past it, ASCII and not, arrive whole.
TEST_F(ControlClient, TextArgumentsOfEveryLengthArriveWhole)
{
    // 257 characters, one more than the 256 of the other cases. The final b differs from the rest,
    // so a cut or overwritten end shows up.
    const CString strLonger(CString('a', 256) + "b");
    const CString cases[] = {
        "",
        CString('a', 256),
        strLonger,
        CString('\xFC', 256),
        CString('\xFC', 200) + strLonger,
    };
    for (const CString& strText : cases) {
        // The cast passes a plain character pointer; through a variable argument list a CString
        // would not be converted by itself.
        m_control.SetProperty(DISPID_TC_CAPTION, VT_BSTR, (LPCTSTR)strText);
        CString strCaption;
        m_control.GetProperty(DISPID_TC_CAPTION, VT_BSTR, &strCaption);
        EXPECT_EQ(strText, strCaption) << "a text of " << strText.GetLength() << " characters";
    }
}

TEST_F(ControlClient, IndexedPropertiesAndMethods)
{
    // For an indexed property the index comes first and the new value last: Width(5) = 2.5.
    m_control.InvokeHelper(DISPID_TC_WIDTH, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, (const BYTE*)(VTS_I4 VTS_R8), 5L, 2.5);
    double dWidth = 0;
    m_control.InvokeHelper(DISPID_TC_WIDTH, DISPATCH_PROPERTYGET, VT_R8, &dWidth, (const BYTE*)VTS_I4, 5L);
    EXPECT_DOUBLE_EQ(2.5, dWidth);
    long nSum = 0;
    // Each number fills its own decimal place, so a lost argument shows in the sum: 1 + 20 + 300 +
    // 4000 = 4321, and TRUE adds another 1000.
    m_control.InvokeHelper(DISPID_TC_ADD, DISPATCH_METHOD, VT_I4, &nSum,
                           (const BYTE*)(VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_BOOL), 1L, 20L, 300L, 4000L, TRUE);
    EXPECT_EQ(5321, nSum);
    // Value is 0 in a new control, so one Bump leaves 1.
    m_control.InvokeHelper(DISPID_TC_BUMP, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
    long nValue = 0;
    m_control.GetProperty(DISPID_TC_VALUE, VT_I4, &nValue);
    EXPECT_EQ(1, nValue);
}

TEST_F(ControlClient, FailuresRaiseExceptions)
{
    try {
        m_control.InvokeHelper(DISPID_TC_FAIL, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(TC_ERROR_CODE, e->m_wCode);
        EXPECT_STREQ(TC_ERROR_TEXT, e->m_strDescription);
        EXPECT_STREQ(TC_ERROR_SOURCE, e->m_strSource);
        // The framework throws its exceptions by pointer; whoever catches one without passing it
        // on must call Delete.
        e->Delete();
    }
    // DISPID 99 is not among the control's members, and Add is called without its five arguments.
    // Both fail in the call itself, not through EXCEPINFO.
    struct Case { DISPID dispid; WORD wFlags; SCODE sc; } cases[] = {
        { 99, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND },
        { DISPID_TC_ADD, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT },
    };
    for (const Case& c : cases) {
        try {
            long nValue;
            m_control.InvokeHelper(c.dispid, c.wFlags, VT_I4, &nValue, NULL);
            ADD_FAILURE() << "no exception for " << c.dispid;
        } catch (CException* e) {
            // COleDispatchException does not derive from COleException, so this check tells a
            // plain failure code from an error described by the control. It also has to come
            // before the cast below.
            ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(COleException)));
            EXPECT_EQ(c.sc, ((COleException*)e)->m_sc);
            e->Delete();
        }
    }
    try {
        long nValue;
        m_host.GetProperty(DISPID_TC_VALUE, VT_I4, &nValue);    // not a control
        ADD_FAILURE() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(E_NOINTERFACE, e->m_sc);
        e->Delete();
    }
}

TEST_F(ControlClient, EventsReachTheSinkMapWithConvertedArguments)
{
    // The control is given four longs, while the handler takes button and shift as shorts; the
    // sink map's VTS_I2 entries cause the conversion.
    EXPECT_TRUE(FireMouseUp(m_control, 2, 1, 30, 40));
    ASSERT_EQ(1u, m_host.m_mouseUps.size());
    EXPECT_EQ(2, m_host.m_mouseUps[0].nButton);
    EXPECT_EQ(1, m_host.m_mouseUps[0].nShift);
    EXPECT_EQ(30, m_host.m_mouseUps[0].x);
    EXPECT_EQ(40, m_host.m_mouseUps[0].y);

    // A BOOL handler returning FALSE leaves the event unhandled.
    BOOL bHandled = FALSE;
    for (BOOL bTake : { FALSE, TRUE }) {
        m_host.m_bTakeNamed = bTake;
        m_control.InvokeHelper(DISPID_TC_FIRENAMED, DISPATCH_METHOD, VT_BOOL, &bHandled, (const BYTE*)VTS_BSTR, "named");
        // TRUE is 1 but an automation true is -1, so equality also shows that the result was
        // turned into an ordinary BOOL.
        EXPECT_EQ(bTake, bHandled);
        EXPECT_STREQ("named", m_host.m_strNamed);
    }
}

TEST_F(ControlClient, EventsOfOtherControlsAreNotHandled)
{
    CWnd other;
    // Names the control by its CLSID string instead of the CLSID structure. Its ID, 1001, has no
    // entry in the sink map, so the same event finds no handler.
    ASSERT_TRUE(other.CreateControl(TESTCONTROL_CLASS, "other", WS_CHILD, CRect(0, 0, 10, 10), &m_host, IDC_CONTROL + 1));
    EXPECT_FALSE(FireMouseUp(other, 2, 1, 30, 40));
    EXPECT_TRUE(m_host.m_mouseUps.empty());
}

// What the test control's server tells of a control window's container.
LONG ControlProbe(const char* lpszExport, HWND hWnd = NULL)
{
    // Only looks the module up and does not load it. The answer -100 stands apart from any
    // sensible count when the server is absent.
    HMODULE hServer = GetModuleHandleA("mfctest_control.dll");
    if (hServer == NULL)
        return -100;
    // Without a window the export is called with no parameter, the form ReferencesAtLastEnd uses;
    // the other three probes pass their control's window.
    if (hWnd == NULL)
        return ((LONG (*)())GetProcAddress(hServer, lpszExport))();
    return ((LONG (*)(HWND))GetProcAddress(hServer, lpszExport))(hWnd);
}

LONG InterfaceRequests(HWND hWnd) { return ControlProbe("TestControlRequests", hWnd); }
LONG OutsideReferences(HWND hWnd) { return ControlProbe("TestControlOutsideReferences", hWnd); }
LONG AddRefs(HWND hWnd) { return ControlProbe("TestControlAddRefs", hWnd); }
// Takes no window, so it can still be asked after the control has been destroyed.
LONG ReferencesAtLastEnd() { return ControlProbe("TestControlReferencesAtLastEnd"); }

TEST_F(ControlClient, BoundObjectAsksForTheInterfaceOnceAndLetsGoBeforeTheControlEnds)
{
    m_control.SetProperty(DISPID_TC_VALUE, VT_I4, 0L);
    // Read after the first call, which may itself fetch and hold the interface. The 50 later
    // calls, 49 puts and one get, must leave this number unchanged.
    const LONG nAddRefsAfterFirstCall = AddRefs(m_control.m_hWnd);
    for (long i = 1; i < 50; i++)
        m_control.SetProperty(DISPID_TC_VALUE, VT_I4, i);
    long nValue = 0;
    m_control.GetProperty(DISPID_TC_VALUE, VT_I4, &nValue);
    EXPECT_EQ(49, nValue);
    EXPECT_EQ(1, InterfaceRequests(m_control.m_hWnd));
    EXPECT_EQ(nAddRefsAfterFirstCall, AddRefs(m_control.m_hWnd)) << "calls use the site's reference";
    EXPECT_EQ(1, OutsideReferences(m_control.m_hWnd)) << "the site's, between calls";
    EXPECT_EQ(m_control.GetControlUnknown(), m_control.GetControlUnknown());

    // Destroys the control alone; the host stays for TearDown.
    m_control.DestroyWindow();
    EXPECT_EQ(0, ReferencesAtLastEnd()) << "no reference outlives the control";
    EXPECT_EQ(nullptr, m_control.m_pCtrlSite);
}

TEST_F(ControlClient, ParentsEndReleasesTheChildControlsInterface)
{
    m_control.SetProperty(DISPID_TC_VALUE, VT_I4, 7L);
    // Windows destroys the child together with its parent, so the control's object has to let go
    // without a DestroyWindow call of its own.
    m_host.DestroyWindow();
    EXPECT_EQ(0, ReferencesAtLastEnd());
    EXPECT_EQ(nullptr, m_control.m_pCtrlSite);
}

TEST_F(ControlClient, ObjectsThatDoNotSeeTheControlsEndKeepNothing)
{
    m_control.SetProperty(DISPID_TC_VALUE, VT_I4, 7L);
    // The window lives on, but its messages no longer reach m_control. The object could not learn
    // of the control's end, so it must give up its reference now.
    HWND hWnd = m_control.UnsubclassWindow();
    EXPECT_EQ(0, OutsideReferences(hWnd)) << "released with the binding";

    // A temporary object, and one attached without subclassing, ask each time.
    long nValue = 0;
    CWnd::FromHandle(hWnd)->GetProperty(DISPID_TC_VALUE, VT_I4, &nValue);
    CWnd::FromHandle(hWnd)->GetProperty(DISPID_TC_VALUE, VT_I4, &nValue);
    EXPECT_EQ(7, nValue);
    CWnd attached;
    ASSERT_TRUE(attached.Attach(hWnd));
    attached.GetProperty(DISPID_TC_VALUE, VT_I4, &nValue);
    // One request came from the SetProperty while bound, two from the temporary objects and one
    // from the attached object.
    EXPECT_EQ(4, InterfaceRequests(hWnd));
    EXPECT_EQ(0, OutsideReferences(hWnd));
    // Without Detach, the destructor of attached would deal with a window that is destroyed
    // separately below.
    attached.Detach();
    ::DestroyWindow(hWnd);
    EXPECT_EQ(0, ReferencesAtLastEnd());
}

// By default Google Test runs the tests of one suite together, so this one follows
// DialogTemplateLoadsTheControlServer and comes before the ControlClient tests, despite its place
// here.
TEST(Containment, UnregisteredControlIsNotCreated)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateHost());
    CLSID clsid = CLSID_TestControl;
    // Flips the lowest bit, 0x8e0c6f2a to 0x8e0c6f2b, which gives a class ID that
    // ControlRegistration did not register.
    clsid.Data1 ^= 1;
    CWnd control;
    EXPECT_FALSE(control.CreateControl(clsid, "ctl", WS_CHILD, CRect(0, 0, 10, 10), &host, IDC_CONTROL));
    EXPECT_EQ(nullptr, control.m_hWnd);
    host.DestroyWindow();
}

} // namespace
