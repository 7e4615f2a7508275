// The cash-collection summary: its text compared whole, the blocks per company, the index it
// leaves and the device's decimal separator.
#include <gtest/gtest.h>

#include "tests/printing/summaries/SummaryFixture.h"

namespace {

using print_test::Doklad;
using print_test::ExpectLines;
using print_test::Useky;

// Builds documents with PridejDoklad, renders the cash summary through Hotovost and compares its
// lines with expected text, in full or in parts picked out with Useky. Each test sets one input
// that shapes the text: the line width and left indent, the per-company split of
// PlatbyVeskodkyPodleIDFirmy, the clock, or the device's decimal separator. Most tests also check
// what the summary leaves behind, namely DBDoklad's index and the global DecimalSeparator. Obaly
// is called alongside Hotovost only to check that both headers share the date rule.
class CashSummaryTest : public print_test::SummaryFixture {
  protected:
    // Sets only the note position, the document type and the number; every other field keeps the
    // Doklad default.
    static Doklad D(int poradi, int typ, int cislo) {
        Doklad d;
        d.Poradi = poradi;
        d.TypDokladu = typ;
        d.CisloDokl = cislo;
        return d;
    }
};

TEST_F(CashSummaryTest, OneBlockWithInvoicesCashDocumentsAndWhatIsLeftToPay) {
    Doklad d1 = D(1, 1, 2024001);
    d1.Jmeno = "Hospoda U Lípy";
    d1.Jmeno2 = "s.r.o.";
    d1.Mesto = "Brno";
    d1.Celkem = 500;
    d1.ZaObaly = 50;
    d1.Zaplaceno = 400;
    Doklad d2 = D(2, 2, 2024002);
    // A name is cut by bytes. Its first line keeps 27 bytes, one fewer than the 28 dashes of the
    // rule line, and each í counts as two bytes. The rest, "ní", goes on the next line.
    d2.Jmeno = "Restaurace Na Rozcestí Dolní";  // 30 bytes
    d2.Celkem = 1000;
    // Worked through the expected text: the total prints as 1000 + 0.4 = 1 000.40, and the paid
    // amount as 1000.4 - ZaplSklad 200 = 800.40. That leaves 0, so this block prints no "Zbývá
    // doplatit" line.
    d2.ZaokrNew = 0.4;
    d2.Zaplaceno = 1000.4;
    d2.ZaplSklad = 200;
    // Types 998 and 997 take the headings "Hotovostní platba" and "Příjem hotovosti". Their blocks
    // have no name or city lines, and type 998's payment is printed as "- 100.00".
    Doklad d3 = D(3, 998, 4711001);
    d3.ZaObaly = 20;
    d3.Zaplaceno = 100;
    Doklad d4 = D(4, 997, 4711002);
    d4.ZaObaly = 30;
    Doklad d5 = D(5, 990, 2024005);
    d5.Jmeno = "Bar";
    d5.Mesto = "Zlín";
    d5.Celkem = 200;
    d5.Zaplaceno = 150;
    // added out of order: the summary walks the note in its order
    for (const Doklad& d : {d3, d1, d5, d2, d4}) PridejDoklad(d);

    // Worked sums: document 2024001 owes 500 - 50 - 400 = 50, and 2024005 owes 200 - 0 - 150 = 50.
    // The paid total is 400 + 800.40 - 100 + 0 + 150 = 1 250.40, and the packaging total of 60.00
    // works out as 50 - 20 + 30. Thousands are split with a space, and the text ends with three
    // empty lines.
    ExpectLines(Hotovost(), {
                                "Výběr hotovosti za veskodku:",
                                "           123456",
                                "Řidič: Jan Novák",
                                "15/03/24 14:05:09",
                                "",
                                "Pro firmu:",
                                "Pivovar Dolní",
                                "Hlavní 1",
                                "Brno",
                                "",
                                "                      Celkem",
                                "        Za obaly / Zaplaceno",
                                "Doklad číslo:        2024001",
                                "Hospoda U Lípy s.r.o.",
                                "Brno",
                                "                      500.00",
                                "             50.00 /  400.00",
                                "Zbývá doplatit:        50.00",
                                "----------------------------",
                                "Doklad číslo:        2024002",
                                "Restaurace Na Rozcestí Dol",
                                "ní",
                                "                    1 000.40",
                                "              0.00 /  800.40",
                                "----------------------------",
                                "Hotovostní platba",
                                "Doklad číslo:        4711001",
                                "                        0.00",
                                "            20.00 / - 100.00",
                                "----------------------------",
                                "Příjem hotovosti",
                                "Doklad číslo:        4711002",
                                "                        0.00",
                                "               30.00 /  0.00",
                                "----------------------------",
                                "Doklad číslo:        2024005",
                                "Bar",
                                "Zlín",
                                "                      200.00",
                                "              0.00 /  150.00",
                                "Zbývá doplatit:        50.00",
                                "----------------------------",
                                "",
                                "Celkem zaplaceno:",
                                "                    1 250.40",
                                "Za vrácené obaly:",
                                "                       60.00",
                                "============================",
                                "",
                                "",
                                "",
                            });
    // The summary re-indexes DBDoklad to walk the note, and the index it leaves behind is
    // "Poradi".
    EXPECT_EQ(Modul().DBDoklad.IndexName(), "Poradi");
}

TEST_F(CashSummaryTest, IndentOnEveryNonEmptyLineAndACentredNumber) {
    Modul().Konfigurace.OdsazeniZleva = "   ";
    Modul().DelkaRadku = 18;
    Doklad d = D(1, 1, 7);
    // With width 18 the first name line keeps 17 bytes, "Jméno zákazník". The expected
    // continuation line "a dlouhé" carries no indent.
    d.Jmeno = "Jméno zákazníka dlouhé";  // 26 bytes: cut in front of byte 18
    PridejDoklad(d);
    const std::vector<std::string> text = Hotovost();
    ASSERT_GE(text.size(), 16u);
    // Centring and right alignment count the indent. "123456" gets (18 - 6) / 2 = 6 spaces plus
    // the 3 spaces of indent, which gives 9.
    ExpectLines({text.begin(), text.begin() + 16}, {
                                                       "   Výběr hotovosti za veskodku:",
                                                       "         123456",
                                                       "   Řidič: Jan Novák",
                                                       "   15/03/24 14:05:09",
                                                       "",
                                                       "   Pro firmu:",
                                                       "   Pivovar Dolní",
                                                       "   Hlavní 1",
                                                       "   Brno",
                                                       "",
                                                       "               Celkem",
                                                       "   Za obaly / Zaplaceno",
                                                       "   Doklad číslo:    7",
                                                       "   Jméno zákazník",
                                                       "a dlouhé",
                                                       "                 0.00",
                                                   });
}

TEST_F(CashSummaryTest, BlocksPerCompanyTakeTheirOwnDocuments) {
    // A clock set at exactly midnight makes the header print the date alone, which the check at
    // text[3] relies on.
    sysutils::SetClock([] { return sysutils::EncodeDate(2024, 3, 16); });
    Doklad a = D(1, 1, 11);
    a.IDFirmy = 2;
    a.Zaplaceno = 5;
    Doklad b = D(2, 1, 12);
    b.IDFirmy = 1;
    b.Zaplaceno = 7;
    // Document 13 is type 998, so its 1 counts against the others. With one block the paid total
    // is 5 + 7 - 1 = 11.00. Split by company, company 2's block is 5 - 1 = 4.00.
    Doklad c = D(3, 998, 13);
    c.IDFirmy = 2;
    c.Zaplaceno = 1;
    for (const Doklad& d : {a, b, c}) PridejDoklad(d);
    struct Case {
        bool podleFirmy;
        std::vector<std::vector<std::string>> bloky;  // the document numbers, then the paid total
    } cases[] = {
        {false, {{"11", "12", "13", "11.00"}}},
        {true, {{"12", "7.00"}, {"11", "13", "4.00"}}},
    };
    // In the split case company 1's block comes first even though document 11 of company 2 is
    // first in the note.
    for (const Case& k : cases) {
        Modul().Konfigurace.PlatbyVeskodkyPodleIDFirmy = k.podleFirmy;
        const std::vector<std::string> text = Hotovost();
        std::vector<std::vector<std::string>> bloky;
        // Each section runs from one block's column heading to its packaging-total label. It
        // collects the numbers from the "Doklad číslo:" lines and the block's last line before
        // that label, which is the paid total.
        for (const auto& usek : Useky(text, "Za obaly / Zaplaceno", "Za vrácené obaly:")) {
            std::vector<std::string> blok;
            const std::string popis = "Doklad číslo:";
            for (const std::string& l : usek) {
                if (l.rfind(popis, 0) == 0) blok.push_back(sysutils::Trim(l.substr(popis.size())));
            }
            blok.push_back(sysutils::Trim(usek.back()));
            bloky.push_back(blok);
        }
        EXPECT_EQ(bloky, k.bloky) << k.podleFirmy;
        // at midnight the date stands alone
        EXPECT_EQ(text.at(3), "16/03/24") << k.podleFirmy;
        EXPECT_EQ(Modul().DBDoklad.IndexName(), "Poradi") << k.podleFirmy;
    }
}

// Both summaries' headers leave the time out at exactly midnight and at no other moment, also
// not in the rest of the first second.
TEST_F(CashSummaryTest, HeadersLeaveOutTheTimeOnlyAtExactlyMidnight) {
    using sysutils::EncodeDate;
    using sysutils::EncodeTime;
    const struct Case {
        sysutils::TDateTime When;
        const char* Line;
    } cases[] = {
        {EncodeDate(2024, 3, 16), "16/03/24"},
        {EncodeDate(2024, 3, 16) + EncodeTime(0, 0, 0, 1), "16/03/24 00:00:00"},
        {EncodeDate(2024, 3, 16) + EncodeTime(0, 0, 0, 500), "16/03/24 00:00:00"},
        {EncodeDate(2024, 3, 16) + EncodeTime(0, 0, 1, 0), "16/03/24 00:00:01"},
        {EncodeDate(2024, 3, 16) + EncodeTime(23, 59, 59, 999), "16/03/24 23:59:59"},
    };
    for (const Case& c : cases) {
        // The lambda captures c by reference, so the clock stays valid only for this pass of the
        // loop.
        sysutils::SetClock([&] { return c.When; });
        EXPECT_EQ(Hotovost().at(3), c.Line);
        EXPECT_EQ(Obaly().at(3), c.Line);
    }
}

TEST_F(CashSummaryTest, DevicesDecimalCommaStays) {
    // The scope sets the device's separator to a comma for this test only, and the summary must
    // print with it.
    sysutils::DecimalSeparatorScope device(',');
    Doklad d = D(1, 1, 1);
    d.Celkem = 1234.5;
    d.Zaplaceno = 1234.5;
    PridejDoklad(d);
    const std::vector<std::string> text = Hotovost();
    ASSERT_GE(text.size(), 16u);
    EXPECT_EQ(text[13], "                    1 234,50");
    EXPECT_EQ(text[14], "             0,00 / 1 234,50");
    // The summary must leave the global separator as the device set it.
    EXPECT_EQ(sysutils::DecimalSeparator, ',');
}

}  // namespace
