// Typed access to field values: conversions, blanks, widths and the edit-state rule.
#include "DbfFixture.h"

namespace dbftest {
namespace {

using dbf::TFieldType;

class FieldTest : public DbfTest {
  protected:
    void SetUp() override {
        DbfTest::SetUp();
        t.SetTableName(Path("Values"));
        t.FieldDefs().Add("Txt", TFieldType::ftString, 6);
        t.FieldDefs().Add("Cislo", TFieldType::ftInteger, 4);
        t.FieldDefs().Add("Velke", TFieldType::ftInteger, 12);
        t.FieldDefs().Add("Castka", TFieldType::ftFloat, 8, 2);
        t.FieldDefs().Add("Datum", TFieldType::ftDate);
        t.FieldDefs().Add("Ano", TFieldType::ftBoolean);
        t.FieldDefs().Add("Cas", TFieldType::ftFloat, 16, 10);
        t.CreateTable();
        t.Open();
        t.Append();
    }
    dbf::TField& F(const char* name) { return t.FieldByName(name); }
    dbf::TDbf t;
};

TEST_F(FieldTest, BlankFieldsAreNullAndReadAsEmptyOrZero) {
    for (const char* name : {"Txt", "Cislo", "Velke", "Castka", "Datum", "Ano", "Cas"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(F(name).IsNull());
        EXPECT_EQ(F(name).AsString(), "");
    }
    EXPECT_EQ(F("Cislo").AsInteger(), 0);
    EXPECT_EQ(F("Castka").AsFloat(), 0.0);
    EXPECT_FALSE(F("Ano").AsBoolean());
    EXPECT_EQ(F("Datum").AsDateTime(), 0.0);
}

TEST_F(FieldTest, ValuesRoundTripThroughThePostedRecord) {
    F("Txt").SetAsString("Ab");
    F("Cislo").SetAsInteger(-123);
    F("Velke").SetAsLargeInt(987654321012LL);
    F("Castka").SetAsFloat(-1234.5);
    F("Datum").SetAsDateTime(sysutils::EncodeDate(2024, 2, 29) + 0.75);
    F("Ano").SetAsBoolean(true);
    F("Cas").SetAsDateTime(45678.1234567891);
    t.Post();
    t.Close();
    t.Open();
    EXPECT_EQ(F("Txt").AsString(), "Ab");
    EXPECT_EQ(F("Cislo").AsInteger(), -123);
    EXPECT_EQ(F("Velke").AsLargeInt(), 987654321012LL);
    EXPECT_THROW(F("Velke").AsInteger(), sysutils::EConvertError) << "beyond 32 bits";
    EXPECT_DOUBLE_EQ(F("Castka").AsFloat(), -1234.5);
    EXPECT_EQ(F("Castka").AsString(), "-1234.5");
    EXPECT_EQ(F("Datum").AsDateTime(), sysutils::EncodeDate(2024, 2, 29)) << "a date keeps no time";
    EXPECT_EQ(F("Datum").AsString(), "29/02/24");
    EXPECT_TRUE(F("Ano").AsBoolean());
    EXPECT_EQ(F("Ano").AsString(), "True");
    EXPECT_NEAR(F("Cas").AsDateTime(), 45678.1234567891, 1e-10);
    for (const char* name : {"Txt", "Cislo", "Castka", "Datum", "Ano"})
        EXPECT_FALSE(F(name).IsNull());
}

TEST_F(FieldTest, TextsConvertWithTheFormatSettings) {
    struct Case {
        const char* field;
        const char* in;
        const char* out;
    } cases[] = {
        {"Txt", "abc   ", "abc"},          {"Txt", "toolongtext", "toolon"},
        {"Cislo", " 42 ", "42"},           {"Cislo", "", ""},
        {"Castka", "12.345", "12.35"},     {"Castka", "-0.005", "-0.01"},
        {"Datum", "01/02/03", "01/02/03"}, {"Ano", "t", "True"},
        {"Ano", "False", "False"},         {"Velke", "-99999999999", "-99999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.in + "'");
        F(c.field).SetAsString(c.in);
        EXPECT_EQ(F(c.field).AsString(), c.out);
    }
    sysutils::DecimalSeparator = ',';
    F("Castka").SetAsString("3,5");
    EXPECT_EQ(F("Castka").AsString(), "3,5");
    EXPECT_DOUBLE_EQ(F("Castka").AsFloat(), 3.5);
    EXPECT_THROW(F("Castka").SetAsString("3.5"), sysutils::EConvertError);
    sysutils::DecimalSeparator = '.';
}

TEST_F(FieldTest, BadTextsAndValuesTooWideAreRefusedAndLeaveTheField) {
    F("Cislo").SetAsInteger(7);
    F("Castka").SetAsFloat(1);
    EXPECT_THROW(F("Cislo").SetAsString("12.5"), sysutils::EConvertError);
    EXPECT_THROW(F("Cislo").SetAsString("x"), sysutils::EConvertError);
    EXPECT_THROW(F("Castka").SetAsString("1..2"), sysutils::EConvertError);
    EXPECT_THROW(F("Datum").SetAsString("31/02/24"), sysutils::EConvertError);
    EXPECT_THROW(F("Ano").SetAsString("maybe"), sysutils::EConvertError);
    EXPECT_THROW(F("Cislo").SetAsInteger(10000), dbf::EDbfError) << "N 4 holds -999..9999";
    EXPECT_NO_THROW(F("Cislo").SetAsInteger(-999));
    EXPECT_THROW(F("Cislo").SetAsInteger(-1000), dbf::EDbfError);
    EXPECT_THROW(F("Castka").SetAsFloat(123456.78), dbf::EDbfError) << "N 8.2 holds 99999.99";
    EXPECT_EQ(F("Cislo").AsInteger(), -999);
    EXPECT_EQ(F("Castka").AsFloat(), 1.0);
}

TEST_F(FieldTest, AStoredNumberTextWritesWhatSetAsFloatWritesOrNothing) {
    const struct {
        const char* field;
        const char* text;
        bool taken;
    } cases[] = {
        {"Castka", "-1234.50", true}, {"Castka", "0.00", true},   {"Castka", "1234.5", false},
        {"Castka", "123456.00", false}, {"Cislo", "-123", true},  {"Cislo", "12.5", false},
        {"Velke", "987654321012", true}, {"Txt", "12", false},    {"Datum", "20240229", false},
        {"Ano", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        F(c.field).Clear();
        const std::string blank(F(c.field).RawValue());
        EXPECT_EQ(F(c.field).SetAsStoredNumberText(c.text), c.taken);
        const std::string stored(F(c.field).RawValue());
        if (!c.taken) {
            EXPECT_EQ(stored, blank);
            continue;
        }
        F(c.field).Clear();
        F(c.field).SetAsFloat(std::stod(c.text));
        EXPECT_EQ(stored, std::string(F(c.field).RawValue()));
    }
}

TEST_F(FieldTest, TextFieldKeepsAtMostItsWidthInBytes) {
    dbf::TDbf wide;
    wide.SetTableName(Path("Wide"));
    wide.FieldDefs().Add("Nazev", TFieldType::ftString, 60);
    wide.CreateTable();
    wide.Open();
    wide.Append();
    std::string czech;
    for (int i = 0; i < 40; ++i) czech += "\xC5\xBE";  // 40 x "ž", 80 bytes
    wide.FieldByName("Nazev").SetAsString(czech);
    wide.Post();
    std::string kept = wide.FieldByName("Nazev").AsString();
    EXPECT_EQ(kept.size(), 60u);
    EXPECT_EQ(sysutils::Utf8Length(kept), 30u) << "60 bytes hold 30 Czech letters";
    EXPECT_EQ(kept, czech.substr(0, 60));
}

TEST_F(FieldTest, ClearBlanksTheField) {
    F("Cislo").SetAsInteger(5);
    F("Cislo").Clear();
    EXPECT_TRUE(F("Cislo").IsNull());
    t.Post();
    EXPECT_TRUE(F("Cislo").IsNull());
}

TEST_F(FieldTest, WritingNeedsEditOrInsertAndReadingAnOpenTable) {
    t.Cancel();
    EXPECT_THROW(F("Txt").SetAsString("x"), dbf::EDbfError);
    dbf::TField& field = F("Txt");
    t.Close();
    EXPECT_THROW(field.AsString(), dbf::EDbfError);
    EXPECT_THROW(t.FieldByName("Txt"), dbf::EDbfError);
}

TEST_F(FieldTest, TagIsKeptAcrossReopening) {
    F("Txt").SetTag(77);
    dbf::TField* before = &F("Txt");
    t.Close();
    t.Open();
    EXPECT_EQ(&F("Txt"), before);
    EXPECT_EQ(F("Txt").Tag(), 77);
}

}  // namespace
}  // namespace dbftest
