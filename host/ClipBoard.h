// The host library's row clipboard (VornDoc.dll). Records travel on the
// Windows clipboard in a registered format, with a text copy beside them
// that a spreadsheet or an editor can paste.
#pragma once

#include <afx.h>
#include "StdMemory.h"

#define CLIPBOARD_COLUMNS       10

// What each text column of a copied row shows (m_nColumnFields).
enum ClipColumnField
{
    CLIP_FIELD_NUMBER,
    CLIP_FIELD_NAME,
    CLIP_FIELD_RX,
    CLIP_FIELD_TX,
    CLIP_FIELD_DUPLEX,
    CLIP_FIELD_OFFSET,
    CLIP_FIELD_TONE,
    CLIP_FIELD_DCS,
    CLIP_FIELD_MODE,
    CLIP_FIELD_COMMENT
};

class AFX_EXT_CLASS CClipBoard
{
public:
    // A new clipboard object; the caller deletes it when CanDelete() allows.
    static CClipBoard* CreateInstance();

    CClipBoard(const CClipBoard& other);
    CClipBoard& operator=(const CClipBoard& other);
    virtual ~CClipBoard();

    // Puts nCount contiguous records on the clipboard, in the row format and
    // as text. Returns FALSE when the clipboard could not be written.
    BOOL SaveRowClipData(int nCount, StdMemory* pRecords);

    // Copies up to nMax records from the clipboard into pRecords and returns
    // how many the clipboard holds (pRecords may be NULL to ask the count).
    int LoadRowClipData(StdMemory* pRecords, int nMax);

    // Rereads which kinds of rows the clipboard holds into the two flags.
    void UpdateAvailability();

    bool CanDelete();

    // Rows in the registered row format were on the clipboard at the last check.
    bool IsRowDataAvailable();
    // Rows as text were on the clipboard at the last check.
    bool IsRowDataAvailableEx();

protected:
    CClipBoard();

    // Caption line and one line per record, columns separated by tabs.
    CString RowsText(int nCount, const StdMemory* pRecords) const;

    void CopyColumns(const CClipBoard& other);

    CString m_strFormatName;                    // name of the registered row format
    int m_nFormat;                              // its clipboard format id
    int m_nRecordSize;                          // bytes per record in that format
    bool m_bRowData;
    bool m_bRowDataEx;
    CString m_strColumns[CLIPBOARD_COLUMNS];    // captions of the text columns
    int m_nColumnFields[CLIPBOARD_COLUMNS];     // ClipColumnField of each text column
    int m_nRowsSaved;                           // records put on the clipboard last time
    int m_nRowsLoaded;                          // records read from it last time
};

// The inline members are defined outside the class so that every module
// compiling this declaration as an exporter (VornDoc.dll, and a plug-in
// module) emits and exports them.
inline void CClipBoard::CopyColumns(const CClipBoard& other)
{
    for (int i = 0; i < CLIPBOARD_COLUMNS; ++i)
    {
        m_strColumns[i] = other.m_strColumns[i];
        m_nColumnFields[i] = other.m_nColumnFields[i];
    }
}

inline CClipBoard::CClipBoard(const CClipBoard& other)
    : m_strFormatName(other.m_strFormatName),
      m_nFormat(other.m_nFormat),
      m_nRecordSize(other.m_nRecordSize),
      m_bRowData(other.m_bRowData),
      m_bRowDataEx(other.m_bRowDataEx),
      m_nRowsSaved(other.m_nRowsSaved),
      m_nRowsLoaded(other.m_nRowsLoaded)
{
    CopyColumns(other);
}

inline CClipBoard& CClipBoard::operator=(const CClipBoard& other)
{
    m_strFormatName = other.m_strFormatName;
    m_nFormat = other.m_nFormat;
    m_nRecordSize = other.m_nRecordSize;
    m_bRowData = other.m_bRowData;
    m_bRowDataEx = other.m_bRowDataEx;
    CopyColumns(other);
    m_nRowsSaved = other.m_nRowsSaved;
    m_nRowsLoaded = other.m_nRowsLoaded;
    return *this;
}

inline CClipBoard::~CClipBoard()
{
}

inline bool CClipBoard::IsRowDataAvailable()
{
    return m_bRowData;
}

inline bool CClipBoard::IsRowDataAvailableEx()
{
    return m_bRowDataEx;
}
