// "Vrácení obalů": the returned-packaging rows of the document, the index checkpoints in the
// log, and the cursor and decimal separator put back also when a step fails.
#include "core/tables/FiltrDokladu.h"
#include "tests/documents/menu/DokladyFixture.h"

namespace {

using documents_test::DokladyFixture;

std::string KontrolniBod(int n, const std::string& index) {
    return "TMenuDokladForm - zadavani obalu " + std::to_string(n) +
           " : DataModule1.DBVraceneObaly.IndexName >" + index + "<";
}

class VraceniObaluTest : public DokladyFixture {
  protected:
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
};

TEST_F(VraceniObaluTest, ShowsTheDocumentsRowsAndLogsTheIndexAtEveryStep) {
    PridejVracenyObal(501, "KAR");
    PridejVracenyObal(502, "PAL");
    PridejVracenyObal(501, "LAH");
    DataModule1->Konfigurace.SouhrnVracenychObaluPodleIDFirmy = true;
    DataModule1->DBVraceneObaly.SetIndexName("");
    OtevriMenu(501);
    Klikni(MenuDokladForm->Button2);

    EXPECT_TRUE(VraceneObalyForm->isVisible());
    dbf::TDbf& v = DataModule1->DBVraceneObaly;
    EXPECT_TRUE(v.Filtered());
    JdiNa(501);
    EXPECT_EQ(v.Filter(), FiltrDokladu(Doklady()));
    std::vector<std::string> kody;
    for (v.First(); !v.Eof(); v.Next()) kody.push_back(v.FieldByName("Kod").AsString());
    std::sort(kody.begin(), kody.end());
    EXPECT_EQ(kody, (std::vector<std::string>{"KAR", "LAH"}));

    std::vector<std::string> ocekavane = {"Zadava se vraceni obalu k dokladu 501"};
    for (int n = 1; n <= 8; ++n) ocekavane.push_back(KontrolniBod(n, n < 5 ? "" : "IDFirmyPoradi"));
    EXPECT_EQ(NoveRadkyLogu(), ocekavane);
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
}

TEST_F(VraceniObaluTest, AFailingStepRestoresTheCursorAndSeparatorAndShowsNoForm) {
    // Without its index file the table has no tag to select.
    dbf::TDbf& v = DataModule1->DBVraceneObaly;
    v.Close();
    DataModule1->ZrusMdx("DBVraceneObaly.dbf");
    v.Open();
    sysutils::DecimalSeparatorScope carka(',');
    OtevriMenu(501);
    boxes.Expect({.Caption = "Veskodky", .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    Klikni(MenuDokladForm->Button2);

    EXPECT_FALSE(VraceneObalyForm->isVisible());
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    EXPECT_EQ(sysutils::DecimalSeparator, ',');
    const std::vector<std::string> radky = NoveRadkyLogu();
    ASSERT_FALSE(radky.empty());
    EXPECT_EQ(radky.back(), KontrolniBod(4, "Poradi"));
}

}  // namespace
