// Whole loads of small lists through the list view: what the grid shows and
// what each record holds, the rows left out, and the lists and components
// that fail.
#include "HostedList.h"
#include "GridLayout.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// Writes small lists as database files, opens the list view on them and compares the grid, the
// band and source lists, the records and the message boxes with expected values. ConvertedRows
// pairs list rows with their cells and record fields, and ExpectedRecord makes of those fields a
// whole StdMemory for a comparison byte by byte. ListLoad supplies the steps the tests share. A
// list has to be written before Open, since the load runs while the view opens; a later list comes
// in through Reload and the change watch.
const char kDatabaseError[] = "Database error: ";

// The time of the first list in the tests that reload; the lists that follow are dated 60 and 120
// seconds later.
const time_t kListTime = 1700000000;

// A row of the cases: the place and the sponsor are the same in every one.
ListRow Row(const char* band, const char* output, const char* input, const char* callsign,
            const char* notes = "", const char* tones = "", const char* dcs = "")
{
    // The order is that of ListRow, not of the grid: the sponsor stands before the notes here and
    // in the last column there. Cells repeats the fixed texts, so the two must be changed
    // together.
    return { band, output, input, callsign, "Fernwick", "Radio Club", notes, tones, dcs,
             "Ohio", "Midwest" };
}

// What one converted row shows and holds. Texts are as the grid and the
// record hold them, in the ANSI code page.
struct ConvertedRow
{
    const char* what;
    ListRow row;
    // The vector counts from 0 and the grid columns from 1, so column n is found at n - 1.
    std::vector<std::string> cells;     // grid columns 1 to 12
    // In hertz and unsigned, since the largest case, 4294.967295 MHz, fills all 32 bits.
    uint32_t nRx, nTx;
    // The band's usual offset in hertz, without a sign and whatever the row's direction: a simplex
    // row at 52.525 MHz still has 1000000.
    int32_t nOffset;
    // In the cases nDuplex is 0 for simplex, 1 for minus, 2 for plus and 5 for split, and
    // nToneMode is 0 for none, 1 for a tone and 3 for DCS. An index alone does not tell whether it
    // is used: 8 stands for 88.5 and for no tone, 0 for code 023 and for no code.
    uint8_t nDuplex, nMode, nToneMode, nToneIndex, nDcsIndex;
    std::string strName, strComment;    // from the default sources, Callsign and Repeater Notes
};

std::vector<std::string> Cells(const char* band, const char* output, const char* input,
                               const char* direction, const char* callsign, const char* ctcss,
                               const char* dcs, const char* notes)
{
    // Puts the arguments in the order of the grid's columns. The notes come last in the call but
    // go to column 11, before the sponsor.
    return { band, output, input, direction, callsign, ctcss, dcs, "Fernwick", "Ohio",
             "Midwest", notes, "Radio Club" };
}

// 255 characters with accented ones and two trailing blanks, in UTF-8 for
// the list and in the ANSI code page as it comes back.
const std::string kLongUtf8 = "M\xC3\xA9vane " + std::string(245, 'n') + "\xC3\xBC" "  ";
// Seven characters, 245 letters n and one more make 253: the two trailing blanks of the 255 are
// gone. The bytes E9 and FC are the accented letters of code page 1252, so the expected texts need
// an ANSI code page that agrees with it there.
const std::string kLongAnsi = "M\xE9vane " + std::string(245, 'n') + "\xFC";

