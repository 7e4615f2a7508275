// A table file changed under the running program while the driver works on the document
// screens: cut short, emptied, cut inside its header, or another note's file copied over it.
// The driver sees the error once, the screens show only the rows the file still holds, a
// posting goes where the file has room for it or nowhere, and what was posted before stays.
#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <initializer_list>
#include <map>

#include "core/tables/DefiniceTabulek.h"
#include "documents/packaging/PackagingRulesInstall.h"
#include "platform/lcl/dbcontrols/DBNavigator.h"
#include "platform/lcl/dbcontrols/DBText.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/documents/menu/DokladyFixture.h"

namespace {

using core_test::ReadFile;
using documents_test::DokladyFixture;
using lcl_test::ExpectedBox;

constexpr unsigned kChyba = lcl::MB_OK | lcl::MB_ICONSTOP;

// Writes the file in place, as a copy over it does: emptied, then written again.
void ZapisNaMisto(const std::string& cesta, const std::string& obsah) {
    const int fd = ::open(cesta.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0) << cesta;
    ASSERT_EQ(::write(fd, obsah.data(), obsah.size()), static_cast<ssize_t>(obsah.size()));
    ::close(fd);
}

uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

class ZmenaSouboru : public DokladyFixture {
  protected:
    // Kod=Vraceno of every returned-packaging row in the file.
    std::vector<std::string> ObalyVSouboru() {
        dbf::TDbf ctenar;
        ctenar.SetTableName(Soubor("DBVraceneObaly"));
        ctenar.Open();
        std::vector<std::string> radky;
        for (ctenar.First(); !ctenar.Eof(); ctenar.Next())
            radky.push_back(ctenar.FieldByName("Kod").AsString() + "=" +
                            ctenar.FieldByName("Vraceno").AsString());
        return radky;
    }

    // Packaging rows of one document, priced 5 each, none returned yet, without an account.
    void PridejObaly(int doklad, int typ, std::initializer_list<const char*> kody) {
        dbf::TDbf& v = DataModule1->DBVraceneObaly;
        DataModule1->VkladaniProgramem = true;
        for (const char* kod : kody) {
            v.Append();
            v.FieldByName("CisloDokl").SetAsInteger(doklad);
            v.FieldByName("Rok").SetAsInteger(2024);
            v.FieldByName("TypDokladu").SetAsInteger(typ);
            v.FieldByName("Sklad").SetAsInteger(1);
            v.FieldByName("Prijem").SetAsInteger(0);
            v.FieldByName("AdresaID").SetAsInteger(-1);
            v.FieldByName("Kod").SetAsString(kod);
            v.FieldByName("Nazev").SetAsString(std::string("Obal ") + kod);
            v.FieldByName("CenaKAR").SetAsFloat(5);
            v.FieldByName("Vraceno").SetAsFloat(0);
            v.Post();
        }
        DataModule1->VkladaniProgramem = false;
    }

    ZmenaSouboru() {
        InstallPackagingRules();
        TDataModule1::PripojUdalostiTabulek(*DataModule1);
        // As after a note's import: the tables read their records from the files.
        for (dbf::TDbf* t :
             {&DataModule1->DBVeskodka, &DataModule1->DBObalKonto, &DataModule1->DBAdresy,
              &DataModule1->DBDoklad, &DataModule1->DBDoklDPH, &DataModule1->DBObaly,
              &DataModule1->DBVraceneObaly}) {
            t->Close();
            t->Open();
        }
    }
    ~ZmenaSouboru() override { TDataModule1::PripojUdalostiTabulek = nullptr; }

    std::string Soubor(const char* tabulka) const {
        return HomeFile(std::string(tabulka) + ".dbf");
    }
    std::string Chyba(const char* tabulka) const {
        return "Soubor " + Soubor(tabulka) + " končí dřív než jeho záznamy.";
    }
    ExpectedBox Hlaseni(const char* tabulka) const {
        return {.Caption = "Veskodky", .Text = Chyba(tabulka), .Flags = kChyba};
    }

