// The jetwrite command: schema file + CSV file -> .mdb, checked with mdb-export.
#include <gtest/gtest.h>
#include <fstream>

#include "mdbtools_runner.h"

namespace {

void WriteFile(const std::string& strPath, const std::string& strText) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // command reads it; binary mode keeps the \r\n line ends as given.
    std::ofstream(strPath, std::ios::binary) << strText;
}

// Each call overwrites the same three paths. strOptions goes straight in front of the schema path,
// so a non-empty one must end in a space, as "--jet3 " does.
std::string RunJetWrite(const std::string& strSchema, const std::string& strCsv, int* pnStatus,
                        const std::string& strOptions = "") {
    WriteFile(TempPath("cmd.schema"), strSchema);
    WriteFile(TempPath("cmd.csv"), strCsv);
    return RunCommand(std::string(JETWRITE_COMMAND) + " " + strOptions + TempPath("cmd.schema") + " " +
                      TempPath("cmd.csv") + " " + TempPath("cmd.mdb"), pnStatus);
}

const char* kSchema =
    "# the list\n"
    "table result\n"
    "Sequence single\n"
    "Band text 255\n"
    "Notes text 100   # free text\n";

// Without an option a Jet 4 file, with --jet3 an Access 97 one.
TEST(JetWriteCommand, BuildsTheTableFromQuotedAndPlainFields) {
    for (const char* pszOptions : {"", "--jet3 "}) {
        int nStatus = -1;
        // Row 2 holds a line break and doubled quotes inside quotes. In row 3 the bare empty field
        // becomes NULL, while the quoted one is stored as zero-length text.
        std::string strOut = RunJetWrite(kSchema,
                                         "Sequence,Band,Notes\r\n"
                                         "1,2M,plain\r\n"
                                         "2,\"6M, low\",\"say \"\"hi\"\"\nsecond line\"\r\n"
                                         "3,,\"\"\r\n"
                                         "4,70CM  ,trailing blanks  \r\n",
                                         &nStatus, pszOptions);
        ASSERT_EQ(nStatus, 0) << strOut;
        EXPECT_EQ(RunCommand("mdb-ver " + TempPath("cmd.mdb")), *pszOptions ? "JET3\n" : "JET4\n");
        // -0 sets the mark for NULL; the zero-length text of row 3 is expected to come out as ~
        // too. Trailing blanks must survive, but not the \r.
        EXPECT_EQ(RunCommand("mdb-export -0 '~' " + TempPath("cmd.mdb") + " result"),
                  "Sequence,Band,Notes\n"
                  "1,\"2M\",\"plain\"\n"
                  "2,\"6M, low\",\"say \"\"hi\"\"\nsecond line\"\n"
                  "3,~,~\n"
                  "4,\"70CM  \",\"trailing blanks  \"\n")
            << pszOptions;
    }
}

TEST(JetWriteCommand, ReportsTheLineOfABadValueAndFails) {
    struct { const char* pszSchema; const char* pszCsv; const char* pszMessage; } cases[] = {
        {kSchema, "Sequence,Band,Notes\n1,2M,x\nfive,2M,x\n", "CSV line 3: column Sequence"},
        {kSchema, "Sequence,Notes,Band\n", "header does not name the table's columns"},
        {kSchema, "Sequence,Band,Notes\n1,\"open\n", "unterminated quote"},
        {"table result\nBand varchar\n", "Band\n", "schema line 2: unknown type \"varchar\""},
        {"Band text\n", "Band\n", "schema line 1: expected \"table <name>\""},
    };
    for (const auto& c : cases) {
        int nStatus = -1;
        std::string strOut = RunJetWrite(c.pszSchema, c.pszCsv, &nStatus);
        // Status 1 is a reported CJetError; wrong usage would give 2.
        EXPECT_EQ(nStatus, 1) << c.pszMessage;
        EXPECT_NE(strOut.find(c.pszMessage), std::string::npos) << strOut;
    }
}

}  // namespace