// After the cells each case gives receive, transmit, offset, duplex, mode, tone mode, tone index,
// DCS index, name and comment. In the first, 146.940 with a minus is 146940000 less the offset of
// 600000, so 146340000 is transmitted; the tone 100 is shown as 100.0 and has index 12.
std::vector<ConvertedRow> ConvertedRows()
{
    // Cells show at least four decimals and more when the value has them: 146.940 becomes
    // 146.9400, while 446.00625 stays. AM Commercial is read in kilohertz, so 1010 becomes 1010000
    // Hz and shows as 1.0100. In a TV row an Audio= figure in the notes replaces the listed
    // frequency in both the cell and the record.
    std::vector<ConvertedRow> rows = {
        { "minus offset, whole tone", Row("2M", "146.940", "-", "Q1ABC", "open", "100"),
          Cells("2M", "146.9400", "", "Minus", "Q1ABC", "100.0", "", "open"),
          146940000, 146340000, 600000, 1, 0, 1, 12, 0, "Q1ABC", "open" },
        { "plus offset, blanks after band and frequency",
          Row("70CM  ", "443.350  ", "+", "Q2XYZ", "linked", "88.5"),
          Cells("70CM", "443.3500", "", "Plus", "Q2XYZ", "88.5", "", "linked"),
          443350000, 448350000, 5000000, 2, 0, 1, 8, 0, "Q2XYZ", "linked" },
        { "simplex, no tone", Row("6M", "52.525", "", "Q3SIM"),
          Cells("6M", "52.5250", "", "Simplex", "Q3SIM", "", "", ""),
          52525000, 52525000, 1000000, 0, 0, 0, 8, 0, "Q3SIM", "" },
        { "split input, DCS code in the notes",
          Row("1.25M", "224.815", "223.2150 ", "QP92YUD", "DCS(465) hilltop", "", "Y"),
          Cells("1.25M", "224.8150", "223.2150", "Split", "QP92YUD", "", "465", "DCS(465) hilltop"),
          224815000, 223215000, 1600000, 5, 0, 3, 8, 77, "QP92YUD", "DCS(465) hilltop" },
        { "blank before the sign is a split input", Row("2M", "147.000", " -", "Q5BLK"),
          Cells("2M", "147.0000", " -", "Split", "Q5BLK", "", "", ""),
          147000000, 0, 600000, 5, 0, 0, 8, 0, "Q5BLK", "" },
        { "tone and DCS code: DCS wins the mode, the tone keeps its index",
          Row("2M", "145.230", "-", "Q6TWO", "DCS(023)", "131.8", "Y "),
          Cells("2M", "145.2300", "", "Minus", "Q6TWO", "131.8", "023", "DCS(023)"),
          145230000, 144630000, 600000, 1, 0, 3, 20, 0, "Q6TWO", "DCS(023)" },
        { "DCS without a code in the notes: no DCS", Row("70CM", "444.000", "+", "Q7YES", "code unknown", "", "Y"),
          Cells("70CM", "444.0000", "", "Plus", "Q7YES", "", "Yes", "code unknown"),
          444000000, 449000000, 5000000, 2, 0, 0, 8, 0, "Q7YES", "code unknown" },
        { "DCS without a code, with a tone: the tone's mode", Row("70CM", "443.200", "+", "Q7TON", "open", "88.5", "Y"),
          Cells("70CM", "443.2000", "", "Plus", "Q7TON", "88.5", "Yes", "open"),
          443200000, 448200000, 5000000, 2, 0, 1, 8, 0, "Q7TON", "open" },
        { "DCS code not in the table, with a tone", Row("2M", "145.310", "-", "Q1NOT", "DCS(999)", "100", "Y"),
          Cells("2M", "145.3100", "", "Minus", "Q1NOT", "100.0", "999", "DCS(999)"),
          145310000, 144710000, 600000, 1, 0, 1, 12, 0, "Q1NOT", "DCS(999)" },
        { "negative DCS code", Row("2M", "145.330", "-", "Q1NEG", "DCS(-23)", "", "Y"),
          Cells("2M", "145.3300", "", "Minus", "Q1NEG", "", "-23", "DCS(-23)"),
          145330000, 144730000, 600000, 1, 0, 0, 8, 0, "Q1NEG", "DCS(-23)" },
        { "DCS code after a letter", Row("70CM", "443.100", "+", "Q1POL", "DCS(D754N)", "", "Y"),
          Cells("70CM", "443.1000", "", "Plus", "Q1POL", "", "D754N", "DCS(D754N)"),
          443100000, 448100000, 5000000, 2, 0, 0, 8, 0, "Q1POL", "DCS(D754N)" },
        { "last DCS code of the table", Row("2M", "145.410", "-", "Q1LST", "DCS(754)", "", "Y"),
          Cells("2M", "145.4100", "", "Minus", "Q1LST", "", "754", "DCS(754)"),
          145410000, 144810000, 600000, 1, 0, 3, 8, 103, "Q1LST", "DCS(754)" },
        { "13 cm, above 2147 MHz", Row("13CM", "2400.0000", "-", "Q8MIC"),
          Cells("13CM", "2400.0000", "", "Minus", "Q8MIC", "", "", ""),
          2400000000u, 2400000000u, 0, 1, 0, 0, 8, 0, "Q8MIC", "" },
        { "the top of 32 bits", Row("13CM", "4294.967295", "", "Q8TOP"),
          Cells("13CM", "4294.967295", "", "Simplex", "Q8TOP", "", "", ""),
          4294967295u, 4294967295u, 0, 0, 0, 0, 8, 0, "Q8TOP", "" },
        { "output of 6.25 kHz steps", Row("70CM", "446.00625", "", "Q9NFM"),
          Cells("70CM", "446.00625", "", "Simplex", "Q9NFM", "", "", ""),
          446006250, 446006250, 5000000, 0, 0, 0, 8, 0, "Q9NFM", "" },
        { "output and split input of 6.25 kHz steps", Row("2M", "146.94375", "147.54375", "Q0SPL"),
          Cells("2M", "146.94375", "147.54375", "Split", "Q0SPL", "", "", ""),
          146943750, 147543750, 600000, 5, 0, 0, 8, 0, "Q0SPL", "" },
        { "output of 6.25 kHz steps, plus offset", Row("70CM", "442.03125", "+", "Q0PLS"),
          Cells("70CM", "442.03125", "", "Plus", "Q0PLS", "", "", ""),
          442031250, 447031250, 5000000, 2, 0, 0, 8, 0, "Q0PLS", "" },
        { "AM broadcast in kilohertz, below 10 MHz", Row("AM Commercial", "1010", "", "QINS"),
          Cells("AM Commercial", "1.0100", "", "Simplex", "QINS", "", "", ""),
          1010000, 1010000, 0, 0, 1, 0, 8, 0, "QINS", "" },
        { "TV audio carrier from the notes",
          Row("TV Broadcast", "55.250", "", "QTV2", "Channel 2 Audio=59.750 stereo"),
          Cells("TV Broadcast", "59.7500", "", "Simplex", "QTV2", "", "", "Channel 2 Audio=59.750 stereo"),
          59750000, 59750000, 0, 0, 0, 0, 8, 0, "QTV2", "Channel 2 Audio=59.750 stereo" },
        { "TV row without an audio carrier shows its own frequency",
          Row("TV Broadcast", "61.250", "", "QTV3", "analog"),
          Cells("TV Broadcast", "61.2500", "", "Simplex", "QTV3", "", "", "analog"),
          61250000, 61250000, 0, 0, 0, 0, 8, 0, "QTV3", "analog" },
        { "empty band", Row("", "146.520", "", ""),
          Cells("", "146.5200", "", "Simplex", "", "", "", ""),
          146520000, 146520000, 600000, 0, 0, 0, 8, 0, "", "" },
        { "band holding the list separator", Row("220,33CM", "927.000", "-", "Q9SEP"),
          Cells("220,33CM", "927.0000", "", "Minus", "Q9SEP", "", "", ""),
          927000000, 915000000, 12000000, 1, 0, 0, 8, 0, "Q9SEP", "" },
    };

    // Built apart because its city and sponsor differ from those that Row and Cells fill in. The
    // record holds less than the grid: the callsign of 17 characters is cut to 15 and the notes to
    // their first 80.
    ConvertedRow longTexts = { "texts of 255 characters, accents and trailing blanks",
        Row("10M", "29.620", "-", "QE2LONGCALLSIGN99", kLongUtf8.c_str()),
        Cells("10M", "29.6200", "", "Minus", "QE2LONGCALLSIGN99", "", "", kLongAnsi.c_str()),
        29620000, 29520000, 100000, 1, 0, 0, 8, 0, "QE2LONGCALLSIGN", kLongAnsi.substr(0, 80) };
    // The row keeps pointers, not copies. This one stays valid after the return because kLongUtf8
    // is a constant of the whole program run.
    longTexts.row.pszLocation = kLongUtf8.c_str();
    longTexts.row.pszSponsor = "Club de radio amateur de l'Orvane \xC3\xA9t\xC3\xA9";
    // Index 7 is column 8, the city; index 11 below is column 12, the sponsor.
    longTexts.cells[7] = kLongAnsi;
    longTexts.cells[11] = "Club de radio amateur de l'Orvane \xE9t\xE9";
    rows.push_back(longTexts);
    return rows;
}