    // The file's bytes up to its header and the first records, and half of the next record.
    std::string Zkraceny(const char* tabulka, int zaznamu) const {
        const std::string obsah = ReadFile(Soubor(tabulka));
        return obsah.substr(0,
                            U16(obsah, 8) + size_t{U16(obsah, 10)} * zaznamu + U16(obsah, 10) / 2);
    }

    // The document file of another note with two documents.
    std::string JinaVeskodka() {
        const std::string cesta = HomeFile("jina/DBDoklad.dbf");
        std::filesystem::create_directories(HomeFile("jina"));
        DataModule1->VytvorTabulku(cesta, StrukturaDBDoklad());
        {
            dbf::TDbf jina;
            jina.SetTableName(cesta);
            jina.Open();
            for (int cislo : {901, 902}) {
                test_support::PridejDoklad(
                    jina, test_support::Doplneny(
                              {.CisloDokl = cislo, .Celkem = 70, .OdberMisto = "Jinde"},
                              documents_test::kZakladDokladu));
            }
        }
        return ReadFile(cesta);
    }

    // Lets the events through until the condition holds (or 30 seconds pass).
    static bool Cekej(const std::function<bool()>& podminka) {
        QElapsedTimer hodiny;
        hodiny.start();
        while (!podminka()) {
            if (hodiny.elapsed() > 30000) return false;
            QApplication::processEvents();
            QThread::msleep(5);
        }
        return true;
    }
    // Draws the grid now, as an uncovered screen does, and lets the events through.
    static void Prekresli(lcl::TDBGrid& mrizka) {
        for (int i = 0; i < 3; ++i) {
            mrizka.viewport()->repaint();
            Settle();
        }
    }
    // Waits for every expected box, the grid drawn again and again meanwhile as a screen in
    // use is, then draws and waits more: no other box may come.
    void CekejNaHlaseni(lcl::TDBGrid* mrizka = nullptr) {
        EXPECT_TRUE(Cekej([&] {
            if (mrizka) mrizka->viewport()->repaint();
            return boxes.Pending() == 0;
        })) << boxes.Pending()
            << " boxes did not come";
        if (mrizka) Prekresli(*mrizka);
        Settle();
    }

    // The numbers the document list shows, top to bottom.
    std::vector<std::string> CislaVSeznamu() {
        lcl::TDBGrid& mrizka = *DokladForm->DBGrid1;
        std::vector<std::string> cisla;
        for (int r = 0; r < mrizka.model()->rowCount(); ++r)
            cisla.push_back(mrizka.model()->index(r, 0).data().toString().toStdString());
        return cisla;
    }

    // A field of each document as a fresh reader finds it in the file, by document number.
    std::map<std::string, std::string> VSouboru(const char* pole) {
        dbf::TDbf ctenar;
        ctenar.SetTableName(Soubor("DBDoklad"));
        ctenar.Open();
        std::map<std::string, std::string> hodnoty;
        for (ctenar.First(); !ctenar.Eof(); ctenar.Next())
            hodnoty[ctenar.FieldByName("CisloDokl").AsString()] =
                ctenar.FieldByName(pole).AsString();
        return hodnoty;
    }

