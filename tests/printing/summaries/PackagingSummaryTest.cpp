// The returned-packaging summary: its text compared whole, the groups of equal names, the
// blocks per company and the table settings it leaves.
#include <gtest/gtest.h>

#include "tests/printing/summaries/SummaryFixture.h"

namespace {

using print_test::Doklad;
using print_test::ExpectLines;
using print_test::Obal;
using print_test::Useky;

// A packaging row of the document in place `poradi` of the note.
struct Radek {
    // Builds packaging rows with Pridej, each on its own document numbered 1000 plus its place in
    // the note, renders the summary through Obaly and compares the result whole or through
    // Skupiny. Skupiny cuts each block from its "Název" heading to its "=" rule and keeps only the
    // lines that carry text. The tests cover how runs of equal names are merged and priced, the
    // split by company with its own address headers, the decimal comma, missing companies and a
    // line width below one. They also check the filter, index and record position DBVraceneObaly
    // is left with.
    int poradi;
    Obal obal;
    int idFirmy = 1;
};

class PackagingSummaryTest : public print_test::SummaryFixture {
  protected:
    // Each row gets a fresh Doklad, so rows that share poradi share the same document number.
    void Pridej(const std::vector<Radek>& radky) {
        for (const Radek& r : radky) {
            Doklad d;
            d.CisloDokl = 1000 + r.poradi;
            d.Poradi = r.poradi;
            PridejObal(d, r.obal, r.idFirmy);
        }
    }
    // The groups and the total of each block, blanks at both ends and rule lines left out.
    static std::vector<std::vector<std::string>> Skupiny(const std::vector<std::string>& text) {
        std::vector<std::vector<std::string>> bloky;
        for (const auto& usek : Useky(text, "Název", "=")) {
            std::vector<std::string> blok;
            for (const std::string& l : usek) {
                const std::string t = sysutils::Trim(l);
                // Lines made only of dashes are rule lines and are dropped, while a minus sign
                // inside a value keeps its line.
                if (!t.empty() && t.find_first_not_of('-') != std::string::npos) blok.push_back(t);
            }
            bloky.push_back(blok);
        }
        return bloky;
    }
};

TEST_F(PackagingSummaryTest, OneBlockWithTheSamePackagingOnSeveralDocuments) {
    // In Poradi order the rows are A, A, B, A, and B sits between the first two A rows and the
    // third. Only adjacent equal names merge, so A prints twice, once with 2 + 1 = 3 and once with
    // 3. B, with quantity 0, is not printed. The total is 10 × 6 = 60.00.
    Pridej({
        {1, {.Nazev = "A", .Vraceno = 2, .CenaKAR = 10, .Kod = "K1"}},
        {2, {.Nazev = "A", .Vraceno = 1, .CenaKAR = 10, .Kod = "K1"}},
        {2, {.Nazev = "B", .Vraceno = 0, .CenaKAR = 7, .Kod = "K2"}},
        {3, {.Nazev = "A", .Vraceno = 3, .CenaKAR = 10, .Kod = "K1"}},
    });
    // a document's filter left by the supplement's caller does not hide the other rows
    Modul().DBVraceneObaly.SetFilter("(CisloDokl = 1001)");
    // This filter would leave only document 1001. The summary must still list every row, then
    // clear the filter and leave index "Poradi" with record 1 current.
    Modul().DBVraceneObaly.SetFiltered(true);
    ExpectLines(Obaly(), {
                             "Seznam vrácených obalů",
                             "     k veskodce 123456",
                             "Řidič: Jan Novák",
                             "15/03/24 14:05:09",
                             "",
                             "Pro firmu:",
                             "Pivovar Dolní",
                             "Hlavní 1",
                             "Brno",
                             "",
                             "Název",
                             "                   Cena / ks",
                             "----------------------------",
                             "A",
                             "                   10.00 / 3",
                             "----------------------------",
                             "A",
                             "                   10.00 / 3",
                             "----------------------------",
                             "",
                             "Celkem za obaly:",
                             "                       60.00",
                             "============================",
                             "",
                             "",
                             "",
                         });
    dbf::TDbf& obaly = Modul().DBVraceneObaly;
    EXPECT_FALSE(obaly.Filtered());
    EXPECT_EQ(obaly.Filter(), "");
    EXPECT_EQ(obaly.IndexName(), "Poradi");
    EXPECT_EQ(obaly.RecNo(), 1);
}

TEST_F(PackagingSummaryTest, AGroupTakesItsFirstPriceAndSumsItsQuantities) {
    struct Case {
        std::string what;
        std::vector<Radek> radky;
        std::vector<std::string> blok;
    } cases[] = {
        {"returned and taken back",
         {{1, {"A", 2, 10}}, {2, {"A", -2, 10}}},
         {"Cena / ks", "Celkem za obaly:", "0.00"}},
        {"a later price",
         {{1, {"A", 1, 10}}, {2, {"A", 2, 12}}},
         {"Cena / ks", "A", "10.00 / 3", "Celkem za obaly:", "30.00"}},
        {"a cent counts in the quantity only",
         {{1, {"A", 1, 10}}, {2, {"A", 0.01, 10}}},
         {"Cena / ks", "A", "10.00 / 1.01", "Celkem za obaly:", "10.00"}},
        // 0.20 - 0.19 is 0.010000000000000009 in binary
        {"quantities that sum to a cent are not printed",
         {{1, {"A", 0.2, 10}}, {2, {"A", -0.19, 10}}},
         {"Cena / ks", "Celkem za obaly:", "0.10"}},
        {"a quantity of a cent is not printed",
         {{1, {"A", 0.01, 10}}, {2, {"B", -1.5, 4}}},
         {"Cena / ks", "B", "4.00 / -1.5", "Celkem za obaly:", "-5.90"}},
    };
    for (const Case& c : cases) {
        // Rows are deleted until the table is empty, so each case starts with only its own rows.
        Modul().DBVraceneObaly.First();
        while (!Modul().DBVraceneObaly.IsEmpty()) Modul().DBVraceneObaly.Delete();
        Pridej(c.radky);
        // From the cases: a merged group uses its first price, so 1 at 10 plus 2 at 12 gives 10 ×
        // 3 = 30.00. A group whose quantity sums to no more than a cent is not printed, yet its
        // value still reaches the total, as in 0.10 for 0.2 - 0.19. Likewise 0.10 - 6.00 = -5.90.
        const auto bloky = Skupiny(Obaly());
        ASSERT_EQ(bloky.size(), 1u) << c.what;
        EXPECT_EQ(bloky[0], c.blok) << c.what;
    }
}

TEST_F(PackagingSummaryTest, BlocksPerCompanyOrOneBlockForAll) {
    // Company 2's B row sits between company 1's two A rows. With one block the rows stay apart,
    // 20 + 7 + 10 = 37.00. Split by company, the A rows become adjacent and merge to 3 × 10 =
    // 30.00.
    Pridej({
        {1, {.Nazev = "A", .Vraceno = 2, .CenaKAR = 10}, 1},
        {2, {.Nazev = "B", .Vraceno = 1, .CenaKAR = 7}, 2},
        {3, {.Nazev = "A", .Vraceno = 1, .CenaKAR = 10}, 1},
    });
    struct Case {
        bool podleFirmy;
        std::vector<std::vector<std::string>> hlavicky;
        std::vector<std::vector<std::string>> bloky;
        std::string index;
    } cases[] = {
        {false,
         {{"Pivovar Dolní", "Hlavní 1", "Brno"}},
         {{"Cena / ks", "A", "10.00 / 2", "B", "7.00 / 1", "A", "10.00 / 1",
           "Celkem za obaly:", "37.00"}},
         "Poradi"},
        {true,
         {{"Pivovar Dolní", "Hlavní 1", "Brno"}, {"Minerálka", "divize Jih", "Zlín"}},
         {{"Cena / ks", "A", "10.00 / 3", "Celkem za obaly:", "30.00"},
          {"Cena / ks", "B", "7.00 / 1", "Celkem za obaly:", "7.00"}},
         "IDFirmyPoradi"},
    };
    for (const Case& c : cases) {
        // With the split on, each company gets its own address header and block, and the table is
        // left on index "IDFirmyPoradi" instead of "Poradi".
        Modul().Konfigurace.SouhrnVracenychObaluPodleIDFirmy = c.podleFirmy;
        const std::vector<std::string> text = Obaly();
        std::vector<std::vector<std::string>> hlavicky;
        for (auto usek : Useky(text, "Pro firmu:", "Název")) {
            usek.pop_back();  // the empty line that ends the address
            hlavicky.push_back(usek);
        }
        EXPECT_EQ(hlavicky, c.hlavicky) << c.podleFirmy;
        EXPECT_EQ(Skupiny(text), c.bloky) << c.podleFirmy;
        EXPECT_EQ(Modul().DBVraceneObaly.IndexName(), c.index) << c.podleFirmy;
    }
}

TEST_F(PackagingSummaryTest, DevicesDecimalCommaStays) {
    sysutils::DecimalSeparatorScope device(',');
    // Worked: 2.5 × 1234.5 = 3 086.25. The quantity prints as "2,5" and the price as "1 234,50",
    // with a comma.
    Pridej({{1, {.Nazev = "A", .Vraceno = 2.5, .CenaKAR = 1234.5}}});
    const auto bloky = Skupiny(Obaly());
    ASSERT_EQ(bloky.size(), 1u);
    EXPECT_EQ(bloky[0], (std::vector<std::string>{"Cena / ks", "A", "1 234,50 / 2,5",
                                                  "Celkem za obaly:", "3 086,25"}));
    EXPECT_EQ(sysutils::DecimalSeparator, ',');
}

TEST_F(PackagingSummaryTest, NoCompaniesNoSummaries) {
    // With no companies configured, both summaries yield no lines at all, even though rows and
    // documents exist.
    Modul().Konfigurace.Firmy.clear();
    Pridej({{1, {.Nazev = "A", .Vraceno = 2, .CenaKAR = 10}}});
    Doklad d;
    d.Celkem = 100;
    PridejDoklad(d);
    EXPECT_TRUE(Obaly().empty());
    EXPECT_TRUE(Hotovost().empty());
}

TEST_F(PackagingSummaryTest, ALineWidthBelowOneNeitherFailsNorLoops) {
    Pridej({{1, {.Nazev = "A", .Vraceno = 2, .CenaKAR = 10}}});
    Doklad d;
    d.Jmeno = "Hospoda U Lípy";
    d.Celkem = 100;
    PridejDoklad(d);
    // At widths 0 and -7 the centred line loses its leading spaces and the rule shrinks to one
    // dash. The customer's name is no longer cut and appears whole on one line.
    for (int width : {0, -7}) {
        Modul().DelkaRadku = width;
        const std::vector<std::string> obaly = Obaly();
        ASSERT_GE(obaly.size(), 13u) << width;
        EXPECT_EQ(obaly[1], "k veskodce 123456") << width;
        EXPECT_EQ(obaly[12], "-") << width;
        const std::vector<std::string> hotovost = Hotovost();
        EXPECT_NE(std::find(hotovost.begin(), hotovost.end(), "Hospoda U Lípy"), hotovost.end())
            << width;
    }
}

}  // namespace
