// The main menu's two summary buttons put the run summaries into the print preview.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/app/MainMenuLinks.h"
#include "printing/preview/TiskForm.h"
#include "tests/core/app/MainMenuFixture.h"
#include "tests/printing/summaries/SummaryFixture.h"

namespace {

using print_test::Doklad;

// Builds the main menu over one document of 250 with 20 for packaging and 230 paid, plus one
// returned packaging row of 2 × 10.00, so both summaries have known totals to check.
class SummaryButtonsTest : public core_test::MainMenuFixture {
  protected:
    SummaryButtonsTest() {
        DataModule1->VytvoritIndexy();
        // Line width 28 sets the padding the tests expect, e.g. "10.00 / 2" (9 characters) gets 19
        // leading blanks to fill 28.
        DataModule1->DelkaRadku = 28;
        DataModule1->Konfigurace.OdsazeniZleva.clear();
        DataModule1->Konfigurace.Firmy = print_test::DveFirmy();
        // The two copy counts differ (2 and 3) so each test can tell which setting its button
        // passed to the preview.
        DataModule1->Konfigurace.PocetKopiiVracenychObalu = 2;
        DataModule1->Konfigurace.PocetKopiiVeskodky = 3;
        // A fixed clock keeps any date the summaries print the same on every run.
        sysutils::SetClock([] { return sysutils::EncodeDate(2024, 3, 15); });
        print_test::NastavVeskodku(*DataModule1, 123456, "Jan Novák");
        Doklad d;
        d.Celkem = 250;
        d.ZaObaly = 20;
        d.Zaplaceno = 230;
        print_test::PridejDoklad(*DataModule1, d);
        print_test::PridejObal(*DataModule1, d,
                               {.Nazev = "Přepravka", .Vraceno = 2, .CenaKAR = 10});

        MainMenuLinks links;
        links.TiskForm = TiskForm;
        // Forwards copies, the summary flag and the lines to the preview; the tests read
        // PocetKopii and TiskSouhrnu back to see what each button passed.
        links.PripravTiskSouhrnu = [](int copies, bool summary,
                                      const std::vector<std::string>& lines) {
            TiskForm->PripravTiskSouhrnu(copies, summary, lines);
        };
        // PripojSouhrny fills the links before NastavOdkazy hands them to the menu.
        PripojSouhrny(links);
        FrmMainVesk->NastavOdkazy(links);
        ShowMainMenu();
        // what the preview held before: the summary replaces it
        TiskForm->PridejRadky({"starý text"});
        TiskForm->NastavDotazPredTiskem("Otázka?");
    }
    // The preview's line after the one that reads `label`.
    std::string After(const std::string& label) const {
        const std::vector<std::string> lines = TiskForm->Radky();
        auto it = std::find(lines.begin(), lines.end(), label);
        // Returns "(none)" both when the label is absent and when it is the last line, so a
        // missing value fails the comparison instead of reading past the end.
        return it == lines.end() || it + 1 == lines.end() ? "(none)" : *(it + 1);
    }
    std::string Memo() const { return TiskForm->Memo1->toPlainText().toStdString(); }
};

TEST_F(SummaryButtonsTest, ReturnedPackagingGoesToThePreviewAsASummary) {
    QTest::mouseClick(FrmMainVesk->Button4, Qt::LeftButton);
    // Settle runs before any check so that the click's effects are in place when the preview is
    // read.
    Settle();
    ASSERT_FALSE(TiskForm->Radky().empty());
    EXPECT_EQ(TiskForm->Radky().front(), "Seznam vrácených obalů");
    EXPECT_EQ(After("Přepravka"), "                   10.00 / 2");
    EXPECT_EQ(After("Celkem za obaly:"), "                       20.00");
    // rfind with position 0 only matches at the start, so this checks that the memo begins with
    // the title and the run number on their own lines.
    EXPECT_EQ(Memo().rfind("Seznam vrácených obalů\n     k veskodce 123456\n", 0), 0u);
    EXPECT_EQ(TiskForm->PocetKopii, 2);
    EXPECT_TRUE(TiskForm->TiskSouhrnu);
    // The question set in the constructor must be gone, and a returned-packaging summary does not
    // write a print date.
    EXPECT_EQ(TiskForm->DotazPredTiskem, "");
    EXPECT_FALSE(TiskForm->ZapsatDatumTisku);
    EXPECT_TRUE(TiskForm->isVisible());
}

TEST_F(SummaryButtonsTest, CashCollectedGoesToThePreviewAsAPlainPrint) {
    QTest::mouseClick(FrmMainVesk->Button5, Qt::LeftButton);
    Settle();
    ASSERT_FALSE(TiskForm->Radky().empty());
    EXPECT_EQ(TiskForm->Radky().front(), "Výběr hotovosti za veskodku:");
    EXPECT_EQ(After("Celkem zaplaceno:"), "                      230.00");
    EXPECT_EQ(After("Za vrácené obaly:"), "                       20.00");
    EXPECT_EQ(Memo().rfind("Výběr hotovosti za veskodku:\n           123456\n", 0), 0u);
    EXPECT_EQ(TiskForm->PocetKopii, 3);
    // The cash summary is sent as a plain print, so the summary flag is false while the copy count
    // comes from PocetKopiiVeskodky.
    EXPECT_FALSE(TiskForm->TiskSouhrnu);
    EXPECT_EQ(TiskForm->DotazPredTiskem, "");
    EXPECT_TRUE(TiskForm->isVisible());
}

}  // namespace