    // A payment of the whole amount due, through the cash receipt of the document menu.
    void Zaplat() {
        Klikni(MenuDokladForm->Button3);
        ASSERT_TRUE(PrijemHotForm->isVisible());
        Klikni(PrijemHotForm->Button1);
    }
};

struct Zmena {
    const char* nazev;
    enum { Zkraceni, Nic, VHlavicce, JinaVeskodka } druh;
    std::vector<std::string> zbyle;  // the documents the list shows afterwards
    std::string zaplaceno = {};      // what the last of them has paid after a payment
};

void PrintTo(const Zmena& z, std::ostream* os) {
    *os << z.nazev;
}

class SeznamDokladu : public ZmenaSouboru, public ::testing::WithParamInterface<Zmena> {};

TEST_P(SeznamDokladu, ShowsTheRowsTheFileHoldsAfterOneBoxAndTakesAPaymentOnThem) {
    // A payment confirmed before the change.
    OtevriMenu(501);
    Zaplat();
    Klikni(MenuDokladForm->Button6);
    ASSERT_EQ(VSouboru("Zaplaceno")["501"], "210");
    const std::string obaly = ReadFile(Soubor("DBVraceneObaly"));
    const std::string konta = ReadFile(Soubor("DBObalKonto"));

    lcl::TDBGrid& mrizka = *DokladForm->DBGrid1;
    ASSERT_TRUE(DokladForm->isVisible());
    Prekresli(mrizka);
    ASSERT_EQ(CislaVSeznamu(),
              (std::vector<std::string>{"501", "502", "503", "504", "505", "506"}));
    JdiNa(506);
    Settle();

    const std::string soubor = Soubor("DBDoklad");
    switch (GetParam().druh) {
        case Zmena::Zkraceni:
            ZapisNaMisto(soubor, Zkraceny("DBDoklad", 3));
            break;
        case Zmena::Nic:
            ZapisNaMisto(soubor, "");
            break;
        case Zmena::VHlavicce:
            ZapisNaMisto(soubor, ReadFile(soubor).substr(0, 600));
            break;
        case Zmena::JinaVeskodka:
            ZapisNaMisto(soubor, JinaVeskodka());
            break;
    }
    boxes.Expect(Hlaseni("DBDoklad"));
    Prekresli(mrizka);
    CekejNaHlaseni(&mrizka);
    EXPECT_EQ(CislaVSeznamu(), GetParam().zbyle);
    EXPECT_EQ(Doklady().RecNo(), 0) << "the current document is gone";
    EXPECT_EQ(ReadFile(Soubor("DBVraceneObaly")), obaly);
    EXPECT_EQ(ReadFile(Soubor("DBObalKonto")), konta);

    // "Uprav" without a current document opens nothing.
    Klikni(DokladForm->Button1);
    EXPECT_FALSE(MenuDokladForm->isVisible());
    if (GetParam().zbyle.empty()) return;

    // A payment on the last document the file holds, through the screens.
    const int posledni = static_cast<int>(GetParam().zbyle.size()) - 1;
    const QRect bunka = mrizka.visualRect(mrizka.model()->index(posledni, 1));
    QTest::mouseClick(mrizka.viewport(), Qt::LeftButton, {}, bunka.center());
    Settle();
    ASSERT_TRUE(MenuDokladForm->isVisible());
    EXPECT_EQ(Text(MenuDokladForm->DBText1), GetParam().zbyle.back());
    Zaplat();
    std::map<std::string, std::string> zaplaceno = VSouboru("Zaplaceno");
    ASSERT_EQ(zaplaceno.size(), GetParam().zbyle.size());
    EXPECT_EQ(zaplaceno[GetParam().zbyle.back()], GetParam().zaplaceno);
    if (GetParam().druh == Zmena::Zkraceni) {
        EXPECT_EQ(zaplaceno["501"], "210") << "the payment posted before stays";
        EXPECT_EQ(zaplaceno["502"], "0");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zmeny, SeznamDokladu,
    ::testing::Values(Zmena{"cut_to_half", Zmena::Zkraceni, {"501", "502", "503"}, "80"},
                      Zmena{"emptied", Zmena::Nic, {}},
                      Zmena{"cut_inside_its_header", Zmena::VHlavicce, {}},
                      Zmena{"another_notes_file", Zmena::JinaVeskodka, {"901", "902"}, "70"}),
    [](const testing::TestParamInfo<Zmena>& info) { return std::string(info.param.nazev); });

// Each change of the document file under each document screen, as a driver meets it: a
// payment confirmed before, then the change while the screen shows a document the changed file
// no longer holds, then a posting. One box, the screen shows only what the file holds, the
// posting goes onto a document the file holds or nowhere, and the payment stays where the file
// kept it.
enum class Obrazovka { Seznam, Menu, Obaly };
enum class Druh { Na600, NaNulu, NaPolovinu, JinaVeskodka };

struct ObrazovkaAZmena {
    Obrazovka obrazovka;
    Druh druh;
};

std::string Nazev(const ObrazovkaAZmena& p) {
    static const char* const obrazovky[] = {"document_list", "document_menu", "packaging_grid"};
    static const char* const druhy[] = {"cut_to_600", "cut_to_0", "cut_to_half",
                                        "another_notes_file"};
    return std::string(obrazovky[static_cast<int>(p.obrazovka)]) + "_" +
           druhy[static_cast<int>(p.druh)];
}

void PrintTo(const ObrazovkaAZmena& p, std::ostream* os) {
    *os << Nazev(p);
}

class ObrazovkyPoZmene : public ZmenaSouboru,
                         public ::testing::WithParamInterface<ObrazovkaAZmena> {
  protected:
    // The change written over the document file; returns the documents the file holds then.
    std::vector<std::string> Zmen() {
        const std::string soubor = Soubor("DBDoklad");
        const std::string obsah = ReadFile(soubor);
        switch (GetParam().druh) {
            case Druh::Na600:
                ZapisNaMisto(soubor, obsah.substr(0, 600));
                return {};
            case Druh::NaNulu:
                ZapisNaMisto(soubor, "");
                return {};
            case Druh::NaPolovinu:
                // 2049 bytes of header and 1210 a document: half of six holds two.
                EXPECT_EQ(obsah.size(), 2049u + 6 * 1210 + 1);
                ZapisNaMisto(soubor, obsah.substr(0, obsah.size() / 2));
                return {"501", "502"};
            case Druh::JinaVeskodka:
                ZapisNaMisto(soubor, JinaVeskodka());
                return {"901", "902"};
        }
        return {};
    }

    // Rows of the universal packaging receipt 506 in the packaging grid, priced 5 each, without
    // a customer account; the document has no value of its own to check them against.
    void ObalyDokladu506() {
        DataModule1->Konfigurace.KontrolovatCastkuObaluNaDokladu = false;
        PridejObaly(506, 997, {"K1", "K2", "K3"});
    }

    // Types a quantity into a row of the packaging grid and posts it with Enter.
    void ZadejVraceno(int radek, const char* mnozstvi) {
        lcl::TDBGrid& mrizka = *VraceneObalyForm->DBGrid1;
        QTest::mouseClick(mrizka.viewport(), Qt::LeftButton, {},
                          mrizka.visualRect(mrizka.model()->index(radek, 0)).center());
        Settle();
        mrizka.setFocus();
        Settle();
        QTest::keyClicks(&mrizka, mnozstvi);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
    }

};

TEST_P(ObrazovkyPoZmene, OneBoxTheRowsTheFileHoldsAndAPostingOnlyOnThem) {
    const Obrazovka obrazovka = GetParam().obrazovka;
    if (obrazovka == Obrazovka::Obaly) ObalyDokladu506();
    // A payment confirmed before the change.
    OtevriMenu(501);
    Zaplat();
    Klikni(MenuDokladForm->Button6);
    ASSERT_EQ(VSouboru("Zaplaceno")["501"], "210");

    // The screen shows a document that no change leaves where it was: 503, or 506 with its
    // packaging.
    lcl::TDBGrid* mrizka = nullptr;
    switch (obrazovka) {
        case Obrazovka::Seznam:
            mrizka = DokladForm->DBGrid1;
            JdiNa(503);
            Prekresli(*mrizka);
            break;
        case Obrazovka::Menu:
            OtevriMenu(503);
            break;
        case Obrazovka::Obaly:
            OtevriMenu(506);
            Klikni(MenuDokladForm->Button2);
            ASSERT_TRUE(VraceneObalyForm->isVisible());
            mrizka = VraceneObalyForm->DBGrid1;
            Prekresli(*mrizka);
            ASSERT_EQ(mrizka->model()->rowCount(), 3);
            ZadejVraceno(0, "2");  // booked into the document: 10
            ASSERT_EQ(VSouboru("ZaObaly")["506"], "10");
            break;
    }
    const std::string konta = ReadFile(Soubor("DBObalKonto"));
    const std::string dph = ReadFile(Soubor("DBDoklDPH"));

    const std::vector<std::string> zbyle = Zmen();
    const std::string zmeneny = ReadFile(Soubor("DBDoklad"));
    switch (obrazovka) {
        case Obrazovka::Seznam:
            boxes.Expect(Hlaseni("DBDoklad"));
            Prekresli(*mrizka);
            CekejNaHlaseni(mrizka);
            EXPECT_EQ(CislaVSeznamu(), zbyle);
            break;
        case Obrazovka::Menu:
            boxes.Expect(Hlaseni("DBDoklad"));
            MenuDokladForm->DBNavigator1->BtnClick(lcl::nbNext);
            CekejNaHlaseni();
            EXPECT_EQ(Text(MenuDokladForm->DBText1), "") << "no number of a lost document";
            break;
        case Obrazovka::Obaly:
            // The quantity is written on its row; the document it would be booked into is gone.
            boxes.Expect({.Caption = "Ukládání dokladu",
                          .Text = "Při ukládání došlo k chybě.\r\nAsi nebudou souhlasit částky "
                                  "za obaly na dokladu.\r\n" +
                                  Chyba("DBDoklad"),
                          .Flags = lcl::MB_OK | lcl::MB_ICONHAND});
            ZadejVraceno(1, "3");
            CekejNaHlaseni(mrizka);
            EXPECT_EQ(ObalyVSouboru(), (std::vector<std::string>{"K1=2", "K2=3", "K3=0"}));
            Klikni(VraceneObalyForm->Button2);
            Settle();
            EXPECT_FALSE(VraceneObalyForm->isVisible()) << "Zpět leaves the grid";
            break;
    }
    EXPECT_EQ(Doklady().RecordCount(), static_cast<int>(zbyle.size()));
    EXPECT_EQ(Doklady().RecNo(), 0) << "the current document is gone";
    EXPECT_EQ(ReadFile(Soubor("DBDoklad")), zmeneny) << "nothing was written on a lost document";

    // A payment after the change, on the last document the file holds, from the document list.
    if (MenuDokladForm->isVisible()) Klikni(MenuDokladForm->Button6);
    ASSERT_TRUE(DokladForm->isVisible());
    if (!zbyle.empty()) {
        JdiNa(std::stoi(zbyle.back()));
        Klikni(DokladForm->Button1);
        ASSERT_TRUE(MenuDokladForm->isVisible());
        EXPECT_EQ(Text(MenuDokladForm->DBText1), zbyle.back());
        Zaplat();
    } else {
        Klikni(DokladForm->Button1);
        EXPECT_FALSE(MenuDokladForm->isVisible()) << "no document to open";
    }
    Settle();
    EXPECT_EQ(boxes.Pending(), 0u);

    if (zbyle.empty()) {
        EXPECT_EQ(ReadFile(Soubor("DBDoklad")), zmeneny) << "nothing written without a header";
    } else {
        ASSERT_EQ(VSouboru("Zaplaceno").size(), zbyle.size());
    }
    if (GetParam().druh == Druh::NaPolovinu) {
        std::map<std::string, std::string> zaplaceno = VSouboru("Zaplaceno");
        EXPECT_EQ(zaplaceno["501"], "210") << "the payment confirmed before stays";
        EXPECT_EQ(zaplaceno["502"], "100.4");
    } else if (GetParam().druh == Druh::JinaVeskodka) {
        std::map<std::string, std::string> zaplaceno = VSouboru("Zaplaceno");
        EXPECT_EQ(zaplaceno["901"], "0");
        EXPECT_EQ(zaplaceno["902"], "70");
    }
    EXPECT_EQ(ReadFile(Soubor("DBObalKonto")), konta);
    EXPECT_EQ(ReadFile(Soubor("DBDoklDPH")), dph);
}

std::vector<ObrazovkaAZmena> VsechnyObrazovkyAZmeny() {
    std::vector<ObrazovkaAZmena> pripady;
    for (Obrazovka o : {Obrazovka::Seznam, Obrazovka::Menu, Obrazovka::Obaly})
        for (Druh d : {Druh::Na600, Druh::NaNulu, Druh::NaPolovinu, Druh::JinaVeskodka})
            pripady.push_back({o, d});
    return pripady;
}

INSTANTIATE_TEST_SUITE_P(Zmeny, ObrazovkyPoZmene, ::testing::ValuesIn(VsechnyObrazovkyAZmeny()),
                         [](const testing::TestParamInfo<ObrazovkaAZmena>& info) {
                             return Nazev(info.param);
                         });

// The file is cut while the cash receipt of a document is open: the payment is not stored, the
// file stays as the cut left it, and the receipt can be left. Before the cut, the table's
// records are read from the file, or (after a payment) held in memory.
class PlatbaPoZmene : public ZmenaSouboru, public ::testing::WithParamInterface<bool> {};

TEST_P(PlatbaPoZmene, ACutJustBeforeAPaymentStoresNothing) {
    const bool zaplacenoPredtim = GetParam();
    if (zaplacenoPredtim) {
        OtevriMenu(502);
        Zaplat();
    }
    OtevriMenu(505);
    Klikni(MenuDokladForm->Button3);
    ASSERT_TRUE(PrijemHotForm->isVisible());
    const std::string zkraceny = Zkraceny("DBDoklad", 3);
    ZapisNaMisto(Soubor("DBDoklad"), zkraceny);

    boxes.Expect({.Caption = "Příjem hotovosti.", .Text = "Uvedená částka se nepovedla uložit."});
    if (zaplacenoPredtim) {
        // The check of the amount finds no document: nothing to compare with; the driver stays.
        boxes.Expect({.Caption = "Příjem hotovosti", .Answer = lcl::IDNO});
    }
    boxes.Expect(Hlaseni("DBDoklad"));
    Klikni(PrijemHotForm->Button1);
    CekejNaHlaseni();
    EXPECT_TRUE(PrijemHotForm->isVisible());
    Klikni(PrijemHotForm->Button2);
    EXPECT_FALSE(PrijemHotForm->isVisible());
    EXPECT_EQ(ReadFile(Soubor("DBDoklad")), zkraceny) << "nothing was written";
    EXPECT_EQ(Doklady().RecordCount(), 3);
    const std::vector<std::string> log = NoveRadkyLogu();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        sysutils::WithoutDiacritics("Chyba TPrijemHotForm.Button1Click: " +
                                                    Chyba("DBDoklad"))),
              log.end());
    EXPECT_EQ(VSouboru("Zaplaceno")["502"], zaplacenoPredtim ? "100.4" : "0");
}

