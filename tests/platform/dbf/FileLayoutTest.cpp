// The bytes of a table file as the engine writes them: header, descriptors, records, EOF.
#include "DbfFixture.h"

namespace dbftest {
namespace {

using dbf::TFieldType;

class FileLayoutTest : public DbfTest {
  protected:
    // The clock is pinned to noon on 2024-03-07, so the date bytes a new header gets are 124, 3
    // and 7 (the year is stored as years since 1900).
    void SetUp() override {
        DbfTest::SetUp();
        sysutils::SetClock([] { return sysutils::EncodeDate(2024, 3, 7) + 0.5; });
    }
    // Handing SetClock an empty function is how the tests go back to the real clock; it is reset
    // before the base teardown runs.
    void TearDown() override {
        sysutils::SetClock({});
        DbfTest::TearDown();
    }
};

TEST_F(FileLayoutTest, NewTableHasHeaderDescriptorsTerminatorAndEof) {
    dbf::TDbf t;
    t.SetFilePath(dir_);
    t.SetTableName("Goods");
    DefineGoods(t);
    t.CreateTable();

    std::string b = ReadBytes(Path("Goods.dbf"));
    const size_t fields = 7;
    // 32 + 32 * 7 + 1 = 257: a 32-byte header, one 32-byte descriptor per field, and one 0x0D byte
    // that ends the descriptors.
    const size_t headerLength = 32 + 32 * fields + 1;
    // A table with no records is the header plus the single 0x1A end-of-file byte, 258 bytes in
    // all.
    ASSERT_EQ(b.size(), headerLength + 1);
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x03);
    EXPECT_EQ(b[1], 124);  // 2024 - 1900
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[3], 7);
    // The record count is a 32-bit value at offset 4, the header length a 16-bit value at 8 and
    // the record length a 16-bit value at 10.
    EXPECT_EQ(U32(b, 4), 0u);
    EXPECT_EQ(U16(b, 8), headerLength);
    // One deletion-flag byte plus the seven field widths gives a record length of 1 + 63 = 64.
    EXPECT_EQ(U16(b, 10), 1 + 10 + 6 + 12 + 8 + 1 + 6 + 20);
    EXPECT_EQ(b[28], 0) << "no production index yet";
    EXPECT_EQ(static_cast<unsigned char>(b[29]), 0x03) << "level IV language byte";
    EXPECT_EQ(b[headerLength - 1], 0x0D);
    EXPECT_EQ(b[headerLength], 0x1A);

    struct Descriptor {
        const char* name;
        char type;
        int width, decimals;
    } expected[] = {{"Kod", 'C', 10, 0},  {"Poradi", 'N', 6, 0},  {"Cena", 'N', 12, 2},
                    {"Datum", 'D', 8, 0}, {"Uzavren", 'L', 1, 0}, {"IDFirmy", 'N', 6, 0},
                    {"Nazev", 'C', 20, 0}};
    for (size_t i = 0; i < fields; ++i) {
        SCOPED_TRACE(expected[i].name);
        // Descriptor i starts at 32 + 32 * i, directly after the file header.
        std::string d = b.substr(32 + 32 * i, 32);
        EXPECT_EQ(std::string(d.c_str()), expected[i].name);
        // The first non-zero byte after the name must be the type byte at offset 11, so every byte
        // between the end of the name and offset 11 is zero.
        EXPECT_EQ(d.find_first_not_of('\0', std::string(expected[i].name).size()), 11u)
            << "name padded with zero bytes to 11";
        EXPECT_EQ(d[11], expected[i].type);
        // The width is at offset 16 and the decimal count at 17, each one byte.
        EXPECT_EQ(static_cast<unsigned char>(d[16]), expected[i].width);
        EXPECT_EQ(d[17], expected[i].decimals);
    }
}

// Level IV writes 0x03 at byte 29 (see the first test), and level 3 writes zero there; here the
// table name carries the whole path and no file path is set.
TEST_F(FileLayoutTest, LevelThreeWritesLanguageByteZero) {
    dbf::TDbf t;
    t.SetTableName(Path("L3.dbf"));
    t.SetTableLevel(3);
    t.FieldDefs().Add("A", TFieldType::ftString, 1);
    t.CreateTable();
    EXPECT_EQ(ReadBytes(Path("L3.dbf"))[29], 0);
}

TEST_F(FileLayoutTest, RecordBytesAreBlankPaddedRightAlignedAndDated) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {});
    t.Append();
    t.FieldByName("Kod").SetAsString("B1");
    t.FieldByName("Poradi").SetAsInteger(-42);
    t.FieldByName("Cena").SetAsFloat(2.675);
    t.FieldByName("Datum").SetAsDateTime(sysutils::EncodeDate(2023, 12, 31));
    t.FieldByName("Uzavren").SetAsBoolean(true);
    t.Post();
    t.Append();
    t.FieldByName("Uzavren").SetAsBoolean(false);
    t.Post();

    std::string b = ReadBytes(Path("Goods.dbf"));
    // The header and record lengths are read back from the file, so the record offsets below do
    // not depend on the field list.
    const size_t h = U16(b, 8), len = U16(b, 10);
    ASSERT_EQ(b.size(), h + 2 * len + 1);
    EXPECT_EQ(U32(b, 4), 2u);
    // The leading blank is the deletion flag of a live record. Text is left-aligned and
    // blank-padded, numbers are right-aligned, and 2.675 with 2 decimals is stored as 2.68. The
    // date is written as YYYYMMDD and the logical as T. IDFirmy and Nazev were never set, so they
    // are all blanks.
    EXPECT_EQ(b.substr(h, len), std::string(" B1        ") + "   -42" + "        2.68" +
                                    "20231231" + "T" + "      " + std::string(20, ' '));
    // A record where only Uzavren was set has blanks in every other field, the date included, and
    // F for false.
    EXPECT_EQ(b.substr(h + len, len),
              std::string(1 + 10 + 6 + 12 + 8, ' ') + "F" + std::string(6 + 20, ' '));
    // Appending records keeps a single 0x1A byte at the end of the file.
    EXPECT_EQ(b.back(), 0x1A);
}