// The record the conversion makes of a row: zero but for the fields given.
StdMemory ExpectedRecord(const ConvertedRow& c)
{
    StdMemory record;
    // Clears the bytes between and after the fields as well. Without this the memcmp in the test
    // would compare whatever the stack held.
    memset(&record, 0, sizeof record);
    // The bit 0x04 is expected only in a record that has a name; the case with an empty callsign
    // gets 0x01 alone.
    record.Flags = c.strName.empty() ? 0x01 : 0x05;
    record.RxFrequency = c.nRx;
    record.TxFrequency = c.nTx;
    record.Offset = c.nOffset;
    record.Duplex = c.nDuplex;
    record.Mode = c.nMode;
    // Copies the characters without a terminator, so a name may fill its field. The text must not
    // be longer than the field; the longest in the cases has 15 characters.
    memcpy(record.Name, c.strName.data(), c.strName.size());
    record.ToneMode = c.nToneMode;
    record.ToneIndex = c.nToneIndex;
    // The same in each record, also in those with a tone: the row's tone goes to ToneIndex only.
    record.SecondToneIndex = 8;
    record.DcsIndex = c.nDcsIndex;
    record.Flags2 = 0x02;
    // The comment is later compared as a zero-terminated string, and the zero comes from the
    // memset above. The longest comment in the cases has 80 characters.
    memcpy(record.Comment, c.strComment.data(), c.strComment.size());
    return record;
}

CJetSchema SchemaWithoutBand()
{
    CJetSchema schema = ListSchema();
    std::vector<CJetColumn>& columns = schema.m_columns;
    // erase needs an iterator to a real element, so the list schema must have a column spelled
    // exactly Band.
    columns.erase(std::find_if(columns.begin(), columns.end(),
                               [](const CJetColumn& column) { return column.m_strName == "Band"; }));
    return schema;
}

ListRow ExcludedRow(const char* band)
{
    // A row that would convert like the others, so that its band alone is what keeps it out. Its
    // callsign would be easy to see in the grid if it were counted.
    return Row(band, "146.940", "-", "EXCLUDED");
}

// Loads with the default name and comment sources.
class ListLoad : public HostedListTest {
protected:
    // Saved name and comment sources would change which texts go into the records. The key is
    // removed here, before a test body opens the view, so that the defaults apply.
    ListLoad() { m_settings.DeleteKey(); }

    using HostedListTest::WriteList;
    // A WriteList declared here hides those of HostedListTest, which is why the using line above
    // brings them back. A time as second argument selects the inherited one, a schema or nothing
    // this one.
    void WriteList(const std::vector<ListRow>& rows, const CJetSchema& schema = ListSchema())
    {
        WriteListFile(m_folder.AddFile("~result.mdb"), rows, schema);
    }
    // A new list, taken when the change watch offers it.
    void Reload(const std::vector<ListRow>& rows, time_t tModified)
    {
        // List and selection get the same time, which in each caller is later than that of the
        // list loaded before.
        WriteList(rows, tModified);
        WriteSelection(tModified);
        // The watch asks before it takes a new list, so the answer has to be set before the ticks.
        // It is put back to 0 afterwards, so that a later box is not answered with Yes.
        m_boxes.m_nAnswer = IDYES;
        TickTwice();
        m_boxes.m_nAnswer = 0;
    }
    CString GridText(long nRow, long nCol)
    {
        // The grid gives the text of its current cell, so row and column are set first, and the
        // current cell stays moved afterwards. Row 0 is the header.
        Grid().SetRow(nRow);
        Grid().SetCol(nCol);
        return Grid().GetText();
    }
    // The list unreadable: one box, which says only the database error and
    // names the list by its Windows path, and the same in the grid's place.
    void ExpectUnreadableListReported(const char* lpszDamage)
    {
        const std::vector<std::string> texts = BoxTexts();
        // ASSERT leaves only this helper, not the test that called it; it is needed here because
        // texts[0] is read next.
        ASSERT_EQ(texts.size(), 1u) << "no consequence follows the error";
        // rfind with position 0 looks at the start of the text only, so 0 means that the text
        // begins with the prefix.
        EXPECT_EQ(texts[0].rfind(kDatabaseError, 0), 0u) << texts[0];
        EXPECT_NE(texts[0].find(lpszDamage), std::string::npos) << texts[0];
        // Wine keeps its drive links in a directory named dosdevices, so that word would show that
        // the path was not turned back into its Windows form.
        EXPECT_EQ(texts[0].find("dosdevices"), std::string::npos) << "no Unix path: " << texts[0];
        const std::string strNote = NoListNote();
        EXPECT_EQ(strNote.rfind("No Trekora list was loaded", 0), 0u) << strNote;
        // The note in the grid's place must contain the box's text in full, not merely a similar
        // one.
        EXPECT_NE(strNote.find(texts[0]), std::string::npos) << strNote;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const CMessageBoxAnswerer::Box& box : m_boxes.m_boxes)
            texts.push_back(box.text);
        return texts;
    }

    CSavedRegistryKey m_settings{ HKEY_CURRENT_USER, TREKORA_SETTINGS_KEY };
};

