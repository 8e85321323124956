// The Trekora list window driven as a user drives it, for the host's
// scripted modes (/demo, /export): its controls are found by their ids and
// chosen, checked and pressed with the messages a user's clicks send; message
// boxes that come up meanwhile are answered and told.
#pragma once

#include <afxwin.h>
#include <functional>

#include "ListWindowFacts.h"

class CRadioDoc;
class CRadioTemplate;

void PumpMessages();
HWND FindDescendant(HWND hWndParent, int nId);
CString ModelName(CDocTemplate* pTemplate);
CString ItemText(HWND hWndCombo, int nItem);
// The last document of a template (the one its Create made last), or NULL.
CRadioDoc* LastDocument(CDocTemplate* pTemplate);

// How the list window's load of its list ended (a TrekoraListState), as its
// view answers WM_TREKORA_GETLISTSTATE; 0 when it does not answer.
LRESULT ListState(HWND hWndList);

// Chooses the model in the list window's Modules list and presses Create;
// returns the document that Create made, or NULL.
CRadioDoc* CreateFromList(HWND hWndList, CRadioTemplate* pTemplate);

// The "Selected bands" list's drop-down list box, once it is open; NULL
// when it did not open.
HWND OpenBandList(HWND hWndBands);
// Clicks the middle of an item of the open list, scrolled into view when
// it is outside.
void ClickListItem(HWND hWndDropList, int nItem);
// Clicks the band's item in the open list; TRUE when its check changed.
BOOL ToggleBand(HWND hWndBands, HWND hWndDropList, int nItem);

// Picks a source caption in the Name or Comment list and closes it up, as
// a user's pick does; FALSE when the list does not offer the caption.
BOOL ChooseSource(HWND hWndList, int nComboId, const CString& strCaption);

// The rows of the list window's grid: all of them, the ones its bands show,
// and of the ones Create and Copy take (the selected shown rows, or every
// shown row when none is selected) those with a record and those the list
// window could not convert, which they pass over.
struct CListRowCounts
{
    long nRows;
    long nShown;
    long nOutput;
    long nUnconverted;
};
// FALSE when the window has no grid.
BOOL CountListRows(HWND hWndList, CListRowCounts& counts);

// Answers every dialog box that becomes active on this thread with its
// default button, as the Enter key does, after telling the caption and text
// to the listener. One at a time.
class CBoxAnswerer
{
public:
    typedef std::function<void(const CString& strCaption, const CString& strText)> Listener;

    explicit CBoxAnswerer(const Listener& listener);
    ~CBoxAnswerer();

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);

    static CBoxAnswerer* s_pActive;
    Listener m_listener;
    HHOOK m_hHook;
};

// Answers a dialog box that has just come up with its default button, as
// the Enter key does: the key is posted, so the box has taken its final
// default button (a message box sets it after it is activated) by the time
// the key is read.
void AnswerWithDefaultButton(HWND hWndDialog);