INSTANTIATE_TEST_SUITE_P(Zaznamy, PlatbaPoZmene, ::testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "held_in_memory" : "read_from_the_file";
                         });

// The menu's navigator steps onto a document the file lost: one box, no number of a lost
// document on the screen, and the documents the file holds are worked on as before.
TEST_F(ZmenaSouboru, TheDocumentMenuStepsOnlyOverTheDocumentsTheFileHolds) {
    OtevriMenu(503);
    ZapisNaMisto(Soubor("DBDoklad"), Zkraceny("DBDoklad", 3));
    boxes.Expect(Hlaseni("DBDoklad"));
    MenuDokladForm->DBNavigator1->BtnClick(lcl::nbNext);
    CekejNaHlaseni();
    EXPECT_EQ(Text(MenuDokladForm->DBText1), "") << "no number of a lost document";
    EXPECT_EQ(Doklady().RecordCount(), 3);

    MenuDokladForm->DBNavigator1->BtnClick(lcl::nbPrior);
    Settle();
    EXPECT_EQ(Text(MenuDokladForm->DBText1), "503");
    // Closing a document with nothing to print writes it where it is.
    boxes.Expect({.Caption = "Tisk dokladu", .Answer = lcl::IDYES});
    Klikni(MenuDokladForm->Button5);
    EXPECT_EQ(VSouboru("Uzavren"), (std::map<std::string, std::string>{
                                       {"501", "False"}, {"502", "False"}, {"503", "True"}}));
}