TEST_F(FileLayoutTest, CreateReplacesAnExistingFileAndItsIndex) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}, {"B", 2, 2}});
    t.AddIndex("Kod", "Kod");
    t.Close();
    ASSERT_TRUE(std::filesystem::exists(Path("Goods.mdx")));

    // The table is closed, so CreateTable below runs on the new one-field definition and replaces
    // both the table file and its index file.
    t.FieldDefs().Clear();
    t.FieldDefs().Add("Other", TFieldType::ftString, 4);
    t.CreateTable();
    t.Open();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.FieldCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("Goods.mdx")));
    // 66 bytes: header, one descriptor, terminator and EOF, with no records left over.
    EXPECT_EQ(ReadBytes(Path("Goods.dbf")).size(), 32u + 32 + 1 + 1);
}

TEST_F(FileLayoutTest, FieldsReadBackWithTheirKinds) {
    dbf::TDbf t;
    t.SetTableName(Path("Kinds"));
    // Field names are looked up without regard to case (TXT, small), while FieldName gives back
    // the case the field was defined with.
    t.FieldDefs().Add("Txt", TFieldType::ftString, 60);
    t.FieldDefs().Add("Small", TFieldType::ftInteger, 9);
    // A width-10 integer comes back as ftLargeint and a width-9 one as ftInteger; a float with 0
    // decimals comes back as ftInteger.
    t.FieldDefs().Add("Big", TFieldType::ftInteger, 10);
    t.FieldDefs().Add("Whole", TFieldType::ftFloat, 6, 0);
    t.FieldDefs().Add("Money", TFieldType::ftFloat, 16, 10);
    t.FieldDefs().Add("Day", TFieldType::ftDate);
    t.FieldDefs().Add("Flag", TFieldType::ftBoolean);
    t.CreateTable();
    t.Open();
    struct Expect {
        const char* name;
        TFieldType type;
        int size, precision;
    } cases[] = {{"TXT", TFieldType::ftString, 60, 0},   {"small", TFieldType::ftInteger, 9, 0},
                 {"Big", TFieldType::ftLargeint, 10, 0}, {"Whole", TFieldType::ftInteger, 6, 0},
                 {"Money", TFieldType::ftFloat, 16, 10}, {"Day", TFieldType::ftDate, 8, 0},
                 {"Flag", TFieldType::ftBoolean, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbf::TField& f = t.FieldByName(c.name);
        EXPECT_EQ(f.DataType(), c.type);
        EXPECT_EQ(f.Size(), c.size);
        EXPECT_EQ(f.Precision(), c.precision);
    }
    EXPECT_EQ(t.Fields(0).FieldName(), "Txt");
    // FindField gives nullptr for an unknown name, while FieldByName throws EDbfError.
    EXPECT_EQ(t.FindField("missing"), nullptr);
    EXPECT_THROW(t.FieldByName("missing"), dbf::EDbfError);
}

TEST_F(FileLayoutTest, DefinitionsDBaseCannotHoldAreRefused) {
    struct Case {
        const char* why;
        const char* name;
        TFieldType type;
        int size, precision;
    } cases[] = {{"name too long", "ElevenChars", TFieldType::ftString, 5, 0},
                 {"empty name", "", TFieldType::ftString, 5, 0},
                 {"text too wide", "T", TFieldType::ftString, 255, 0},
                 {"zero width", "T", TFieldType::ftString, 0, 0},
                 {"number too wide", "N", TFieldType::ftFloat, 21, 2},
                 {"decimals do not fit", "N", TFieldType::ftFloat, 4, 3}};
    // Each case uses its own TDbf with a single bad field, so the throw comes from that field
    // alone. The refused values are an 11-character name, an empty name, text of width 255 or 0, a
    // number of width 21, and 3 decimals in a width of 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        dbf::TDbf t;
        t.SetTableName(Path("Bad"));
        t.FieldDefs().Add(c.name, c.type, c.size, c.precision);
        EXPECT_THROW(t.CreateTable(), dbf::EDbfError);
    }
    dbf::TDbf twice;
    twice.SetTableName(Path("Twice"));
    twice.FieldDefs().Add("Kod", TFieldType::ftString, 5);
    // Two names that differ only in case count as duplicates.
    twice.FieldDefs().Add("KOD", TFieldType::ftString, 5);
    EXPECT_THROW(twice.CreateTable(), dbf::EDbfError);
}

TEST_F(FileLayoutTest, ProductionIndexFlagIsSetByAddIndex) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    // The production-index flag at byte 28 is zero until a tag is added to the open table.
    // AddIndex then writes it to the table file at once, before any close.
    EXPECT_EQ(ReadBytes(Path("Goods.dbf"))[28], 0);
    t.AddIndex("Kod", "Kod", {dbf::TIndexOption::ixCaseInsensitive});
    EXPECT_EQ(ReadBytes(Path("Goods.dbf"))[28], 1);
    EXPECT_TRUE(std::filesystem::exists(Path("Goods.mdx")));
}

}  // namespace
}  // namespace dbftest