// The caption of a band list whose items are these, every one checked.
CString JoinedBands(const std::vector<CString>& bands)
{
    // A separator goes before each band but the first: 2M and 70CM give "2M, 70CM". The bands must
    // come in the order of the list, since the caption is compared as one text.
    CString strCaption;
    for (const CString& strBand : bands)
        strCaption += (strCaption.IsEmpty() ? "" : ", ") + strBand;
    return strCaption;
}

// The items of a combo box, in list order.
std::vector<CString> ComboItems(CComboBox& combo)
{
    std::vector<CString> items;
    // The count is taken once. An empty list, or an error count of -1, gives an empty vector.
    for (int i = 0, nCount = combo.GetCount(); i < nCount; ++i) {
        CString strItem;
        combo.GetLBText(i, strItem);
        items.push_back(strItem);
    }
    return items;
}

TEST_F(ListLoad, ShowsAndConvertsEveryCountedRow) {
    const std::vector<ConvertedRow> converted = ConvertedRows();
    std::vector<ListRow> rows;
    // The excluded rows go in after the third and the sixth case, in the middle of the table. A
    // record number taken from the position in the table would then be wrong for each row behind
    // them.
    for (size_t i = 0; i < converted.size(); ++i) {
        rows.push_back(converted[i].row);
        if (i == 2)
            rows.push_back(ExcludedRow("Radio Points of Interest"));
        if (i == 5)
            rows.push_back(ExcludedRow("Call Sign Information"));
    }
    WriteList(rows);

    CDBReaderView* pView = Open();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(m_boxes.m_boxes.empty());
    ASSERT_EQ(Grid().GetRowCount(), (int)converted.size()) << "the two bands are not counted";
    for (size_t i = 0; i < converted.size(); ++i) {
        const ConvertedRow& c = converted[i];
        SCOPED_TRACE(c.what);
        const long nRow = (long)i + 1;
        for (long nCol = 1; nCol <= 12; ++nCol)
            EXPECT_EQ(std::string(GridText(nRow, nCol)), c.cells[nCol - 1]) << "column " << nCol;
        // RowRecord may give null, so the pointer is checked before the fields are read.
        const StdMemory* pRecord = RowRecord(nRow);
        ASSERT_EQ(Grid().GetRowData(nRow), nRow) << "row r holds record r";
        ASSERT_NE(pRecord, nullptr);
        const StdMemory expected = ExpectedRecord(c);
        // The fields are compared one at a time first, so that a failure names the field. The
        // memcmp at the end covers the bytes that have no line of their own.
        EXPECT_EQ(pRecord->RxFrequency, expected.RxFrequency);
        EXPECT_EQ(pRecord->TxFrequency, expected.TxFrequency);
        EXPECT_EQ(pRecord->Offset, expected.Offset);
        EXPECT_EQ(pRecord->Duplex, expected.Duplex);
        EXPECT_EQ(pRecord->Mode, expected.Mode);
        EXPECT_EQ(pRecord->ToneMode, expected.ToneMode);
        EXPECT_EQ(pRecord->ToneIndex, expected.ToneIndex);
        EXPECT_EQ(pRecord->DcsIndex, expected.DcsIndex);
        // Compared over the whole field, so bytes left behind a short name count too, and a name
        // that fills the field needs no terminator.
        EXPECT_EQ(std::string(pRecord->Name, sizeof pRecord->Name), std::string(expected.Name, sizeof expected.Name));
        EXPECT_STREQ(pRecord->Comment, expected.Comment);
        EXPECT_EQ(memcmp(pRecord, &expected, sizeof expected), 0) << "every other byte as expected";
    }

    // One checked item per band as the grid shows it (the band with trailing
    // blanks is the same item); the separated band gives two, the empty none.
    std::vector<CString> bands = ComboItems(Bands());
    // Sorted in a copy, because the check is on which bands are there and not on their order. The
    // caption below is built from the unsorted items, as it follows the list.
    std::vector<CString> sorted = bands;
    std::sort(sorted.begin(), sorted.end());
    // The order is that of the characters, not of the wavelengths: "220" comes before "2M". The
    // band 220,33CM is present as two items, 220 and 33CM.
    const std::vector<CString> expectedBands = { "1.25M", "10M", "13CM", "220", "2M", "33CM", "6M", "70CM",
                                                 "AM Commercial", "TV Broadcast" };
    EXPECT_EQ(sorted, expectedBands);
    for (int i = 0; i < Bands().GetCount(); ++i)
        EXPECT_NE(Bands().GetItemData(i), 0u) << "every band checked";
    EXPECT_EQ(Bands().GetCaption(), JoinedBands(bands)) << "the closed list shows every band";

    EXPECT_FALSE(Probe().IsDatabaseLeftOpen()) << "closed after the load";
    // The same two bands that the excluded rows above carry; the filter is part of the query, so
    // those rows are not fetched.
    EXPECT_EQ(Probe().RowQuery(), "SELECT * from result where [band] not in "
                               "('Radio Points of Interest', 'Call Sign Information')");
}

