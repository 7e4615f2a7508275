// "Vrácení obalů": the returned-packaging rows of the document, the index checkpoints in the
// log, and the cursor and decimal separator put back also when a step fails.
#include <QToolButton>
#include <algorithm>

#include "core/tables/FiltrDokladu.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "tests/documents/menu/DokladyFixture.h"

namespace {

using documents_test::DokladyFixture;

// One checkpoint line of the log: the step number and the index name between > and <, the index
// empty when none is set.
std::string KontrolniBod(int n, const std::string& index) {
    return "TMenuDokladForm - zadavani obalu " + std::to_string(n) +
           " : DataModule1.DBVraceneObaly.IndexName >" + index + "<";
}

class VraceniObaluTest : public DokladyFixture {
  protected:
    // Appends a returned-packaging row with VkladaniProgramem on for the post and off afterwards.
    void PridejVracenyObal(int cislo, const std::string& kod) {
        dbf::TDbf& v = DataModule1->DBVraceneObaly;
        DataModule1->VkladaniProgramem = true;
        v.Append();
        v.FieldByName("CisloDokl").SetAsInteger(cislo);
        v.FieldByName("Rok").SetAsInteger(2024);
        v.FieldByName("TypDokladu").SetAsInteger(1);
        v.FieldByName("Sklad").SetAsInteger(1);
        v.FieldByName("Prijem").SetAsInteger(0);
        v.FieldByName("Kod").SetAsString(kod);
        v.Post();
        DataModule1->VkladaniProgramem = false;
    }
    // A packaging type priced 5; with the fill on, each type can be added as a row of the
    // document.
    void PridejTypObalu(const std::string& kod) {
        dbf::TDbf& o = DataModule1->DBObaly;
        o.Append();
        o.FieldByName("Kod").SetAsString(kod);
        o.FieldByName("Nazev").SetAsString("Obal " + kod);
        o.FieldByName("Cena").SetAsFloat(5);
        o.FieldByName("IDFirmy").SetAsInteger(0);
        o.Post();
    }
    // The codes of the rows the returned-packaging table shows, sorted.
    std::vector<std::string> KodyRadku() {
        dbf::TDbf& v = DataModule1->DBVraceneObaly;
        std::vector<std::string> kody;
        for (v.First(); !v.Eof(); v.Next()) kody.push_back(v.FieldByName("Kod").AsString());
        std::sort(kody.begin(), kody.end());
        return kody;
    }
    // The menu's own log lines since the forms were created.
    std::vector<std::string> RadkyMenu() {
        std::vector<std::string> radky = NoveRadkyLogu();
        std::erase_if(radky, [](const std::string& r) {
            // Keeps only lines beginning with either prefix; rfind with position 0 tests just the
            // start.
            return r.rfind("TMenuDokladForm", 0) != 0 && r.rfind("Zadava se vraceni", 0) != 0;
        });
        return radky;
    }
};

TEST_F(VraceniObaluTest, ShowsTheDocumentsRowsAndLogsTheIndexAtEveryStep) {
    PridejVracenyObal(501, "KAR");
    PridejVracenyObal(502, "PAL");
    PridejVracenyObal(501, "LAH");
    // With this setting and no index chosen before opening, checkpoints 1 to 4 log an empty index
    // and 5 to 8 log IDFirmyPoradi.
    DataModule1->Konfigurace.SouhrnVracenychObaluPodleIDFirmy = true;
    DataModule1->DBVraceneObaly.SetIndexName("");
    OtevriMenu(501);
    Klikni(MenuDokladForm->Button2);

    EXPECT_TRUE(VraceneObalyForm->isVisible());
    dbf::TDbf& v = DataModule1->DBVraceneObaly;
    EXPECT_TRUE(v.Filtered());
    // Puts the document table on 501, so FiltrDokladu builds the expected filter from that record.
    JdiNa(501);
    EXPECT_EQ(v.Filter(), FiltrDokladu(Doklady()));
    // Only the two rows of 501; the PAL row of 502 is filtered out.
    EXPECT_EQ(KodyRadku(), (std::vector<std::string>{"KAR", "LAH"}));

    std::vector<std::string> ocekavane = {"Zadava se vraceni obalu k dokladu 501"};
    for (int n = 1; n <= 8; ++n) ocekavane.push_back(KontrolniBod(n, n < 5 ? "" : "IDFirmyPoradi"));
    EXPECT_EQ(RadkyMenu(), ocekavane);
    // The busy cursor set for the work is back to the default afterwards.
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
}

TEST_F(VraceniObaluTest, AFailingStepRestoresTheCursorAndSeparatorAndShowsNoForm) {
    // Without its index file the table has no tag to select.
    dbf::TDbf& v = DataModule1->DBVraceneObaly;
    v.Close();
    DataModule1->ZrusMdx("DBVraceneObaly.dbf");
    v.Open();
    // A comma for the duration of the test; the failing step must leave it as it found it.
    sysutils::DecimalSeparatorScope carka(',');
    OtevriMenu(501);
    boxes.Expect({.Caption = "Veskodky", .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    Klikni(MenuDokladForm->Button2);

    EXPECT_FALSE(VraceneObalyForm->isVisible());
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    EXPECT_EQ(sysutils::DecimalSeparator, ',');
    const std::vector<std::string> radky = RadkyMenu();
    ASSERT_FALSE(radky.empty());
    // The last checkpoint is 4 with Poradi: the step that fails comes after it, so no later
    // checkpoint is logged.
    EXPECT_EQ(radky.back(), KontrolniBod(4, "Poradi"));
}

TEST_F(VraceniObaluTest, ADocumentClosedForPackagingGetsNoFillAndAReadOnlyGrid) {
    PridejTypObalu("KAR");
    PridejTypObalu("PAL");
    PridejVracenyObal(501, "KAR");
    // With the fill on, an open document gets a PAL row next to its KAR row.
    DataModule1->Konfigurace.AutomatickyDoplnitObalyVDokladu = true;
    struct Pripad {
        std::string Popis;
        bool Uzavren, Odeslano, PoOdeslaniUzavrit, ZobrazitMenu;
        bool Otevreny, OstatniObaly;
    };
    // Sent alone keeps the document open; sent with PoOdeslaniUzavrit counts as closed; soft keys
    // hide Button1 even on an open document.
    const Pripad pripady[] = {
        {"open", false, false, false, false, true, true},
        {"open, sent without closing", false, true, false, false, true, true},
        {"open with soft keys", false, false, false, true, true, false},
        {"closed", true, false, false, false, false, false},
        {"sent with PoOdeslaniUzavrit", false, true, true, false, false, false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.Popis);
        Uprav(501, [&](dbf::TDbf& d) { d.FieldByName("Uzavren").SetAsBoolean(p.Uzavren); });
        dbf::TDbf& h = DataModule1->DBVeskodka;
        h.First();
        h.Edit();
        h.FieldByName("Odeslano").SetAsBoolean(p.Odeslano);
        h.Post();
        DataModule1->Konfigurace.PoOdeslaniUzavrit = p.PoOdeslaniUzavrit;
        DataModule1->Konfigurace.ZobrazitMenu = p.ZobrazitMenu;
        // Without the fill the document keeps its one row.
        dbf::TDbf& v = DataModule1->DBVraceneObaly;
        // Removes the PAL row an earlier case's fill added; Next is called only when nothing was
        // deleted, since Delete itself leaves the table on the following record.
        for (v.First(); !v.Eof();) {
            if (v.FieldByName("Kod").AsString() == "PAL") {
                v.Delete();
            } else {
                v.Next();
            }
        }

        OtevriMenu(501);
        Klikni(MenuDokladForm->Button2);
        ASSERT_TRUE(VraceneObalyForm->isVisible());
        const std::vector<std::string> kody =
            p.Otevreny ? std::vector<std::string>{"KAR", "PAL"} : std::vector<std::string>{"KAR"};
        EXPECT_EQ(KodyRadku(), kody);
        // isVisibleTo checks the button's own visibility within the form, apart from whether the
        // form is on screen.
        EXPECT_EQ(VraceneObalyForm->Button1->isVisibleTo(VraceneObalyForm), p.OstatniObaly);
        EXPECT_EQ(VraceneObalyForm->SpeedButton1->isVisibleTo(VraceneObalyForm), p.Otevreny);
        EXPECT_EQ(VraceneObalyForm->DBGrid1->ReadOnly(), !p.Otevreny);
        EXPECT_EQ(sysutils::DecimalSeparator, '.');
        VraceneObalyForm->Close();
        MenuDokladForm->Close();
    }
}

TEST_F(VraceniObaluTest, TheFillRunsWithThePointAsDecimalSeparator) {
    PridejTypObalu("KAR");
    DataModule1->Konfigurace.AutomatickyDoplnitObalyVDokladu = true;
    sysutils::DecimalSeparatorScope carka(',');
    // Stays zero unless a row is posted, so a fill that posts nothing fails the check.
    char behemDoplneni = 0;
    // Records the separator at the moment a fill row is posted.
    DataModule1->DBVraceneObaly.AfterPost = [&](dbf::TDbf&) {
        behemDoplneni = sysutils::DecimalSeparator;
    };
    OtevriMenu(506);  // universal packaging receipt: no customer
    Klikni(MenuDokladForm->Button2);
    // The hook is removed before the checks, so later posts do not overwrite the recorded value.
    DataModule1->DBVraceneObaly.AfterPost = nullptr;
    EXPECT_EQ(behemDoplneni, '.');
    EXPECT_EQ(sysutils::DecimalSeparator, ',');
    EXPECT_EQ(KodyRadku(), std::vector<std::string>{"KAR"});
    DataModule1->DBVraceneObaly.First();
    // On a document without a customer the fill row gets AdresaID -1.
    EXPECT_EQ(DataModule1->DBVraceneObaly.FieldByName("AdresaID").AsInteger(), -1);
}

}  // namespace
