// Typed access to field values: conversions, blanks, widths and the edit-state rule.
#include <algorithm>

#include "DbfFixture.h"

namespace dbftest {
namespace {

using dbf::TFieldType;

// Each test starts with table Values created and open, in the middle of an Append, so its one
// record is blank and writable until posted or cancelled.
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
        // Cas is a float with ten decimals and is written and read as a date-time, so it keeps a
        // time of day.
        t.FieldDefs().Add("Cas", TFieldType::ftFloat, 16, 10);
        t.CreateTable();
        t.Open();
        t.Append();
    }
    // FieldByName throws EDbfError once the table is closed, so F is only for an open table.
    dbf::TField& F(const char* name) { return t.FieldByName(name); }
    dbf::TDbf t;
};

// Every type's blank reads as null and as an empty string, and the typed getters then give zero or
// false.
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

// Close and Open bring back the posted record as the current one, so each read checks the bytes in
// the file. 987654321012 is beyond 32 bits, so AsInteger refuses it while AsLargeInt gives it. The
// date field drops the 0.75 day, and AsString writes the date in the short form the format
// settings give. Castka is stored with two decimals yet reads "-1234.5".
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

// Txt is cut to its 6 bytes and loses trailing spaces, and Cislo is trimmed of spaces. An empty
// text blanks the field. Castka rounds to two decimals half away from zero, so -0.005 gives -0.01,
// and "t" is taken as true.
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
    // The separator governs both reading and writing, so with ',' the text "3.5" is refused. The
    // value is set back to '.' before the test ends.
    sysutils::DecimalSeparator = ',';
    F("Castka").SetAsString("3,5");
    EXPECT_EQ(F("Castka").AsString(), "3,5");
    EXPECT_DOUBLE_EQ(F("Castka").AsFloat(), 3.5);
    EXPECT_THROW(F("Castka").SetAsString("3.5"), sysutils::EConvertError);
    sysutils::DecimalSeparator = '.';
}

// A bad text throws EConvertError and a value too wide throws EDbfError, and neither touches the
// field's earlier value. N 4 counts the minus sign in its width, so -999 fits and -1000 does not.
// 123456.78 needs 9 bytes against 8. The last value taken is -999, so Cislo reads -999 and Castka
// keeps 1.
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

// SetAsStoredNumberText takes only a number field's exact stored form and then writes the same
// bytes SetAsFloat writes. Text, date and logical fields refuse every text. "1234.5" is refused
// for N 8.2 because its stored form is "1234.50". A refused text leaves the blank bytes as they
// were.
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
        // The raw bytes are copied so that the later comparison sees them as they were before the
        // set.
        const std::string blank(F(c.field).RawValue());
        EXPECT_EQ(F(c.field).SetAsStoredNumberText(c.text), c.taken);
        const std::string stored(F(c.field).RawValue());
        if (!c.taken) {
            EXPECT_EQ(stored, blank);
            continue;
        }
        // Clearing first makes SetAsFloat start from the same blank as the stored text did.
        F(c.field).Clear();
        F(c.field).SetAsFloat(std::stod(c.text));
        EXPECT_EQ(stored, std::string(F(c.field).RawValue()));
    }
}

// The width counts bytes: 80 bytes of two-byte letters are cut to 60, 30 whole letters, and the
// cut never splits one.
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

