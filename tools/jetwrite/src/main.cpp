// jetwrite [--jet3] <schema> <csv> <output.mdb>: builds a Jet 4 file (with
// --jet3 an Access 97 one) holding one table, defined by the schema file and
// filled from the CSV file.
#include "jetwrite.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
    JetVersion nVersion = jetVersion4;
    if (argc > 1 && strcmp(argv[1], "--jet3") == 0) {
        nVersion = jetVersion3;
        argc--;
        argv++;
    }
    if (argc != 4) {
        fprintf(stderr, "usage: jetwrite [--jet3] <schema> <csv> <output.mdb>\n");
        return 2;
    }
    try {
        std::ifstream schemaFile(argv[1]);
        if (!schemaFile) throw CJetError(std::string("cannot read ") + argv[1]);
        CJetSchema schema = ReadJetSchema(schemaFile);
        std::ifstream csvFile(argv[2], std::ios::binary);
        if (!csvFile) throw CJetError(std::string("cannot read ") + argv[2]);
        CJetDatabase database(nVersion);
        LoadCsvRows(database.AddTable(schema.m_strTable, schema.m_columns), csvFile);
        database.Write(argv[3]);
    } catch (const CJetError& e) {
        fprintf(stderr, "jetwrite: %s\n", e.what());
        return 1;
    }
    return 0;
}