// The returned-packaging grid of a document whose packaging file is cut: the rows the file
// holds stay in the grid and take a quantity, which is booked into the document.
TEST_F(ZmenaSouboru, ThePackagingGridKeepsTheRowsTheFileHoldsAndBooksOnThem) {
    PridejObaly(501, 1, {"K1", "K2", "K3", "K4", "K5", "K6"});
    dbf::TDbf& v = DataModule1->DBVraceneObaly;
    OtevriMenu(501);
    Klikni(MenuDokladForm->Button2);
    ASSERT_TRUE(VraceneObalyForm->isVisible());
    lcl::TDBGrid& mrizka = *VraceneObalyForm->DBGrid1;
    Prekresli(mrizka);
    ASSERT_EQ(mrizka.model()->rowCount(), 6);
    v.Last();
    Settle();

    ZapisNaMisto(Soubor("DBVraceneObaly"), Zkraceny("DBVraceneObaly", 3));
    boxes.Expect(Hlaseni("DBVraceneObaly"));
    Prekresli(mrizka);
    CekejNaHlaseni(&mrizka);
    ASSERT_EQ(mrizka.model()->rowCount(), 3);
    EXPECT_EQ(mrizka.model()->index(2, 2).data().toString(), "Obal K3");

    // A quantity typed into the first row, posted by Enter, booked by "Zpět".
    QTest::mouseClick(mrizka.viewport(), Qt::LeftButton, {},
                      mrizka.visualRect(mrizka.model()->index(0, 0)).center());
    Settle();
    ASSERT_EQ(v.RecNo(), 1);
    mrizka.setFocus();
    Settle();
    QTest::keyClicks(&mrizka, "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
    Klikni(VraceneObalyForm->Button2);
    EXPECT_EQ(VSouboru("ZaObaly")["501"], "10");
    EXPECT_EQ(ObalyVSouboru(), (std::vector<std::string>{"K1=2", "K2=0", "K3=0"}));
}

// The customers' file cut under the document menu: one box, and the menu goes on.
TEST_F(ZmenaSouboru, ACutAddressFileIsReportedOnceAndTheMenuGoesOn) {
    OtevriMenu(501);
    ZapisNaMisto(Soubor("DBAdresy"), Zkraceny("DBAdresy", 1));
    boxes.Expect(Hlaseni("DBAdresy"));
    MenuDokladForm->DBNavigator1->BtnClick(lcl::nbNext);  // 502, whose customer is lost
    CekejNaHlaseni();
    MenuDokladForm->DBNavigator1->BtnClick(lcl::nbPrior);
    Settle();
    EXPECT_EQ(Text(MenuDokladForm->DBText1), "501");
    EXPECT_NE(Text(MenuDokladForm->Label9).find("Hospoda U Lípy"), std::string::npos)
        << Text(MenuDokladForm->Label9);
    EXPECT_EQ(DataModule1->DBAdresy.RecordCount(), 1);
}

}  // namespace
