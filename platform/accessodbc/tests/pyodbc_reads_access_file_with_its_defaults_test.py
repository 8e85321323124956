# pyodbc (Debian's python3-pyodbc), a common general ODBC client, reads a
# Jet 4 file through the driver with its default settings: it finds the
# table by its name outside ASCII, and gets texts, currency, dates over
# Jet's whole range and OLE objects as Python values.
#   python3 <this file> <jetwrite command> <folder of odbcinst.ini>
import datetime
import decimal
import os
import subprocess
import sys
import tempfile
import unittest

import pyodbc

JETWRITE, SYSINI = sys.argv[1:3]
TABLE = "Ums\u00e4tze"
SCHEMA = f"""table {TABLE}
Id long
Kunde text 50
Betrag currency
Gebucht datetime
Bild ole
Notiz memo
"""
CSV = """Id,Kunde,Betrag,Gebucht,Bild,Notiz
1,M\u00fcller & S\u00f6hne,1234.5,1899-12-29 06:00:00,00ff7f0080,\u03a9mega \U0001f4fb
2,Zo\u00eb,-0.0001,0100-01-01 00:00:00,,
3,\u00c6rn\u00f8s,123456789.1234,9999-12-31 23:59:59,,
"""
ROWS = [
    (1, "M\u00fcller & S\u00f6hne", decimal.Decimal("1234.5"), datetime.datetime(1899, 12, 29, 6, 0),
     b"\x00\xff\x7f\x00\x80", "\u03a9mega \U0001f4fb"),
    (2, "Zo\u00eb", decimal.Decimal("-0.0001"), datetime.datetime(100, 1, 1), None, None),
    (3, "\u00c6rn\u00f8s", decimal.Decimal("123456789.1234"), datetime.datetime(9999, 12, 31, 23, 59, 59), None, None),
]


class PyodbcDefaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The run's own folder, gone after it (under TEST_TMPDIR when the run names one).
        cls.folder = tempfile.TemporaryDirectory(dir=os.environ.get("TEST_TMPDIR"))
        paths = [os.path.join(cls.folder.name, name) for name in ("types.schema", "types.csv", "types.mdb")]
        for path, text in zip(paths, (SCHEMA, CSV)):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        subprocess.run([JETWRITE, *paths], check=True)
        os.environ["ODBCSYSINI"] = SYSINI
        cls.connection = pyodbc.connect("DRIVER={MICROSOFT ACCESS DRIVER (*.mdb)};DBQ=" + paths[2])

    @classmethod
    def tearDownClass(cls):
        cls.connection.close()
        cls.folder.cleanup()

    def test_finds_the_table_by_its_name(self):
        cursor = self.connection.cursor()
        self.assertEqual([(t.table_name, t.table_type) for t in cursor.tables()], [(TABLE, "TABLE")])
        self.assertEqual(cursor.execute(f"SELECT count(*) FROM [{TABLE}]").fetchone()[0], 3)

    def test_reads_every_value_as_a_python_value(self):
        cursor = self.connection.cursor()
        cursor.execute(f"SELECT Id, Kunde, Betrag, Gebucht, Bild, Notiz FROM [{TABLE}] ORDER BY Id")
        self.assertEqual([d[0] for d in cursor.description], ["Id", "Kunde", "Betrag", "Gebucht", "Bild", "Notiz"])
        self.assertEqual([tuple(row) for row in cursor.fetchall()], ROWS)

    def test_says_what_failed_without_a_trailing_zero(self):
        with self.assertRaises(pyodbc.Error) as failure:
            self.connection.cursor().execute("SELECT * FROM [Gr\u00f6\u00dfe]")
        state, message = failure.exception.args
        self.assertEqual(state, "42S02")
        self.assertIn("The table 'Gr\u00f6\u00dfe' does not exist in the database.", message)
        self.assertNotIn("\x00", message)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
