// The import's conversion of a value element's text by the kind of its field.
#include "tests/exchange/download/ImportFixture.h"

namespace {

using namespace download_test;

struct Case {
    std::string field;
    std::string element;  // the whole value element as the note carries it
    std::string stored;   // the field's text afterwards ("" for an empty field)
};

const std::vector<Case> kCases = {
    // Whole numbers below width 10: blanks removed, TRUE/FALSE, anything else 0.
    {"Splatnost", V("Splatnost", "1 234"), "1234"},
    {"Splatnost", V("splatnost", "TRUE"), "1"},
    {"Splatnost", V("SPLATNOST", "false"), "0"},
    {"Splatnost", V("Splatnost", "12.5"), "0"},
    {"Splatnost", V("Splatnost", "dvanáct"), "0"},
    {"Splatnost", "<Splatnost t=\"1\"></Splatnost>", ""},         // no child node: unset
    {"Splatnost", "<Splatnost t=\"1\"><x/></Splatnost>", "0"},    // an element child: ""
    {"IDFirmy", V("IDFirmy", "-7"), "-7"},
    // 64-bit whole numbers: the text as it stands.
    {"PoslZmena", V("PoslZmena", "202612150800"), "202612150800"},
    // Decimals: blanks removed, "." accepted, 0 for no number.
    {"Vaha", V("Vaha", "1 234.50"), "1234.5"},
    {"Vaha", V("Vaha", "abc"), "0"},
    {"Vaha", V("Vaha", "1e999"), "0"},
    {"Kurs", V("Kurs", "0.123456"), "0.123456"},
    // Dates: "00" anywhere leaves the field empty; no date gives 30/12/1899.
    {"DatumObj", V("DatumObj", "15/03/2014"), "15/03/14"},
    {"DatumObj", V("DatumObj", " 15 / 03 / 2014"), "15/03/14"},
    {"DatumObj", V("DatumObj", "01/01/2005"), ""},
    {"DatumObj", V("DatumObj", "10/10/2000"), ""},
    {"DatumObj", V("DatumObj", "00/00/0000"), ""},
    {"DatumObj", V("DatumObj", "31/02/2026"), "30/12/99"},
    // Booleans: exactly TRUE in any case.
    {"Uzavren", V("Uzavren", "true"), "True"},
    {"Uzavren", V("Uzavren", "TRUE "), "False"},
    {"Uzavren", V("Uzavren", "yes"), "False"},
    // Text: the whole characters that fit the width in bytes.
    {"ICO", V("ICO", "123456789Č"), "123456789"},
    {"ICO", V("ICO", "12345678Č"), "12345678Č"},
    {"ICO", V("ICO", "1234567ČŘ"), "1234567Č"},
    {"ICO", V("ICO", "12345678€"), "12345678"},
    {"ICO", V("ICO", "1234567😀"), "1234567"},
    {"Jmeno", V("Jmeno", "a&amp;b &lt;c&gt; &quot;d&quot; &#268;"), "a&b <c> \"d\" Č"},
    {"Jmeno", V("Jmeno", "abc<b/>def"), "abc"},
    {"Jmeno", V("Jmeno", "<![CDATA[<tag> & text]]>"), "<tag> & text"},
    {"Poznamka", V("Poznamka", "první\nřádek\rtřetí"), "první\r\nřádek\r\ntřetí"},
    {"Poznamka", V("Neznamy", "x") + V("Poznamka", "   ") , ""},  // white space only: no node
};

class ImportConversion : public ImportFixture {};

TEST_F(ImportConversion, EachFieldKindConvertsItsText) {
    std::string documents;
    for (size_t i = 0; i < kCases.size(); ++i)
        documents += "<Doklad>" + V("CisloDokl", std::to_string(1000 + i)) +
                     kCases[i].element + "</Doklad>\n";
    Import(Note(Veskodky(documents)));

    dbf::TDbf& doklad = DataModule1->DBDoklad;
    ASSERT_EQ(doklad.RecordCount(), static_cast<int>(kCases.size()));
    doklad.SetIndexName("");
    doklad.First();
    for (const Case& c : kCases) {
        EXPECT_EQ(doklad.FieldByName(c.field).AsString(), c.stored) << c.element;
        doklad.Next();
    }
}

TEST_F(ImportConversion, DecimalsReadWithTheDeviceSeparatorToo) {
    sysutils::DecimalSeparatorScope carka(',');
    Import(Note(Veskodky("<Doklad>" + V("Vaha", "12,5") + V("Kurs", "0.25") + "</Doklad>")));
    EXPECT_DOUBLE_EQ(DataModule1->DBDoklad.FieldByName("Vaha").AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(DataModule1->DBDoklad.FieldByName("Kurs").AsFloat(), 0.25);
}

// A received line break in a value is stored as CR LF whether the note holds character
// references or not; a line break that a reference stands for stays as it is.
TEST_F(ImportConversion, ReceivedLineBreaksBecomeCrLfAndReferencedOnesStay) {
    const struct {
        const char* poznamka;
        const char* ulozeno;
    } cases[] = {
        {"a\nb\rc\r\nd\n\ne", "a\r\nb\r\nc\r\nd\r\n\r\ne"},
        {"x&#10;y\nz", "x\ny\r\nz"},
        {"x&#13;&#10;y\r\nz", "x\r\ny\r\nz"},
        {"bez zlomu &amp; odkazu", "bez zlomu & odkazu"},
    };
    for (const auto& c : cases) {
        Import(Note(Veskodky("<Doklad>" + V("CisloDokl", "1") + V("Poznamka", c.poznamka) +
                             "</Doklad>")));
        dbf::TDbf& doklad = DataModule1->DBDoklad;
        ASSERT_EQ(doklad.RecordCount(), 1) << c.poznamka;
        doklad.First();
        EXPECT_EQ(doklad.FieldByName("Poznamka").AsString(), c.ulozeno) << c.poznamka;
    }
}

}  // namespace
