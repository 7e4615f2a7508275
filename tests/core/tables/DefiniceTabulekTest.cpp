// The seven table files as VytvorSoubory creates them: fields, types, widths and decimals in
// creation order, version byte 0x03, language byte 0, and text fields that count bytes.
#include <map>

#include "TablesFixture.h"
#include "core/tables/DefiniceTabulek.h"
#include "platform/sysutils/SysUtils.h"

namespace {

using namespace tablestest;

// "name type width decimals" of every field, in creation order.
const std::map<std::string, std::vector<std::string>> kPole = {
    {"DBVeskodka.dbf",
     {"Cislo N 9 0", "Datum D 8 0", "Ridic C 30 0", "Poznamka1 C 100 0", "Vystavil C 30 0",
      "PHMtyp C 10 0", "Odeslano L 1 0"}},
    {"DBObalKonto.dbf",
     {"AdresaID N 6 0", "Poradi N 6 0", "Kod C 10 0", "Nazev C 100 0", "ProcDPH N 12 2",
      "IDDPH N 6 0", "PopisDPH C 30 0", "Cena N 12 2", "CenaKAR N 12 2", "Zustatek N 12 2",
      "Vraceno N 12 2", "MJ C 3 0"}},
    {"DBAdresy.dbf", {"ID N 6 0",        "Prijem N 2 0",     "ICO C 10 0",    "DIC C 14 0",
                      "Jmeno C 60 0",    "Jmeno2 C 60 0",    "Ulice C 60 0",  "Mesto C 60 0",
                      "Dealer C 60 0",   "DealerJm C 120 0", "PSC C 6 0",     "Telefon C 15 0",
                      "Telefon2 C 15 0", "Telefon3 C 15 0",  "KJmeno C 60 0", "KJmeno2 C 60 0",
                      "KUlice C 60 0",   "KMesto C 60 0",    "KPSC C 6 0",    "TypPlatice C 20 0",
                      "Uhrada C 20 0",   "Pozn1 C 160 0",    "Pozn2 C 160 0", "Pozn3 C 160 0",
                      "DatPoslPoh D 8 0"}},
    {"DBDoklad.dbf",
     {"Poradi N 6 0",     "IDAdresy N 6 0",    "Rok N 4 0",         "CisloDokl N 10 0",
      "Prijem N 2 0",     "Sklad N 5 0",       "TypDokladu N 3 0",  "IDFirmy N 6 0",
      "JeDobropis L 1 0", "Celkem N 12 2",     "OdberMisto C 60 0", "Splatnost N 5 0",
      "Zaplaceno N 12 2", "ZaplSklad N 12 2",  "Uzavren L 1 0",     "DoplnObal L 1 0",
      "ZaObaly N 12 2",   "Mena C 3 0",        "Uhrada C 10 0",     "RozvTrasa C 10 0",
      "TypJizdy C 10 0",  "PoradiNaTr N 5 0",  "Vaha N 10 2",       "UcetMesic N 2 0",
      "ICO C 10 0",       "DIC C 14 0",        "Jmeno C 60 0",      "Jmeno2 C 60 0",
      "Ulice C 60 0",     "Mesto C 60 0",      "PSC C 6 0",         "VarSymb C 10 0",
      "Vystavil C 60 0",  "Zakazka C 20 0",    "CisloDL C 10 0",    "DatumObj D 8 0",
      "Tisky N 5 0",      "Stredisko N 5 0",   "Podnik C 30 0",     "DatPrijato D 8 0",
      "DatZadano D 8 0",  "Kurs N 12 6",       "PocetPalet N 10 3", "KontoS C 20 0",
      "Poznamka C 160 0", "Poznamka2 C 160 0", "DatumZdani D 8 0",  "Priznaky N 10 0",
      "PoslZmena N 12 0", "Sleva N 12 2",      "ExtID C 10 0",      "IndivCena C 10 0",
      "Bonus N 12 2",     "Priznaky2 N 10 0",  "CenPasmo N 3 0",    "StavExped C 30 0",
      "CisloObj C 10 0",  "DatOdeslan D 8 0",  "DatZaplace D 8 0",  "Expedoval C 30 0",
      "DatTisku N 16 10", "ZaokrOld N 8 2",    "ZaokrNew N 8 2"}},
    {"DBDoklDPH.dbf",
     {"Poradi N 6 0", "Rok N 4 0", "CisloDokl N 10 0", "Prijem N 2 0", "Sklad N 5 0",
      "TypDokladu N 3 0", "Popis C 60 0", "Procento N 12 2", "Zaklad N 12 2", "Dan N 12 2"}},
    {"DBObaly.dbf",
     {"Kod C 10 0", "Poradi N 6 0", "Nazev C 60 0", "ProcDPH N 12 2", "IDDPH N 6 0",
      "PopisDPH C 60 0", "Cena N 12 2", "UrcenaCena L 1 0", "MJ C 3 0", "IDFirmy N 6 0"}},
    {"DBVraceneObaly.dbf",
     {"Poradi N 6 0", "AdresaID N 6 0", "Rok N 4 0", "CisloDokl N 10 0", "Prijem N 2 0",
      "Sklad N 5 0", "TypDokladu N 3 0", "IDFirmy N 6 0", "Kod C 10 0", "Nazev C 60 0",
      "CenaKAR N 12 2", "ProcDPH N 12 2", "IDDPH N 6 0", "PopisDPH C 60 0", "Vraceno N 12 2",
      "MJ C 3 0"}},
};

// The field descriptors of a dBase file: "name type width decimals" each.
std::vector<std::string> PoleSouboru(const std::string& bytes) {
    std::vector<std::string> pole;
    // Bytes 8 and 9 hold the header length, low byte first: 0x41, 0x03 gives 0x0341 = 833.
    const size_t delkaHlavicky =
        static_cast<unsigned char>(bytes.at(8)) | (static_cast<unsigned char>(bytes.at(9)) << 8);
    // Field descriptors are 32 bytes each and follow the 32-byte file header. The loop stops at
    // the 0x0D terminator or at the end of the header.
    for (size_t at = 32; at + 32 <= delkaHlavicky && bytes.at(at) != '\x0D'; at += 32) {
        std::string jmeno = bytes.substr(at, 11);
        // The name takes 11 zero-padded bytes; it is cut at the first NUL, or all 11 are kept when
        // none appears.
        jmeno.resize(jmeno.find('\0') == std::string::npos ? 11 : jmeno.find('\0'));
        // Byte 11 is the type letter, byte 16 the width and byte 17 the decimals, giving e.g.
        // "Cislo N 9 0".
        pole.push_back(jmeno + " " + bytes[at + 11] + " " +
                       std::to_string(static_cast<unsigned char>(bytes[at + 16])) + " " +
                       std::to_string(static_cast<unsigned char>(bytes[at + 17])));
    }
    return pole;
}

class DefiniceTabulek : public TablesTest {};

TEST_F(DefiniceTabulek, EveryFileHasItsFieldsInOrderWithTypesWidthsAndDecimals) {
    dm_->VytvorSoubory(true);
    NewLogLines();
    for (const char* soubor : kSoubory) {
        SCOPED_TRACE(soubor);
        const std::string bytes = ReadFile(soubor);
        ASSERT_GE(bytes.size(), 32u);
        // Byte 0 is the version byte and byte 29 the language byte.
        EXPECT_EQ(bytes[0], '\x03');
        EXPECT_EQ(bytes[29], '\0');
        const auto pole = PoleSouboru(bytes);
        const auto& ocekavana = kPole.at(soubor);
        ASSERT_EQ(pole.size(), ocekavana.size());
        // SameText lets stored names differ from the table only in letter case.
        for (size_t i = 0; i < pole.size(); ++i)
            EXPECT_TRUE(sysutils::SameText(pole[i], ocekavana[i]))
                << "field " << i + 1 << ": " << pole[i] << " instead of " << ocekavana[i];
    }
}

TEST_F(DefiniceTabulek, AFreshFileIsEmptyAndPassesTheCheck) {
    dm_->VytvorSoubory(true);
    NewLogLines();
    // A fresh file gives exactly one log line confirming header and size, and leaves the table
    // open with 0 records.
    dm_->KontrolaSouboru(dm_->DBAdresy);
    EXPECT_EQ(NewLogLines(),
              std::vector<std::string>{"Hlavicka souboru " + PathOf("DBAdresy.dbf") +
                                       " a jeho velikost souhlasi. Soubor je OK. Obsahuje 0 "
                                       "zaznamu."});
    EXPECT_TRUE(dm_->DBAdresy.Active());
    EXPECT_EQ(dm_->DBAdresy.RecordCount(), 0);
}

TEST_F(DefiniceTabulek, CreatingAgainReplacesTheFileAndItsRows) {
    dm_->VytvorSoubory(true);
    dm_->DBAdresy.Append();
    dm_->DBAdresy.FieldByName("ID").SetAsInteger(7);
    dm_->DBAdresy.Post();
    dm_->DBAdresy.Close();
    // Only DBAdresy is recreated, while closed, over a file that holds one row; reopening shows 0
    // records and the language byte still 0.
    dm_->VytvorTabulku(PathOf("DBAdresy.dbf"), StrukturaDBAdresy());
    dm_->DBAdresy.Open();
    EXPECT_EQ(dm_->DBAdresy.RecordCount(), 0);
    EXPECT_EQ(ReadFile("DBAdresy.dbf")[29], '\0');
}

// A 60-byte text field keeps 60 bytes of UTF-8: 30 letters of two bytes each.
TEST_F(DefiniceTabulek, ASixtyByteFieldHoldsFewerThanSixtyCzechLetters) {
    dm_->VytvorSoubory(true);
    std::string text;
    // 35 letters of 2 bytes make 70 bytes, cut to 60, i.e. 30 whole letters, since a cut at an
    // even byte never splits one.
    for (int i = 0; i < 35; ++i) text += "ř";
    dm_->DBAdresy.Append();
    dm_->DBAdresy.FieldByName("Jmeno").SetAsString(text);
    dm_->DBAdresy.FieldByName("Mesto").SetAsString("Žďár nad Sázavou");
    dm_->DBAdresy.Post();
    dm_->DBAdresy.Close();
    dm_->DBAdresy.Open();
    // Field names are looked up regardless of case, as "JMENO" and "mesto" show.
    const std::string jmeno = dm_->DBAdresy.FieldByName("JMENO").AsString();
    EXPECT_EQ(jmeno.size(), 60u);
    EXPECT_EQ(sysutils::Utf8Length(jmeno), 30u);
    EXPECT_EQ(jmeno, text.substr(0, 60));
    EXPECT_EQ(dm_->DBAdresy.FieldByName("mesto").AsString(), "Žďár nad Sázavou");
}

// A program directory whose files the system cannot even look up is reported in Czech.
TEST_F(DefiniceTabulek, AFileThatCannotBeLookedUpIsReportedInCzech) {
    // A 300-character directory name is too long for the system, so opening the first file,
    // DBVeskodka.dbf, fails.
    const std::string adresar = dir_.string() + "/" + std::string(300, 'x') + "/";
    dm_->AdresarProgramu = adresar;
    try {
        dm_->VytvorSoubory(false);
        // Reached only when VytvorSoubory throws nothing.
        ADD_FAILURE() << "no error";
    } catch (const sysutils::Exception& e) {
        EXPECT_EQ(e.Message(), "Soubor " + adresar + "DBVeskodka.dbf nelze otevřít: " +
                                   "Příliš dlouhé jméno souboru");
    }
}

}  // namespace