// A text of 2-, 3- or 4-byte characters after 0 to 4 ASCII letters, cut at every width from
// 1 to 12 bytes: the field keeps the letters and the whole characters that fit, padded.
TEST_F(FieldTest, TextFieldCutsOnlyBetweenCharacters) {
    const struct {
        const char* name;
        std::string character;
    } characters[] = {
        {"z caron", "\xC5\xBE"}, {"euro", "\xE2\x82\xAC"}, {"emoji", "\xF0\x9F\x98\x80"}};
    // A new table per width, because a field's width is fixed when its table is created.
    for (int width = 1; width <= 12; ++width) {
        dbf::TDbf narrow;
        narrow.SetTableName(Path("Narrow" + std::to_string(width)));
        narrow.FieldDefs().Add("Nazev", TFieldType::ftString, width);
        narrow.CreateTable();
        narrow.Open();
        for (const auto& c : characters) {
            for (int letters = 0; letters <= 4; ++letters) {
                std::string text(static_cast<size_t>(letters), 'a');
                for (int i = 0; i < 5; ++i) text += c.character;
                SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(letters) +
                             " letters, width " + std::to_string(width));
                // The expected text is the letters that fit, then as many whole characters as fit
                // the remaining room, at most the five in the text. With width 5, two letters and
                // the 3-byte euro, there is room for one euro. With width 4 none fits, so the
                // field holds "aa" and two spaces.
                std::string expected(static_cast<size_t>(std::min(letters, width)), 'a');
                const int room = width - static_cast<int>(expected.size());
                for (int i = 0; i < std::min(5, room / static_cast<int>(c.character.size())); ++i)
                    expected += c.character;

                narrow.Append();
                narrow.FieldByName("Nazev").SetAsString(text);
                narrow.Post();
                EXPECT_EQ(narrow.FieldByName("Nazev").AsString(), expected);
                // RawValue shows the padding with spaces to the full width, which AsString drops.
                EXPECT_EQ(
                    std::string(narrow.FieldByName("Nazev").RawValue()),
                    expected + std::string(static_cast<size_t>(width) - expected.size(), ' '));
            }
        }
    }
}

// Bytes that make no character are kept as U+FFFD, one for each byte that starts none and for
// each character broken off; a character cut off by the end of the text is dropped.
TEST_F(FieldTest, TextFieldStoresOnlyWellFormedCharacters) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct {
        const char* what;
        std::string text;
        std::string kept;
    } cases[] = {
        {"lead byte cut off after a letter", "abc\xC4", "abc"},
        {"lead byte alone", "\xC4", ""},
        {"two-byte character cut off after another", "a\xC4\x8C\xC5", "a\xC4\x8C"},
        {"three-byte character cut off", "a\xE2\x82", "a"},
        {"four-byte character cut off", "a\xF0\x9F\x98", "a"},
        {"whole characters", "ab\xC4\x8C\xE2\x82\xAC", "ab\xC4\x8C\xE2\x82\xAC"},
        {"character broken off before a letter", "a\xC4" "b", "a" + r + "b"},
        {"three-byte character broken off", "\xE2\x82x", r + "x"},
        {"Latin-2 letter", "Nov\xE1k", "Nov" + r + "k"},
        {"stray continuation bytes", "\x80\xBFx", r + r + "x"},
        {"byte that is never UTF-8", "x\xFFy", "x" + r + "y"},
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong three-byte form", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"highest character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"replacement that fits the width exactly", "abcdefghi\xFF", "abcdefghi" + r},
        {"replacement past the width", "abcdefghij\xFFz", "abcdefghij"},
    };
    dbf::TDbf wide;
    wide.SetTableName(Path("Wide"));
    // The 12-byte width sets the last two cases: nine letters and a 3-byte U+FFFD fill it exactly.
    // Ten letters leave two bytes, too few for the replacement, so it and the "z" after it are
    // dropped.
    wide.FieldDefs().Add("Nazev", TFieldType::ftString, 12);
    wide.CreateTable();
    wide.Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a new record, so the read after Post is of the record just written.
        wide.Append();
        wide.FieldByName("Nazev").SetAsString(c.text);
        wide.Post();
        EXPECT_EQ(wide.FieldByName("Nazev").AsString(), c.kept);
    }
}

// Clear makes the field null, and it stays null once the record is posted.
TEST_F(FieldTest, ClearBlanksTheField) {
    F("Cislo").SetAsInteger(5);
    F("Cislo").Clear();
    EXPECT_TRUE(F("Cislo").IsNull());
    t.Post();
    EXPECT_TRUE(F("Cislo").IsNull());
}

// Cancel ends the insert, and in browse state writing throws. The reference taken while open is
// still usable as an object, but reading through it after Close throws, as does FieldByName.
TEST_F(FieldTest, WritingNeedsEditOrInsertAndReadingAnOpenTable) {
    t.Cancel();
    EXPECT_THROW(F("Txt").SetAsString("x"), dbf::EDbfError);
    dbf::TField& field = F("Txt");
    t.Close();
    EXPECT_THROW(field.AsString(), dbf::EDbfError);
    EXPECT_THROW(t.FieldByName("Txt"), dbf::EDbfError);
}

// Close and Open keep the same TField objects, so both the address and the tag survive reopening.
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
