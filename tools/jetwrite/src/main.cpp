// jetwrite <schema> <csv> <output.mdb>: builds a Jet 4 file holding one
// table, defined by the schema file and filled from the CSV file.
#include "jetwrite.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: jetwrite <schema> <csv> <output.mdb>\n");
        return 2;
    }
    try {
        std::ifstream schemaFile(argv[1]);
        if (!schemaFile) throw CJetError(std::string("cannot read ") + argv[1]);
        CJetSchema schema = ReadJetSchema(schemaFile);
        std::ifstream csvFile(argv[2], std::ios::binary);
        if (!csvFile) throw CJetError(std::string("cannot read ") + argv[2]);
        CJetDatabase database;
        LoadCsvRows(database.AddTable(schema.m_strTable, schema.m_columns), csvFile);
        database.Write(argv[3]);
    } catch (const CJetError& e) {
        fprintf(stderr, "jetwrite: %s\n", e.what());
        return 1;
    }
    return 0;
}