TEST_F(ListLoad, LaysOutTheColumnsAndSourceLists) {
    WriteList({ Row("2M", "146.940", "-", "Q1ABC", "a somewhat longer note") });
    CDBReaderView* pView = Open();
    ASSERT_NE(pView, nullptr);

    EXPECT_EQ(Grid().GetColCount(), 12);
    // The line breaks are part of the captions and are why the header is expected to be twice as
    // high as a row.
    const char* const captions[] = {
        "Band", "Output\nFrequency", "Input\nFrequency", "Offset\nDirection", "Callsign\n(Name)",
        "CTCSS", "DCS", "City", "State", "Region", "Repeater Notes\n(Comment)", "Sponsor",
    };
    for (long nCol = 1; nCol <= 12; ++nCol)
        EXPECT_EQ(GridText(0, nCol), captions[nCol - 1]) << "column " << nCol;
    EXPECT_EQ(Grid().GetRowHeight(0), 2 * Grid().GetRowHeight(1)) << "two-line header";

    // The order matters because the defaults are checked by position: 0 is Callsign and 4 is
    // Repeater Notes.
    const std::vector<CString> sources = { "Callsign", "City", "State", "Region", "Repeater Notes", "Sponsor" };
    EXPECT_EQ(ComboItems(Combo(IDC_NAME_SOURCE)), sources);
    EXPECT_EQ(ComboItems(Combo(IDC_COMMENT_SOURCE)), sources);
    EXPECT_EQ(Combo(IDC_NAME_SOURCE).GetCurSel(), 0);
    EXPECT_EQ(Combo(IDC_COMMENT_SOURCE).GetCurSel(), 4);

}

TEST_F(ListLoad, ReloadKeepsTheHeaderAndListsTheSourcesOnce) {
    WriteList({ Row("2M", "146.940", "-", "Q1ABC"), Row("70CM", "443.350", "+", "Q2XYZ") }, kListTime);
    CDBReaderView* pView = Open();
    ASSERT_NE(pView, nullptr);
    // Taken after the first load, when the header is already two lines high. A reload that doubled
    // the current height again would give twice this value.
    const double dHeaderHeight = Grid().GetRowHeight(0);

    // Three rows after two, with one band twice, so that the row count, the row numbers and the
    // band list all have to change.
    Reload({ Row("6M", "52.525", "", "Q3SIM"), Row("10M", "29.620", "-", "QE2AB"),
             Row("6M", "53.000", "", "Q4SIM") }, kListTime + 60);
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u) << "the change prompt only";
    EXPECT_EQ(m_boxes.m_boxes[0].caption, "Trekora List");
    ASSERT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(Grid().GetRowHeight(0), dHeaderHeight) << "a reload does not double it again";
    const std::vector<CString> sources = { "Callsign", "City", "State", "Region", "Repeater Notes", "Sponsor" };
    EXPECT_EQ(ComboItems(Combo(IDC_NAME_SOURCE)), sources);
    EXPECT_EQ(ComboItems(Combo(IDC_COMMENT_SOURCE)), sources);
    EXPECT_EQ(Combo(IDC_NAME_SOURCE).GetCurSel(), 0);
    EXPECT_EQ(Combo(IDC_COMMENT_SOURCE).GetCurSel(), 4);
    for (long nRow = 1; nRow <= 3; ++nRow)
        EXPECT_EQ(Grid().GetRowData(nRow), nRow);
    EXPECT_EQ(GridText(3, 5), "Q4SIM");
    ASSERT_NE(RowRecord(2), nullptr);
    // The second row is 29.620 MHz with a minus and the band's offset of 100000 Hz: 29620000 -
    // 100000 = 29520000.
    EXPECT_EQ(RowRecord(2)->TxFrequency, 29520000u);
    std::vector<CString> bands = ComboItems(Bands());
    std::sort(bands.begin(), bands.end());
    EXPECT_EQ(bands, std::vector<CString>({ "10M", "6M" })) << "the band list is the new list's";
    EXPECT_FALSE(Probe().IsDatabaseLeftOpen());
}

// A folder of 251 characters: the list path, of 263, reaches the driver in
// its extended-length form, and the list loads.
TEST_F(ListLoad, ListWhosePathIsLongerThanMaxPathLoads) {
    CLongFolder folder(m_folder.Path(), 251);
    // Written under a short path first and then moved into the long folder under its final name.
    WriteListFile(m_folder.AddFile("long.mdb"), { Row("2M", "146.940", "-", "Q1ABC"), Row("6M", "52.525", "", "Q3SIX") });
    ASSERT_TRUE(folder.MoveIn(FilePath("long.mdb"), "~result.mdb"));
    CDBReaderView* pView = Open(folder.Path().c_str());
    ASSERT_NE(pView, nullptr);
    // 251 characters of folder and 12 of \~result.mdb; a length above 260 is what makes this the
    // long case.
    EXPECT_EQ(Probe().ListPath().GetLength(), 263);
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // box, so the index is valid.
    EXPECT_TRUE(m_boxes.m_boxes.empty()) << m_boxes.m_boxes[0].text;
    ASSERT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(GridText(2, 5), "Q3SIX");
    EXPECT_NE(RowRecord(2), nullptr);
    // folder is destroyed at the end of this body, before the fixture's members, so the view is
    // closed while the folder still exists.
    Close();
}

