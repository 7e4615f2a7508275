// A note whose texts are longer than every text field: each table keeps whole UTF-8 characters
// within the field's width, and a dBase reader no one here wrote reads every table.
#include <algorithm>

#include "tests/exchange/download/ImportFixture.h"
#include "tests/support/Command.h"

namespace {

using namespace download_test;

const char* const kZnaky[] = {"\xC5\xBE", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};  // ž, €, 😀

// A text past a field of the given width: one or two letters, then characters of 2, 3 or 4
// bytes (chosen by the field's name, so that a code is the same text in every table), such
// that the width falls inside a character.
struct TPrilisDlouhy {
    TPrilisDlouhy(const std::string& pole, int sirka)
        : znak(kZnaky[pole.size() % 3]),
          pismen((sirka - 1) % static_cast<int>(znak.size()) == 0 ? 2 : 1),
          znaku(sirka / static_cast<int>(znak.size()) + 2) {}

    std::string Text() const {
        std::string text(static_cast<size_t>(pismen), 'a');
        for (int i = 0; i < znaku; ++i) text += znak;
        return text;
    }
    // The letter and the whole characters that fit the width.
    std::string Vejde(int sirka) const {
        std::string text(static_cast<size_t>(std::min(pismen, sirka)), 'a');
        const int zbyva = sirka - static_cast<int>(text.size());
        for (int i = 0; i < zbyva / static_cast<int>(znak.size()); ++i) text += znak;
        return text;
    }

    std::string znak;
    int pismen;
    int znaku;
};

// The value elements of a record: the given ones, then every text field of the table with a
// text past its width.
std::string Hodnoty(dbf::TDbf& tabulka, const std::string& dane) {
    std::string prvky = dane;
    for (int i = 0; i < tabulka.FieldCount(); ++i) {
        const dbf::TField& pole = tabulka.Fields(i);
        if (pole.DbfType() == 'C')
            prvky += V(pole.FieldName(), TPrilisDlouhy(pole.FieldName(), pole.Size()).Text());
    }
    return prvky;
}

class ImportWholeCharacters : public ImportFixture {};

TEST_F(ImportWholeCharacters, EveryTextFieldOfEveryTableKeepsWholeCharactersWithinItsWidth) {
    TDataModule1& dm = *DataModule1;
    const std::string note = Note(
        "<Adresy><Adresa>" + Hodnoty(dm.DBAdresy, V("ID", "1")) + "<OBALOVEKONTO><Radek>" +
        Hodnoty(dm.DBObalKonto, V("CenaKAR", "10")) + "</Radek></OBALOVEKONTO></Adresa></Adresy>" +
        "<Veskodky><Veskodka><HlavickaVeskodky>" + Hodnoty(dm.DBVeskodka, V("Cislo", "77")) +
        "</HlavickaVeskodky><DokladyVeskodky><Doklad>" +
        Hodnoty(dm.DBDoklad, V("IDAdresy", "1") + V("IDFirmy", "1") + V("CisloDokl", "5") +
                                 V("DatZadano", "15/03/2014")) +
        "<TABDPH t=\"1\"><Radek p=\"1\">" + Hodnoty(dm.DBDoklDPH, V("Procento", "21")) +
        "</Radek></TABDPH></Doklad></DokladyVeskodky></Veskodka></Veskodky>" +
        "<VratneObaly><Obal>" + Hodnoty(dm.DBObaly, V("IDFirmy", "0")) +
        "</Obal></VratneObaly>");
    Import(note);

    for (dbf::TDbf* tabulka : {&dm.DBVeskodka, &dm.DBObalKonto, &dm.DBAdresy, &dm.DBDoklad,
                               &dm.DBDoklDPH, &dm.DBObaly, &dm.DBVraceneObaly}) {
        SCOPED_TRACE(tabulka->TableName());
        ASSERT_EQ(tabulka->RecordCount(), 1);
        tabulka->First();
        for (int i = 0; i < tabulka->FieldCount(); ++i) {
            const dbf::TField& pole = tabulka->Fields(i);
            if (pole.DbfType() != 'C') continue;
            // The returned-packaging rows take their texts from the packaging account.
            const dbf::TField& zdroj = tabulka == &dm.DBVraceneObaly
                                           ? dm.DBObalKonto.FieldByName(pole.FieldName())
                                           : pole;
            const TPrilisDlouhy text(pole.FieldName(), zdroj.Size());
            EXPECT_EQ(pole.AsString(), text.Vejde(std::min(pole.Size(), zdroj.Size())))
                << pole.FieldName();
        }
    }

    if (!test_support::PythonDbfAvailable())
        GTEST_SKIP() << "/usr/bin/python3 has no dbf module (python3-dbf)";
    for (const char* soubor : {"DBVeskodka", "DBObalKonto", "DBAdresy", "DBDoklad", "DBDoklDPH",
                               "DBObaly", "DBVraceneObaly"}) {
        const test_support::CommandRun cteni =
            test_support::RunCommand("/usr/bin/python3 " VESKODKY_SOURCE_DIR
                                     "/tests/platform/dbf/read_with_python_dbf.py '" +
                                     HomeFile(std::string(soubor) + ".dbf") + "' 2>&1");
        EXPECT_EQ(cteni.exitCode, 0) << soubor << ": " << cteni.output;
        EXPECT_NE(cteni.output.find("\nrecord| |"), std::string::npos) << soubor;
    }
}

}  // namespace
