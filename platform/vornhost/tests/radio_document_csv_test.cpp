/*
 * Fills radio documents through the same message a plug-in sends and compares the CSV text built
 * from them with literal expected lines. The text is checked both as CsvText returns it and as it
 * lands on disk through OnSaveDocument or WriteCsv. A document comes from NewRadioDocument, is
 * reached through its view, and is handed back with CloseDocument at the end of its test. Files go
 * to the temp folder and are deleted there, in one test through a folder object that cleans up
 * after itself.
 */
#include "HostTestSupport.h"
#include "HostMessages.h"

#include <stdio.h>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

TEST(RadioDocumentCsv, WritesTheImportColumnsForEveryKindOfChannel)
{
    CRadioDoc* pDoc = NewRadioDocument(1);     // unlimited mobile
    ASSERT_NE(nullptr, pDoc);
    CRadioView* pView = ViewOf(pDoc);
    // The CTCSS and DCS arguments are table indexes, not values: the expected lines turn 12 into
    // 100.0, 8 into 88.5 and 49 into 254.1, and DCS 0, 5 and 103 into 023, 036 and 754.
    StdMemory memories[] = {
        MakeMemory("Q1AW", 146940000, STD_DUPLEX_MINUS, 600000, STD_TONE_CTCSS, 12, 0, "Ashcombe, CT"),
        MakeMemory("Q1ABC", 442125000, STD_DUPLEX_PLUS, 5000000, STD_TONE_DCS, 8, 5, "say \"hi\""),
        MakeMemory("", 146520000, STD_DUPLEX_SIMPLEX, 600000, STD_TONE_NONE, 8, 0, ""),
        MakeMemory("QAM", 1030000, STD_DUPLEX_SIMPLEX, 0, STD_TONE_NONE, 8, 0, "AM Commercial"),
        MakeMemory("SPLIT", 147500000, STD_DUPLEX_SPLIT, 600000, STD_TONE_CTCSS, 49, 103, ""),
    };
    memories[4].TxFrequency = 144900000;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(pView->SendMessage(WM_HOST_SETMEMORY, (WPARAM)(i + 1), (LPARAM)&memories[i]));

    // Comments are quoted only where needed: a comma or a quote brings quotes, with inner quotes
    // doubled, while the blank in "AM Commercial" does not. The mode follows the frequency here,
    // AM at 1.03 MHz and FM for the others.
    const char* pszExpected =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,Comment\r\n"
        "1,Q1AW,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM,5.00,,\"Ashcombe, CT\"\r\n"
        "2,Q1ABC,442.125000,+,5.000000,DTCS,88.5,88.5,036,NN,FM,5.00,,\"say \"\"hi\"\"\"\r\n"
        "3,,146.520000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,\r\n"
        "4,QAM,1.030000,,0.000000,,88.5,88.5,023,NN,AM,5.00,,AM Commercial\r\n"
        "5,SPLIT,147.500000,split,144.900000,Tone,254.1,88.5,754,NN,FM,5.00,,\r\n";
    EXPECT_EQ(pszExpected, std::string((LPCTSTR)pDoc->CsvText()));
    // The document shows the offsets the file writes: a simplex or split
    // channel has none, whatever standard offset its record carries.
    const char* pszOffsets[] = { "0.6000", "5.0000", "", "", "" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pszOffsets[i], ListText(pView->GetListWindow(), i, 5)) << "memory " << i + 1;

    char szPath[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szPath);
    strcat(szPath, "host_csv_test.csv");
    ASSERT_TRUE(pDoc->OnSaveDocument(szPath));
    // Saving has to clear the modified flag that the messages may have set, or closing would count
    // the document as unsaved.
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pszExpected, ReadWholeFile(szPath));
    ::DeleteFileA(szPath);
    CloseDocument(pDoc);
}