TEST_F(ListLoad, TableOfExcludedBandsOnlyGivesAnEmptyGridWithoutMessage) {
    // The file is a proper database whose query gives no rows. This is told apart from an
    // unreadable list by the missing box and by the six sources, which the unreadable one does not
    // get.
    WriteList({ ExcludedRow("Radio Points of Interest"), ExcludedRow("Call Sign Information") });
    CDBReaderView* pView = Open();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(m_boxes.m_boxes.empty());
    EXPECT_EQ(Grid().GetRowCount(), 0);
    EXPECT_EQ(Bands().GetCount(), 0);
    EXPECT_EQ(Combo(IDC_NAME_SOURCE).GetCount(), 6) << "the layout happened";
    EXPECT_FALSE(Probe().IsDatabaseLeftOpen());
}

TEST_F(ListLoad, ListThatCannotBeReadIsReportedWithTheDriversText) {
    // The path is looked for with its quotes, so that a longer path that merely contains it does
    // not pass.
    const std::string strQuotedPath = "'" + FilePath("~result.mdb") + "'";
    const struct { const char* what; bool bNoBandColumn; const char* damage; } cases[] = {
        { "a file that is no database", false, "is not an Access database file" },
        { "a table without the column Band", true, "The column 'band' does not exist" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The other branch writes through a temporary stream, which is destroyed at the end of its
        // statement. The file is therefore complete and closed before Open.
        if (c.bNoBandColumn)
            WriteList({ Row("2M", "146.940", "-", "Q1ABC") }, SchemaWithoutBand());
        else
            std::ofstream(m_folder.AddFile("~result.mdb"), std::ios::binary) << "this is not an Access database";
        m_boxes.m_boxes.clear();
        CDBReaderView* pView = Open();
        ASSERT_NE(pView, nullptr);

        ExpectUnreadableListReported(c.damage);
        // Only the text about the file itself has to name its path; the one about the missing
        // column is checked for the column.
        if (!c.bNoBandColumn)
            EXPECT_NE(BoxTexts()[0].find(strQuotedPath), std::string::npos) << BoxTexts()[0];
        EXPECT_EQ(Grid().GetRowCount(), 0) << "no layout";
        EXPECT_EQ(Combo(IDC_NAME_SOURCE).GetCount(), 0) << "no layout";
        EXPECT_FALSE(Probe().HasRecords());
        EXPECT_FALSE(Probe().IsDatabaseLeftOpen());
        // The next case writes the same file again and opens a new view, so this one has to be
        // gone first.
        Close();
    }
}

// The sample list cut short, as while Trekora is still writing it: the
// count, which reads every row, meets the damage, so no row is read.
TEST_F(ListLoad, ListCutShortIsReportedAsDamaged) {
    std::ifstream sample(SAMPLE_LIST, std::ios::binary);
    ASSERT_TRUE(sample.good()) << SAMPLE_LIST;
    // The extra parentheses round the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string strSample((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    // The first half keeps the beginning of a true database, so the file is recognised and the
    // error is damage, not a foreign format. Binary mode keeps the bytes unchanged on the way in
    // and out.
    std::ofstream(m_folder.AddFile("~result.mdb"), std::ios::binary) << strSample.substr(0, strSample.size() / 2);

    CDBReaderView* pView = Open();
    ASSERT_NE(pView, nullptr);
    ExpectUnreadableListReported("is damaged");
    EXPECT_EQ(Grid().GetRowCount(), 0);
    EXPECT_FALSE(Probe().IsDatabaseLeftOpen());
}

// The position of a text's bytes in a file, compressed as Jet 4 keeps a
// text of one-byte characters; 0 when it is not there.
size_t CompressedTextAt(const std::string& strFile, const std::string& strText)
{
    // The bytes FF FE mark a compressed text in Jet 4. The position returned is that of the mark,
    // two bytes before the first character.
    const size_t nAt = strFile.find("\xff\xfe" + strText);
    return nAt == std::string::npos ? 0 : nAt;
}

// A row whose notes (kept as a memo) point past the end of the file: the
// count does not read the notes, the rows do, so the rows before it stay.
TEST_F(ListLoad, DamagedRowEndsTheReadingAndKeepsTheRowsBeforeIt) {
    // Only the notes become a memo, because a memo can point to another page, and that pointer is
    // what the test damages.
    CJetSchema schema = ListSchema();
    for (CJetColumn& column : schema.m_columns) {
        if (column.m_strName == "Repeater_Notes")
            column.m_nType = jetMemo;
    }
    WriteList({ Row("2M", "146.940", "-", "Q1ABC", "first"), Row("70CM", "443.350", "+", "Q2XYZ", "second"),
                Row("6M", "52.525", "", "Q3BAD", "a note that is lost"), Row("2M", "147.000", "", "Q4AFT", "fourth") },
              schema);
    const std::string strPath = FilePath("~result.mdb");
    std::ifstream in(strPath, std::ios::binary);
    std::string strFile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same file is written again below.
    in.close();
    const size_t nText = CompressedTextAt(strFile, "a note that is lost");
    // The 12 bytes before the text are addressed next, so the position must lie beyond them. This
    // also catches the 0 that means not found.
    ASSERT_GT(nText, 12u);
    const size_t nHeader = nText - 12;     // the memo's length with its in-row flag, then 8 bytes
    // Confirms that the top byte of the length holds the in-row flag before it is overwritten. If
    // the layout were different, the test would stop here and not damage some other byte.
    ASSERT_EQ((uint8_t)strFile[nHeader + 3], 0x80);
    strFile[nHeader + 3] = 0x40;           // on a long-value page beyond the end of the file
    // Pages have 4096 bytes and count from 0. A file of 100 pages ends with page 99, and 101 is
    // written here. The number goes into one byte, so the file must stay below 255 pages.
    strFile[nHeader + 5] = (char)(strFile.size() / 4096 + 1);
    std::ofstream(strPath, std::ios::binary) << strFile;

    CDBReaderView* pView = Open();
    ASSERT_NE(pView, nullptr);
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(kDatabaseError, 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("is damaged"), std::string::npos) << texts[0];
    // The grid has a row for each row counted, although only the first two were read. The third is
    // the damaged one and the fourth was not reached, so neither has a record.
    ASSERT_EQ(Grid().GetRowCount(), 4);
    EXPECT_EQ(Grid().GetRowData(1), 1);
    EXPECT_EQ(Grid().GetRowData(2), 2);
    EXPECT_EQ(GridText(2, 11), "second");
    EXPECT_EQ(RowRecord(3), nullptr);
    EXPECT_EQ(RowRecord(4), nullptr);
    // 2M and 70CM; the 6M of the damaged row is not added.
    EXPECT_EQ(Bands().GetCount(), 2) << "the bands of the rows read";
    EXPECT_FALSE(Probe().IsDatabaseLeftOpen());
}

// Frequencies above 2147.483647 MHz are read to 4294.967295 MHz; a row whose
// frequency the component still refuses is shown without a record, the
// load goes on, and one message after it tells of every such row.
TEST_F(ListLoad, RowsTheComponentRefusesAreShownWithoutARecordAndTheLoadGoesOn) {
    const std::string strTooLarge = "The frequency is too large (more than 4294.967295 MHz).";
    const struct {
        const char* what;
        std::vector<ListRow> rows;
        // Grid row numbers, counted from 1.
        std::vector<long> refused;
        // Two texts for each refused row, in the order of refused, so its length must be twice
        // that of refused. The trailing blank of the first case's frequency is gone in the cell.
        std::vector<const char*> frequencyCells;    // grid columns 2 and 3 of the refused rows
        std::string strMessage;
    } cases[] = {
        { "an output frequency past 4294 MHz in mid-list",
          { Row("2M", "146.940", "-", "Q1ABC"), Row("13CM", "2400.0000", "-", "Q2MIC"),
            Row("3CM", "10000.0000 ", "", "Q3XB"), Row("70CM", "446.00625", "", "Q4NFM") },
          { 3 }, { "10000.0000", "" },
          "1 row of the list could not be converted. It is shown, but Create and Copy leave it out.\n"
          "Band \"3CM\", frequency \"10000.0000\": " + strTooLarge },
        { "an output and a split input",
          { Row("2M", "146.940", "-", "Q1ABC"), Row("3CM", "10000.0000", "", "Q3XB"),
            Row("13CM", "2400.0000", "-", "Q2MIC"), Row("2M", "146.520", "10 GHz", "Q5SPL"),
            Row("6M", "52.525", "", "Q3SIM") },
          { 2, 4 }, { "10000.0000", "", "146.5200", "10 GHz" },
          "2 rows of the list could not be converted. They are shown, but Create and Copy leave them out.\n"
          "The first: band \"3CM\", frequency \"10000.0000\": " + strTooLarge },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A time as second argument, so this is the inherited WriteList.
        WriteList(c.rows, kListTime);
        m_boxes.m_boxes.clear();
        CDBReaderView* pView = Open();
        ASSERT_NE(pView, nullptr);
        // Comparing the whole vector checks the text and also that there is one box, however many
        // rows were refused.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>({ c.strMessage }));
        ASSERT_EQ(Grid().GetRowCount(), (int)c.rows.size());

        std::vector<const StdMemory*> converted;
        size_t nRefused = 0;
        for (long nRow = 1; nRow <= (long)c.rows.size(); ++nRow) {
            EXPECT_EQ(std::string(GridText(nRow, 5)), c.rows[nRow - 1].pszCallSign) << "row " << nRow << " shown";
            if (std::find(c.refused.begin(), c.refused.end(), nRow) == c.refused.end()) {
                EXPECT_EQ(Grid().GetRowData(nRow), nRow) << "row " << nRow;
                // These point at the view's own records, so they are used before the Close at the
                // end of the loop.
                converted.push_back(RowRecord(nRow));
                continue;
            }
            EXPECT_EQ(RowRecord(nRow), nullptr) << "row " << nRow;
            // nRefused counts the refused rows met so far: the first reads texts 0 and 1, the
            // second 2 and 3. It is advanced only after both cells are compared.
            EXPECT_EQ(GridText(nRow, 2), c.frequencyCells[2 * nRefused]) << "row " << nRow;
            EXPECT_EQ(GridText(nRow, 3), c.frequencyCells[2 * nRefused + 1]) << "row " << nRow;
            ++nRefused;
        }
        EXPECT_FALSE(Probe().IsDatabaseLeftOpen());

        // Copy hands on every converted row's record, and nothing of the others.
        CopyFromMenu();
        const std::vector<StdMemory> copied = ClipboardRecords();
        // Equal sizes are required before the loop indexes both vectors. In the second case rows
        // 1, 3 and 5 are copied, so record 1 must be that of row 3.
        ASSERT_EQ(copied.size(), converted.size());
        for (size_t i = 0; i < copied.size(); ++i)
            EXPECT_EQ(memcmp(&copied[i], converted[i], sizeof(StdMemory)), 0) << "record " << i;
        Close();
    }
}

// A reload to a list that has no rows but those of the two excluded bands
// leaves no band of the old list, in the list or in its caption.
TEST_F(ListLoad, ReloadToAListOfExcludedBandsOnlyEmptiesTheBandList) {
    WriteList({ Row("2M", "146.940", "-", "Q1ABC"), Row("70CM", "443.350", "+", "Q2XYZ") }, kListTime);
    CDBReaderView* pView = Open();
    ASSERT_NE(pView, nullptr);
    // Makes sure that there are bands to lose; otherwise the empty list checked after the reload
    // would prove nothing.
    ASSERT_EQ(Bands().GetCaption(), "2M, 70CM");

    Reload({ ExcludedRow("Radio Points of Interest"), ExcludedRow("Call Sign Information") }, kListTime + 60);
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u) << "the change prompt only";
    EXPECT_EQ(Grid().GetRowCount(), 0);
    EXPECT_EQ(Bands().GetCount(), 0);
    EXPECT_EQ(Bands().GetCaption(), "");

    // A further reload shows that the emptied band list and its caption can be filled again.
    Reload({ Row("6M", "52.525", "", "Q3SIM") }, kListTime + 120);
    EXPECT_EQ(ComboItems(Bands()), std::vector<CString>({ "6M" }));
    EXPECT_EQ(Bands().GetCaption(), "6M");
}

