// A dBase reader no one here wrote (Debian's python3-dbf) reads the files the engine creates.
#include "DbfFixture.h"
#include "tests/support/Command.h"

namespace dbftest {
namespace {

using dbf::TFieldType;

// Checks that an independent dBase reader, python3-dbf run through a script in the source tree,
// reads what the engine writes. The fixture skips each test when /usr/bin/python3 cannot import
// the module, so the test then passes without checking anything. The test creates a table with
// number, logical, text and date fields, clears header byte 29, and writes three records, deleting
// the last. It then compares the script's whole output: one line per field with its name, type,
// width and decimals, then one line per record with its deletion mark and its values.
class ExternalReaderTest : public DbfTest {
  protected:
    void SetUp() override {
        DbfTest::SetUp();
        if (!test_support::PythonDbfAvailable())
            GTEST_SKIP() << "/usr/bin/python3 has no dbf module (python3-dbf)";
    }
};

TEST_F(ExternalReaderTest, PythonDbfReadsNamesTypesWidthsAndValues) {
    dbf::TDbf t;
    t.SetTableName(Path("DBDoklad.dbf"));
    t.FieldDefs().Add("Poradi", TFieldType::ftInteger, 6);
    t.FieldDefs().Add("CisloDokl", TFieldType::ftInteger, 10);
    t.FieldDefs().Add("JeDobropis", TFieldType::ftBoolean);
    t.FieldDefs().Add("Celkem", TFieldType::ftFloat, 12, 2);
    t.FieldDefs().Add("Jmeno", TFieldType::ftString, 60);
    t.FieldDefs().Add("DatZadano", TFieldType::ftDate);
    t.FieldDefs().Add("IDDPH", TFieldType::ftFloat, 6, 0);
    t.FieldDefs().Add("DatTisku", TFieldType::ftFloat, 16, 10);
    t.CreateTable();
    {  // as the program does right after creating a table
        std::string b = ReadBytes(Path("DBDoklad.dbf"));
        // Offset 29 of a dBase header is the language driver mark.
        b[29] = 0;
        WriteBytes(Path("DBDoklad.dbf"), b);
    }
    t.Open();
    t.Append();
    t.FieldByName("Poradi").SetAsInteger(1);
    t.FieldByName("CisloDokl").SetAsLargeInt(2024000123);
    t.FieldByName("JeDobropis").SetAsBoolean(false);
    t.FieldByName("Celkem").SetAsFloat(-1234.5);
    t.FieldByName("Jmeno").SetAsString("Pivnice U Černého koně, s.r.o.");
    t.FieldByName("DatZadano").SetAsDateTime(sysutils::EncodeDate(2024, 2, 29));
    t.FieldByName("IDDPH").SetAsInteger(21);
    t.FieldByName("DatTisku").SetAsFloat(45351.5);
    t.Post();
    t.Append();
    t.FieldByName("Poradi").SetAsInteger(2);
    // The second record sets only two fields, so the reader shows every other column of it as
    // empty.
    t.FieldByName("JeDobropis").SetAsBoolean(true);
    t.Post();
    t.Append();
    t.FieldByName("Poradi").SetAsInteger(3);
    t.Post();
    // Delete marks the record just posted, the third, and the reader still lists it, with "*" as
    // its mark.
    t.Delete();
    t.Close();

    // 2>&1 sends the script's errors to the output, so a Python failure appears in the assertion
    // message.
    const test_support::CommandRun run =
        test_support::RunCommand("/usr/bin/python3 " VESKODKY_SOURCE_DIR
                                 "/tests/platform/dbf/read_with_python_dbf.py " +
                                 Path("DBDoklad.dbf") + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The reader lower-cases the names and gives logical and date fields their fixed widths, 1 and
    // 8.
    EXPECT_EQ(
        run.output,
        "field|poradi|N|6|0\n"
        "field|cislodokl|N|10|0\n"
        "field|jedobropis|L|1|0\n"
        "field|celkem|N|12|2\n"
        "field|jmeno|C|60|0\n"
        "field|datzadano|D|8|0\n"
        "field|iddph|N|6|0\n"
        "field|dattisku|N|16|10\n"
        "record| |1|2024000123|False|-1234.5|Pivnice U Černého koně, s.r.o.|2024-02-29|21|45351.5\n"
        "record| |2||True|||||\n"
        "record|*|3|||||||\n");
}

}  // namespace
}  // namespace dbftest