// Frequencies are unsigned 32-bit: above 2147.483647 MHz they stay positive,
// in the document's list and in its CSV file.
TEST(RadioDocumentCsv, FrequenciesAboveTwoToTheThirtyOneHertzStayPositive)
{
    CRadioDoc* pDoc = NewRadioDocument(1);
    ASSERT_NE(nullptr, pDoc);
    CRadioView* pView = ViewOf(pDoc);
    // 2400000000 is beyond the signed 32-bit limit of 2147483647; read as signed it would come out
    // as -1894967296. The transmit frequency below is the largest 32-bit value there is.
    StdMemory memory = MakeMemory("SAT", 2400000000u, STD_DUPLEX_SPLIT, 0, STD_TONE_NONE, 8, 0, "");
    memory.TxFrequency = 4294967295u;
    ASSERT_TRUE(pView->SendMessage(WM_HOST_SETMEMORY, 1, (LPARAM)&memory));

    EXPECT_NE(std::string::npos, std::string((LPCTSTR)pDoc->CsvText()).find("\r\n1,SAT,2400.000000,split,4294.967295,"))
        << (LPCTSTR)pDoc->CsvText();
    HWND hWndList = pView->GetListWindow();
    EXPECT_EQ("2400.0000", ListText(hWndList, 0, 2));
    // The list rounds to four decimals, so 4294.967295 shows as 4294.9673, while the CSV keeps all
    // six.
    EXPECT_EQ("4294.9673", ListText(hWndList, 0, 3));
    CloseDocument(pDoc);
}

// A text of the process's ANSI code page, from UTF-16; empty when the code page lacks a character.
std::string AnsiText(const wchar_t* pszText)
{
    char szText[64] = "";
    // Set by the conversion when it had to put in a default character, which tells a real "?" from
    // a letter the code page lacks.
    BOOL bLacking = FALSE;
    ::WideCharToMultiByte(CP_ACP, 0, pszText, -1, szText, sizeof(szText), NULL, &bLacking);
    return bLacking ? std::string() : std::string(szText);
}

// Names and comments with accented letters are written in UTF-8, without a
// byte-order mark: the file begins with the header, as the importing
// programs read it.
TEST(RadioDocumentCsv, AccentedNamesAreWrittenInUtf8)
{
    const std::string strName = AnsiText(L"F\u00e9nelac"), strComment = AnsiText(L"M\u00fchlbruck");
    ASSERT_FALSE(strName.empty() || strComment.empty()) << "the ANSI code page has no \u00e9 or \u00fc";
    CRadioDoc* pDoc = NewRadioDocument(1);
    ASSERT_NE(nullptr, pDoc);
    StdMemory memories[] = {
        MakeMemory(strName.c_str(), 146940000, STD_DUPLEX_MINUS, 600000, STD_TONE_NONE, 8, 0, ""),
        MakeMemory("QL0ABC", 439075000, STD_DUPLEX_MINUS, 7600000, STD_TONE_NONE, 8, 0, strComment.c_str()),
    };
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(ViewOf(pDoc)->SendMessage(WM_HOST_SETMEMORY, (WPARAM)(i + 1), (LPARAM)&memories[i]));

    char szPath[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szPath);
    strcat(szPath, "host_csv_utf8_test.csv");
    ASSERT_TRUE(pDoc->OnSaveDocument(szPath));
    // Read and deleted before the expectations, so a failing one leaves no file behind.
    const std::string strFile = ReadWholeFile(szPath);
    ::DeleteFileA(szPath);
    CloseDocument(pDoc);
    // Position 0 rules out a byte-order mark, whose three bytes would move the header to position
    // 3.
    EXPECT_EQ(0u, strFile.find("Location,Name,Frequency,")) << strFile;
    EXPECT_NE(std::string::npos, strFile.find("\r\n1,F\xc3\xa9nelac,146.940000,")) << strFile;
    EXPECT_NE(std::string::npos, strFile.find(",M\xc3\xbchlbruck\r\n")) << strFile;
}