// Every column, the last included, is as wide as its caption and its
// widest text, up to a width that a long text column does not pass.
TEST_F(ListLoad, FitsEveryColumnToItsTexts) {
    // Far longer than the other texts, so that the notes column reaches its upper width. The row
    // keeps a pointer into this string, which therefore has to outlive the writing of the list.
    const std::string strLongNotes(120, 'n');
    // Given in full instead of through Row, because the city, sponsor, state and region need long
    // texts here too.
    WriteList({ { "1.25M Wide Band", "146.940", "147.540", "QX1LONGCALL", "Lower Fernwick Crossing",
                  "Valley Amateur Radio Society", strLongNotes.c_str(), "100", "", "Mid Hollowshire",
                  "Southern Uplands Region" } });
    ASSERT_NE(Open(), nullptr);
    CWnd* pGrid = m_pView->GetDlgItem(IDC_GRID);
    ASSERT_NE(pGrid, nullptr);
    // The column number comes from the caption's resource id, so the ids of the captions have to
    // follow the order of the columns.
    const long kNotesColumn = IDS_COL_NOTES - GRID_CAPTION_ID_BASE;
    // Reads a property that takes the column as its argument. The width set and the width of the
    // content come the same way, so both are in the same unit and can be compared.
    auto columnWidth = [&](DISPID dispid, long nCol) {
        static const BYTE parms[] = VTS_I4;
        double dWidth = 0;
        pGrid->InvokeHelper(dispid, DISPATCH_PROPERTYGET, VT_R8, &dWidth, parms, nCol);
        return dWidth;
    };
    for (long nCol = 1; nCol <= GRID_COLUMN_COUNT; ++nCol) {
        // The notes are left out because their width is limited; they are checked on their own
        // below.
        if (nCol == kNotesColumn)
            continue;
        EXPECT_GE(columnWidth(GRID_DISPID_COLWIDTH, nCol), columnWidth(GRID_DISPID_COLCONTENTWIDTH, nCol))
            << "column " << nCol;
    }
    EXPECT_LT(columnWidth(GRID_DISPID_COLWIDTH, kNotesColumn),
              columnWidth(GRID_DISPID_COLCONTENTWIDTH, kNotesColumn)) << "the notes end in an ellipsis";
}

