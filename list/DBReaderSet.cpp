/*
 * Binds the columns of one table to the recordset's members through a single table of member
 * pointers. The constructor walks that table to zero the singles and takes the field count from
 * its size; DoFieldExchange walks it again to hand each column to MFC. Count, order and bindings
 * therefore change together when an entry is added or moved.
 */
#include "DBReaderSet.h"

IMPLEMENT_DYNAMIC(CDBReaderSet, CRecordset)

namespace {

const char kDefaultConnect[] = "ODBC;DSN=MS Access Database";
const char kDefaultTable[] = "[Result]";
const int kMaxTextLength = 255;

// One column of table result: its bracketed name and the member that holds
// it, a text or a single (the other member pointer is null).
struct ResultColumn
{
    LPCTSTR lpszName;
    CString CDBReaderSet::* pText;
    float CDBReaderSet::* pSingle;
};

// The argument gives both the text and the member: TEXT_COLUMN(Band) becomes "[Band]" and m_Band.
// A member of the other type does not compile.
#define TEXT_COLUMN(name)   { "[" #name "]", &CDBReaderSet::m_##name, NULL }
#define SINGLE_COLUMN(name) { "[" #name "]", NULL, &CDBReaderSet::m_##name }

// The result's columns are taken by position: this is the table's order.
const ResultColumn kResultColumns[] = {
    SINGLE_COLUMN(Sequence),
    TEXT_COLUMN(Band),
    TEXT_COLUMN(Country),
    TEXT_COLUMN(State),
    TEXT_COLUMN(Region),
    TEXT_COLUMN(Location),
    TEXT_COLUMN(Output_Frequency),
    TEXT_COLUMN(Input_Frequency),
    TEXT_COLUMN(Call_Sign),
    TEXT_COLUMN(Repeater_Notes),
    TEXT_COLUMN(CTCSS_Tones),
    TEXT_COLUMN(Sponsor),
    SINGLE_COLUMN(Distance),
    SINGLE_COLUMN(Bearing),
    SINGLE_COLUMN(RouteBearing),
    TEXT_COLUMN(OpenRpt),
    TEXT_COLUMN(Closed),
    TEXT_COLUMN(Bilingual),
    TEXT_COLUMN(LiTZ),
    TEXT_COLUMN(Tone),
    TEXT_COLUMN(DCS),
    TEXT_COLUMN(DTMF),
    TEXT_COLUMN(Remote_Base),
    TEXT_COLUMN(Autopatch),
    TEXT_COLUMN(Closed_Patch),
    TEXT_COLUMN(Emergency_Power),
    TEXT_COLUMN(Emergency_Sun),
    TEXT_COLUMN(Emergency_Wind),
    TEXT_COLUMN(Linked),
    TEXT_COLUMN(Portable),
    TEXT_COLUMN(RACES),
    TEXT_COLUMN(ARES),
    TEXT_COLUMN(Wide_Area),
    TEXT_COLUMN(Law),
    TEXT_COLUMN(Weather),
    SINGLE_COLUMN(CloseSeg),
    SINGLE_COLUMN(R),
    SINGLE_COLUMN(NOF),
    SINGLE_COLUMN(NIF),
    SINGLE_COLUMN(NPL),
    SINGLE_COLUMN(Lat),
    SINGLE_COLUMN(Lon),
    TEXT_COLUMN(Source),
    SINGLE_COLUMN(Color),
};

#undef TEXT_COLUMN
#undef SINGLE_COLUMN

} // namespace

CDBReaderSet::CDBReaderSet(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // The text members start empty as CStrings do.
    for (const ResultColumn& column : kResultColumns) {
        // A float member has no value of its own until the first fetch.
        if (column.pSingle != NULL)
            this->*column.pSingle = 0.0f;
    }
    // MFC sizes its per-field state by this count, so it must equal the number of RFX calls in
    // DoFieldExchange.
    m_nFields = sizeof kResultColumns / sizeof kResultColumns[0];
    m_nDefaultType = snapshot;
}

CDBReaderSet::~CDBReaderSet()
{
}

CString CDBReaderSet::GetDefaultConnect()
{
    return kDefaultConnect;
}

CString CDBReaderSet::GetDefaultSQL()
{
    // A bare table name is enough: MFC builds the SELECT from it and the exchanged column names.
    return kDefaultTable;
}

void CDBReaderSet::DoFieldExchange(CFieldExchange* pFX)
{
    // Must precede the RFX calls, which it marks as result columns rather than parameters.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    for (const ResultColumn& column : kResultColumns) {
        // Each entry sets exactly one pointer, so a null pText means that pSingle can be followed.
        if (column.pText != NULL)
            RFX_Text(pFX, column.lpszName, this->*column.pText, kMaxTextLength, SQL_VARCHAR, 0);
        else
            RFX_Single(pFX, column.lpszName, this->*column.pSingle);
    }
}