// A folder of the test's own: what is in it, and everything in it removed
// with it.
class CCsvFolder
{
public:
    CCsvFolder()
    {
        // GetTempFileName creates an empty file to reserve the name; it is deleted so that a
        // folder can take the same name.
        char szTemp[MAX_PATH], szName[MAX_PATH];
        ::GetTempPathA(sizeof szTemp, szTemp);
        ::GetTempFileNameA(szTemp, "csv", 0, szName);
        ::DeleteFileA(szName);
        ::CreateDirectoryA(szName, NULL);
        m_strPath = szName;
    }
    ~CCsvFolder()
    {
        // Names() returns a finished list, so nothing is deleted during the enumeration.
        // DeleteFile fails on a folder, which then goes to RemoveDirectory; this works for empty
        // subfolders only.
        for (const std::string& strName : Names())
            if (!::DeleteFileA(Path(strName).c_str()))
                ::RemoveDirectoryA(Path(strName).c_str());
        ::RemoveDirectoryA(m_strPath.c_str());
    }
    std::string Path(const std::string& strName) const { return m_strPath + "\\" + strName; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA(Path("*").c_str(), &data);
        // A failed search gives an empty list, because the loop does not start with an invalid
        // handle.
        for (BOOL bMore = hFind != INVALID_HANDLE_VALUE; bMore; bMore = ::FindNextFileA(hFind, &data))
            if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
                names.push_back(data.cFileName);
        if (hFind != INVALID_HANDLE_VALUE)
            ::FindClose(hFind);
        return names;
    }

private:
    std::string m_strPath;
};

// The file is written beside its place under another name and renamed over
// it: whether the rename succeeds or not, the folder holds no partial file.
TEST(RadioDocumentCsv, ReplacesTheFileWholeOrLeavesTheFolderAsItWas)
{
    CRadioDoc* pDoc = NewRadioDocument(1);
    ASSERT_NE(nullptr, pDoc);
    StdMemory memory = MakeMemory("Q1AW", 146940000, STD_DUPLEX_MINUS, 600000, STD_TONE_NONE, 8, 0, "");
    ASSERT_TRUE(ViewOf(pDoc)->SendMessage(WM_HOST_SETMEMORY, 1, (LPARAM)&memory));
    // The record holds ASCII only, so this text and the UTF-8 file can be compared byte for byte.
    const std::string strWritten = std::string((LPCTSTR)pDoc->CsvText());
    const std::string strOld = "old channels\r\n";
    enum Target { oldFile, readOnlyFile, folderOfThatName };
    const struct { const char* what; Target nTarget; bool bWritten; } cases[] = {
        { "an older file replaced", oldFile, true },
        { "a read-only file kept", readOnlyFile, false },
        { "a folder of that name: the rename fails", folderOfThatName, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each pass, so that a case does not see the files of the one before it.
        CCsvFolder folder;
        const std::string strFile = folder.Path("channels.csv");
        if (c.nTarget == folderOfThatName) {
            ASSERT_TRUE(::CreateDirectoryA(strFile.c_str(), NULL));
        } else {
            FILE* pFile = fopen(strFile.c_str(), "wb");
            ASSERT_NE(nullptr, pFile);
            fputs(strOld.c_str(), pFile);
            fclose(pFile);
            // The attribute is reset at the end of the pass, since the folder's destructor could
            // not delete a read-only file.
            if (c.nTarget == readOnlyFile)
                ::SetFileAttributesA(strFile.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        EXPECT_EQ(bool(pDoc->WriteCsv(strFile.c_str())), c.bWritten);
        // Exactly one entry: a leftover temporary file would show up as a second name, whether the
        // write succeeded or not.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{ "channels.csv" });
        if (c.nTarget != folderOfThatName)
            EXPECT_EQ(ReadWholeFile(strFile), c.bWritten ? strWritten : strOld);
        ::SetFileAttributesA(strFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    CloseDocument(pDoc);
}

TEST(RadioDocumentCsv, AnEmptyRadioHasTheHeaderOnly)
{
    CRadioDoc* pDoc = NewRadioDocument(0);
    ASSERT_NE(nullptr, pDoc);
    EXPECT_EQ("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,Comment\r\n",
              std::string((LPCTSTR)pDoc->CsvText()));
    CloseDocument(pDoc);
}

} // namespace