TEST_F(ListLoad, MissingFrequencyComponentEndsTheLoadAtTheFirstRow) {
    WriteList({ Row("2M", "146.940", "-", "Q1ABC"), Row("70CM", "443.350", "+", "Q2XYZ") });
    CHelperFactory factory(NULL);
    CDBReaderView* pView = NULL;
    {
        // Stands in only during Open, when the view creates its components; the block ends it
        // before the checks.
        CClassStandIn noFrequencyHelper(__uuidof(FrequencyHelper), factory);
        pView = Open();
    }
    ASSERT_NE(pView, nullptr);

    // One box for the creation and one for the first row's conversion. The list has two rows, so a
    // load that went on would have given more to report.
    ASSERT_EQ(m_boxes.m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes.m_boxes[0].text.find("The FrequencyHelper component could not be created: "), 0u)
        << "the creation's own box";
    EXPECT_EQ(m_boxes.m_boxes[1].caption, "Error");
    EXPECT_NE(m_boxes.m_boxes[1].text, "") << "the result code's text";
    // The rows were counted and laid out before the first conversion failed, so the grid has both,
    // without records.
    ASSERT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(RowRecord(1), nullptr);
    EXPECT_EQ(RowRecord(2), nullptr);
    EXPECT_FALSE(Probe().IsDatabaseLeftOpen());
}

} // namespace
