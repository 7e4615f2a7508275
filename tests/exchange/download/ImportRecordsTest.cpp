// What the import makes of the note's records: which are stored, the fields it sets itself,
// the sign of credit notes and the rounding taken off the first zero-rate VAT line.
#include "tests/exchange/download/ImportFixture.h"

namespace {

using namespace download_test;

class ImportRecords : public ImportFixture {};

std::string VatLine(const std::string& attribute, const std::string& rate, const std::string& base,
                    const std::string& tax) {
    return "<Radek c=\"" + attribute + "\"><Procento>" + rate + "</Procento><Zaklad>" + base +
           "</Zaklad><Dan>" + tax + "</Dan></Radek>";
}

TEST_F(ImportRecords, CreditNotesAndRoundingSetTheAmounts) {
    const std::string vat21_0_0 = "<TABDPH a=\"1\">" + VatLine("1", "21", "100", "21") +
                                  VatLine("2", "0", "50", "0") + VatLine("x", "0", "20", "0") +
                                  "</TABDPH>";
    const std::string documents =
        // A credit note with the server's rounding 0.30.
        "<Doklad>" + V("DatZadano", "15/03/2026") + V("CisloDokl", "101") + V("Prijem", "1") +
        V("Sklad", "10") + V("TypDokladu", "2") + V("ZaokrOld", "0.30") +
        V("JeDobropis", "TRUE") + vat21_0_0 + V("Celkem", "191.30") + V("Zaplaceno", "10") +
        V("Sleva", "5") + V("Bonus", "2") + "</Doklad>" +
        // The next document keeps its own signs; no rounding, no line changes.
        "<Doklad>" + V("DatZadano", "16/03/2026") + V("CisloDokl", "102") +
        "<tabdph a=\"1\">" + VatLine("1", "0", "80", "0") + "</tabdph>" + V("Celkem", "80") +
        V("Zaplaceno", "3") + V("Sleva", "1") + "</Doklad>" +
        // JeDobropis after the VAT list: amounts negative, VAT lines not; no date: year 1899.
        "<Doklad>" + V("CisloDokl", "103") + "<TabDph a=\"1\">" + VatLine("1", "21", "10", "2.1") +
        "</TabDph>" + V("jedobropis", "true") + V("Celkem", "12.10") + "</Doklad>";
    Import(Note(Veskodky(documents)));

    EXPECT_EQ(Rows(DataModule1->DBDoklad, {"Poradi", "CisloDokl", "Rok", "Celkem", "Zaplaceno",
                                           "ZaplSklad", "Sleva", "Bonus", "ZaokrOld", "ZaokrNew"}),
              (std::vector<std::string>{"0|101|2026|-191|-10|-10|-5|-2|0.3|0.3",
                                        "1|102|2026|80|3|3|1|0||",
                                        "2|103|1899|-12.1|0|0|0|0||"}));
    EXPECT_EQ(Rows(DataModule1->DBDoklDPH,
                   {"Poradi", "Rok", "CisloDokl", "Prijem", "Sklad", "TypDokladu", "Procento",
                    "Zaklad", "Dan"}),
              (std::vector<std::string>{"1|2026|101|1|10|2|21|-100|-21",
                                        "2|2026|101|1|10|2|0|-49.7|0",
                                        "0|2026|101|1|10|2|0|-20|0",
                                        "1|2026|102|0|0|0|0|80|0",
                                        "1|1899|103|0|0|0|21|10|2.1"}));
}

TEST_F(ImportRecords, OnlyValueElementsMakeRecords) {
    const std::string note = Note(
        "<Adresy>"
        // ID after the account: its lines carry AdresaID 0; the last line ends without a
        // value and is not stored.
        "<Adresa><ObaloveKonto>"
        "<Radek>" + V("Kod", "B1") + V("Zustatek", "4") + "</Radek>"
        "<Radek>" + V("Kod", "K2") + "<Poznamka>bez</Poznamka></Radek>"
        "<Radek/>"
        "<Radek>" + V("Kod", "K3") + V("MJ", "kg") + "</Radek>"
        "</ObaloveKonto>" + V("ID", "5") + V("Jmeno", "Pět") + "<Poznamka>bez</Poznamka></Adresa>"
        // An account element with an attribute is a value, and its lines are not read.
        "<Adresa>" + V("ID", "6") + "<OBALOVEKONTO a=\"1\"><Radek>" + V("Kod", "X") +
        "</Radek></OBALOVEKONTO></Adresa>"
        // No value at all: not an address.
        "<Adresa><ID>7</ID></Adresa>"
        "</Adresy>"
        // Section names are case-sensitive.
        "<adresy><Adresa>" + V("ID", "99") + "</Adresa></adresy>" +
        Veskodky("<Doklad><CisloDokl>1</CisloDokl></Doklad>"
                 "<Doklad>" + V("CisloDokl", "2") + "<Poznamka>bez</Poznamka></Doklad>"
                 "<Doklad>" + V("CisloDokl", "3") + "<TABDPH><Radek c=\"1\"><Zaklad>5</Zaklad>"
                 "</Radek></TABDPH></Doklad>") +
        "<VratneObaly>"
        "<Obal>" + V("Kod", "B1") + V("Poradi", "3") + "</Obal>"
        "<Obal>" + V("Kod", "B2") + "<Poznamka>bez</Poznamka></Obal>"
        "<Obal>" + V("Kod", "B3") + V("MJ", "l") + "</Obal>"
        "</VratneObaly>");
    Import(note);

    EXPECT_EQ(Rows(DataModule1->DBAdresy, {"ID", "Jmeno"}),
              (std::vector<std::string>{"5|Pět", "6|"}));
    EXPECT_EQ(Rows(DataModule1->DBObalKonto, {"AdresaID", "Poradi", "Kod", "Zustatek", "MJ"}),
              (std::vector<std::string>{"0|0|B1|4|ks", "0|3|K3||kg"}));
    // A document without attributes is not one; one ending without a value is; a VAT list
    // without attributes is not read.
    EXPECT_EQ(Rows(DataModule1->DBDoklad, {"Poradi", "CisloDokl"}),
              (std::vector<std::string>{"1|2", "2|3"}));
    EXPECT_TRUE(Rows(DataModule1->DBDoklDPH, {"Zaklad"}).empty());
    EXPECT_EQ(Rows(DataModule1->DBObaly, {"Kod", "Poradi", "MJ"}),
              (std::vector<std::string>{"B1|3|ks", "B3||l"}));
    EXPECT_EQ(Rows(DataModule1->DBVeskodka, {"Cislo"}), (std::vector<std::string>{"77"}));
    EXPECT_FALSE(DataModule1->DBVeskodka.FieldByName("Odeslano").AsBoolean());
}

TEST_F(ImportRecords, MissingSectionsAddNothing) {
    Import(Note("<Veskodky><Veskodka><DokladyVeskodky/></Veskodka></Veskodky>"));
    for (dbf::TDbf* table :
         {&DataModule1->DBVeskodka, &DataModule1->DBObalKonto, &DataModule1->DBAdresy,
          &DataModule1->DBDoklad, &DataModule1->DBDoklDPH, &DataModule1->DBObaly,
          &DataModule1->DBVraceneObaly})
        EXPECT_EQ(table->RecordCount(), 0) << table->TableName();
}

// Text beside the elements takes a position among a list's children and makes no value, whether
// the parser keeps leading text as an element's value (a note without character references) or
// as a node of its own (a note with them).
TEST_F(ImportRecords, TextBesideElementsCountsTheSameWithAndWithoutCharacterReferences) {
    struct Case {
        const char* name;
        const char* letterA;  // the same text, literal or referenced
    };
    const Case cases[] = {{"literal", "A"}, {"referenced", "&#65;"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = c.letterA;
        Import(Note(
            "<Adresy>"
            "<Adresa>uvod" + V("ID", "5") + V("Jmeno", a + " z") +
            "<OBALOVEKONTO>text<Radek>vpredu" + V("Kod", "B1") + "</Radek><Radek>jen text</Radek>"
            "<Radek>" + V("Kod", "B2") + "za</Radek></OBALOVEKONTO></Adresa>"
            "<Adresa>jen text</Adresa>"
            "</Adresy>" +
            Veskodky("uvod<Doklad>a" + V("CisloDokl", "1") + "<TABDPH t=\"1\">x<Radek c=\"2\">y"
                     "<Zaklad>5</Zaklad><Popis>" + a + "</Popis></Radek></TABDPH></Doklad>"
                     "<Doklad>jen</Doklad><Doklad>" + V("CisloDokl", "3") + "</Doklad>") +
            "<VratneObaly>t<Obal>u" + V("Kod", "B1") + "</Obal><Obal>jen</Obal></VratneObaly>"));

        EXPECT_EQ(Rows(DataModule1->DBAdresy, {"ID", "Jmeno"}),
                  (std::vector<std::string>{"5|A z"}));
        EXPECT_EQ(Rows(DataModule1->DBObalKonto, {"AdresaID", "Poradi", "Kod"}),
                  (std::vector<std::string>{"5|1|B1"}));
        EXPECT_EQ(Rows(DataModule1->DBDoklad, {"Poradi", "CisloDokl"}),
                  (std::vector<std::string>{"1|1", "3|3"}));
        EXPECT_EQ(Rows(DataModule1->DBDoklDPH, {"Poradi", "CisloDokl", "Zaklad", "Popis"}),
                  (std::vector<std::string>{"2|1|5|A"}));
        EXPECT_EQ(Rows(DataModule1->DBObaly, {"Kod", "MJ"}), (std::vector<std::string>{"B1|ks"}));
    }
}

}  // namespace
