// What the frame, view and document tests share: the application object,
// message pumping and the answering of modal boxes.
#pragma once

#include <afxwin.h>
#include <functional>
#include <string>
#include <vector>

#include "testext_ids.h"

// The test program's application; its command handler is the last stop of
// the command routing.
class CTestApp : public CWinApp
{
public:
    CTestApp();
    std::vector<std::string> m_log;     // commands that reached the application

protected:
    afx_msg void OnAppCommand();
    DECLARE_MESSAGE_MAP()
};

extern CTestApp theApp;

// Commands the routing tests send; each is handled by the targets that name it.
enum {
    ID_ROUTE_ALL = 41001,       // view, child frame, main frame, application
    ID_ROUTE_FRAMES = 41002,    // child frame, main frame, application
    ID_ROUTE_MAIN = 41003,      // main frame, application
    ID_ROUTE_APP = 41004,       // application
    ID_ROUTE_NONE = 41005       // nobody
};

// Runs the posted and sent messages of this thread until none is left.
void PumpMessages();

// Answers the windows that this thread activates while it lives: the
// handler gets each window with its class, caption and (for a message box)
// text. Without a handler dialog boxes and message boxes are cancelled.
class CModalAnswerer
{
public:
    struct Seen
    {
        std::string strClass;
        std::string strCaption;
        std::string strText;
    };
    typedef std::function<void(HWND hWnd, const Seen& seen)> Handler;

    explicit CModalAnswerer(Handler handler = Handler());
    ~CModalAnswerer();

    std::vector<Seen> m_seen;   // the dialog boxes and message boxes

    // Presses the button with this id (IDOK, IDCANCEL, IDYES...).
    static void Press(HWND hWnd, int nID);

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    static CModalAnswerer* s_pActive;
    HHOOK m_hHook;
    Handler m_handler;
};
