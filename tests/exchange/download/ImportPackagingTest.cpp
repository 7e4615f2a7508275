// The returned-packaging rows the import derives from the customers' packaging accounts.
#include "tests/exchange/download/ImportFixture.h"

namespace {

using namespace download_test;

class ImportPackaging : public ImportFixture {};

// Every line has the same VAT and unit, so the expected rows differ only in code, name, price and
// document.
std::string Line(const std::string& code, const std::string& name, const std::string& price) {
    return "<Radek>" + V("Kod", code) + V("Nazev", name) + V("CenaKAR", price) +
           V("ProcDPH", "21") + V("IDDPH", "2") + V("PopisDPH", "Základní") + V("MJ", "ks") +
           "</Radek>";
}

// Unlike the byte test's helper, IDFirmy is always present here.
std::string Type(const std::string& code, const std::string& order, const std::string& company) {
    return "<Obal>" + V("Kod", code) + V("Poradi", order) + V("IDFirmy", company) + "</Obal>";
}

// The address element is passed whole, so a document can omit IDAdresy or give it as 0.
std::string Document(const std::string& number, const std::string& address,
                     const std::string& company) {
    return "<Doklad>" + V("DatZadano", "15/03/2026") + V("CisloDokl", number) +
           V("Prijem", "1") + V("Sklad", "10") + V("TypDokladu", "1") + address +
           V("IDFirmy", company) + "</Doklad>";
}

// Document 101 (company 1) skips B1 of company 2 and takes Poradi 1 from B1 of company 0 with the
// first B1 line. It takes K2 of company 1 and X"Q of company -1. Z9 has no type and gets no row.
// Document 102 (company 2) takes B1 Poradi 5 and loses K2. Document 105 matches the AdresaID-0
// line "Nula".
TEST_F(ImportPackaging, EachDocumentGetsOneRowPerCodeOfItsCustomersAccount) {
    const std::string note = Note(
        "<Adresy>"
        "<Adresa>" + V("ID", "1") + "<OBALOVEKONTO>" + Line("B1", "Přepravka první", "30") +
        Line("B1", "Přepravka druhá", "99") + Line("K2", "Sud", "1500") +
        Line("X&quot;Q", "Uvozovka", "5") + Line("Z9", "Bez typu", "1") +
        "</OBALOVEKONTO></Adresa>"
        // Its account comes before its ID: the lines carry AdresaID 0.
        "<Adresa><OBALOVEKONTO>" + Line("B1", "Nula", "7") + "</OBALOVEKONTO>" + V("ID", "2") +
        "</Adresa>"
        "<Adresa>" + V("ID", "3") + "</Adresa>"
        "</Adresy>" +
        Veskodky(Document("101", V("IDAdresy", "1"), "1") +
                 Document("102", V("IDAdresy", "1"), "2") +
                 Document("103", "", "1") +  // no customer
                 Document("104", V("IDAdresy", "3"), "1") +  // a customer without account
                 Document("105", V("IDAdresy", "0"), "1")) +
        "<VratneObaly>" + Type("B1", "5", "2") + Type("B1", "1", "0") + Type("K2", "2", "1") +
        Type("X&quot;Q", "3", "-1") + "</VratneObaly>");
    Import(note);

    // Rows are in file order, document by document, each in account-line order.
    EXPECT_EQ(Rows(DataModule1->DBVraceneObaly,
                   {"Poradi", "AdresaID", "Rok", "CisloDokl", "Prijem", "Sklad", "TypDokladu",
                    "IDFirmy", "Kod", "Nazev", "CenaKAR", "ProcDPH", "IDDPH", "PopisDPH",
                    "Vraceno", "MJ"}),
              (std::vector<std::string>{
                  "1|1|2026|101|1|10|1|1|B1|Přepravka první|30|21|2|Základní|0|ks",
                  "2|1|2026|101|1|10|1|1|K2|Sud|1500|21|2|Základní|0|ks",
                  "3|1|2026|101|1|10|1|1|X\"Q|Uvozovka|5|21|2|Základní|0|ks",
                  "5|1|2026|102|1|10|1|2|B1|Přepravka první|30|21|2|Základní|0|ks",
                  "3|1|2026|102|1|10|1|2|X\"Q|Uvozovka|5|21|2|Základní|0|ks",
                  "1|0|2026|105|1|10|1|1|B1|Nula|7|21|2|Základní|0|ks",
              }));

    // The account table and the packaging types are left unfiltered.
    EXPECT_FALSE(DataModule1->DBObalKonto.Filtered());
    // Five lines of address 1 plus the one AdresaID-0 line. All were stored even though some never
    // became rows.
    EXPECT_EQ(DataModule1->DBObalKonto.RecordCount(), 6);
    // All four types are stored, including the duplicate B1.
    EXPECT_EQ(DataModule1->DBObaly.RecordCount(), 4);
}

}  // namespace
