// The recordset of the repeater list: one member per column of table
// result, in table order, named after its column.
#pragma once

#include <afxdb.h>

// The members hold the current record only. A move overwrites them, so a value needed afterwards
// must be copied first.
class CDBReaderSet : public CRecordset
{
    DECLARE_DYNAMIC(CDBReaderSet)
public:
    // With a null database, MFC opens a connection of its own from GetDefaultConnect. A database
    // passed in stays the caller's and must outlive the recordset.
    CDBReaderSet(CDatabase* pDatabase);
    virtual ~CDBReaderSet();

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);

    // For a Null column MFC stores its pseudo-null value in a float, not 0; IsFieldNull tells them
    // apart.
    float m_Sequence;
    CString m_Band;
    CString m_Country;
    CString m_State;
    CString m_Region;
    CString m_Location;
    CString m_Output_Frequency;
    CString m_Input_Frequency;
    CString m_Call_Sign;
    CString m_Repeater_Notes;
    CString m_CTCSS_Tones;
    CString m_Sponsor;
    float m_Distance;
    float m_Bearing;
    float m_RouteBearing;
    CString m_OpenRpt;
    CString m_Closed;
    CString m_Bilingual;
    CString m_LiTZ;
    CString m_Tone;
    CString m_DCS;
    CString m_DTMF;
    CString m_Remote_Base;
    CString m_Autopatch;
    CString m_Closed_Patch;
    CString m_Emergency_Power;
    CString m_Emergency_Sun;
    CString m_Emergency_Wind;
    CString m_Linked;
    CString m_Portable;
    CString m_RACES;
    CString m_ARES;
    CString m_Wide_Area;
    CString m_Law;
    CString m_Weather;
    float m_CloseSeg;
    float m_R;
    float m_NOF;
    float m_NIF;
    float m_NPL;
    float m_Lat;
    float m_Lon;
    CString m_Source;
    float m_Color;
};
