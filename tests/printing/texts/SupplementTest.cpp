// The invoice supplement: its text compared whole, the zero VAT rows it adds to the document,
// and the correction of the document's packaging amount.
#include <gtest/gtest.h>

#include "tests/printing/texts/NoteFixture.h"

namespace {

using print_test::Doklad;
using print_test::ExpectLines;
using print_test::Obal;
using print_test::RadekDPH;
using sysutils::EncodeDate;

// One row of the VAT table as RadkyDPH reads it back; the defaulted == lets EXPECT_EQ compare
// whole rows field by field, the doubles exactly.
struct UlozenyRadekDPH {
    int Poradi{}, Rok{};
    int64_t CisloDokl{};
    int Prijem{}, Sklad{}, TypDokladu{};
    std::string Popis{};
    double Procento{}, Zaklad{}, Dan{};
    bool operator==(const UlozenyRadekDPH&) const = default;
};

// Lets gtest print a mismatched row: the fields are separated by spaces, and the description is
// quoted so that an empty one still shows.
std::ostream& operator<<(std::ostream& out, const UlozenyRadekDPH& r) {
    return out << r.Poradi << " " << r.Rok << " " << r.CisloDokl << " " << r.Prijem << " "
               << r.Sklad << " " << r.TypDokladu << " \"" << r.Popis << "\" " << r.Procento << " "
               << r.Zaklad << " " << r.Dan;
}

// Adds readers over the tables the print writes to, so the tests can check what printing stored as
// well as the text it returned.
class SupplementTest : public print_test::NoteFixture {
  protected:
    // Every VAT row in the file, whatever the filter.
    std::vector<UlozenyRadekDPH> RadkyDPH() {
        dbf::TDbf& t = Modul().DBDoklDPH;
        // The filter's state is saved and switched off so that rows of every document are read,
        // not only the current one's; it is put back after the loop, so later prints see the table
        // as they left it.
        const bool filtered = t.Filtered();
        t.SetFiltered(false);
        std::vector<UlozenyRadekDPH> radky;
        // Rows come in the table's order from First to Eof, and the tests that compare whole
        // vectors rely on that order.
        for (t.First(); !t.Eof(); t.Next()) {
            radky.push_back(
                {t.FieldByName("Poradi").AsInteger(), t.FieldByName("Rok").AsInteger(),
                 t.FieldByName("CisloDokl").AsLargeInt(), t.FieldByName("Prijem").AsInteger(),
                 t.FieldByName("Sklad").AsInteger(), t.FieldByName("TypDokladu").AsInteger(),
                 t.FieldByName("Popis").AsString(), t.FieldByName("Procento").AsFloat(),
                 t.FieldByName("Zaklad").AsFloat(), t.FieldByName("Dan").AsFloat()});
        }
        t.SetFiltered(filtered);
        return radky;
    }
    // The tests call this right after TextDokladu, to see the amount the print left on the
    // document record.
    double ZaObaly() { return Modul().DBDoklad.FieldByName("ZaObaly").AsFloat(); }

    // The lines of the text from the one that starts with `from` up to the next empty line.
    static std::vector<std::string> Usek(const std::vector<std::string>& text,
                                         const std::string& from) {
        // If `from` is absent, start is the end and the result is empty, which is how a missing
        // section is checked. The `from` line is kept and the closing empty line is not, so a
        // one-line section such as the signature label gives a vector of size 1.
        auto start = std::find(text.begin(), text.end(), from);
        auto end = std::find(start, text.end(), std::string());
        return {start, end};
    }
};

// Packaging worth 10 × 50 + 5 × 3 = 515 matches ZaObaly, so the amount stays. At 21% its base is
// 515 / 1.21 = 425.62 and its tax 89.38, both shown negated. The VAT totals are 1000 − 425.62 =
// 574.38 and 210 − 89.38 = 120.62.
TEST_F(SupplementTest, WorkedExampleThenThePaymentReceipt) {
    Doklad d;
    d.CisloDokl = 1001;
    d.VarSymb = "1001";
    d.DatOdeslan = EncodeDate(2024, 3, 1);
    d.DatumZdani = EncodeDate(2024, 2, 29);
    d.Splatnost = 14;
    d.Celkem = 1210;
    d.ZaObaly = 515;
    d.Zaplaceno = 695;
    PridejDoklad(d);
    PridejObal(d, {.Nazev = "Přepravka", .Vraceno = 10, .CenaKAR = 50, .Kod = "K1"});
    PridejObal(d, {.Nazev = "Láhev", .Vraceno = 5, .CenaKAR = 3, .Kod = "K2"});
    PridejDPH(d, {.Popis = "", .Procento = 21, .Zaklad = 1000, .Dan = 210});

    // The due date is the issue date 01/03/24 plus 14 days, 15/03/24, not the tax date. Since 1210
    // − 515 − 695 leaves nothing, no remainder line appears, and the payment receipt follows the
    // signature block.
    const std::vector<std::string> expected = {
        "Dodatek k fak. č.: 1001",
        "Var. sym.: 1001",
        "",
        "Datum vystavení: 01/03/24",
        "DUZP           : 29/02/24",
        "Datum splatn.  : 15/03/24",
        "",
        "Vrácené obaly:",
        "Název",
        " Vráceno ks / Cena / Hodnota",
        "Přepravka",
        "         10 / 50.00 / 500.00",
        "Láhev",
        "            5 / 3.00 / 15.00",
        "",
        "",
        "Vyúčtování DPH za obaly",
        "                Základ / Daň",
        "21%       - 425.62 /  -89.38",
        "",
        "Celkové vyúčtování DPH:",
        "                Základ / Daň",
        "21%         574.38 /  120.62",
        "",
        "Celkem k úhradě:    1 210.00",
        "Za obaly       :    - 515.00",
        "Zaplaceno dříve:        0.00",
        "Zaplaceno      :      695.00",
        "",
        "Obaly převzal  :",
        "",
        "Podpis         :",
        "",
        "",
        "",
        "Stvrzenka o zapl. faktury",
        "                        1001",
        "",
        "",
        "Fakturováno :        1 210.00",
        "Za obaly    :        - 515.00",
        "Zapl. dříve :            0.00",
        "Zaplaceno   :          695.00",
        "",
        "Převzal     :",
        "",
        "Podpis      :",
        "",
        "",
        "",
        "",
        "",
    };
    ExpectLines(TextDokladu(d), expected);
    // The printed packaging equals the stored 515, so the amount is kept, and the
    // returned-packaging table is left unfiltered with both its rows.
    EXPECT_EQ(ZaObaly(), 515);
    EXPECT_FALSE(Modul().DBVraceneObaly.Filtered());
    EXPECT_EQ(Modul().DBVraceneObaly.Filter(), "");
    EXPECT_EQ(Modul().DBVraceneObaly.RecordCount(), 2);

    // the document has the packaging's rate: a second print adds nothing and reads the same
    ExpectLines(TextDokladu(d), expected);
    // The document's own 21% row covers the packaging's rate, so the file still holds just that
    // one row.
    EXPECT_EQ(RadkyDPH().size(), 1u);
}

// Every non-empty line gets the "> " prefix, and the configured note Děkujeme follows the totals.
// Poznamka2 prints under Text:. An unset issue date prints blank, while the due date counts 14
// days from it and prints as 13/01/00.
TEST_F(SupplementTest, UniversalPackagingReceiptAddsTheMissingRatesWithTheDocumentsKey) {
    Modul().Konfigurace.OdsazeniZleva = "> ";
    Modul().Konfigurace.PoznamkaUniverzalniPrijem = "Děkujeme";
    Doklad jiny;
    jiny.CisloDokl = 1;
    PridejDoklad(jiny);
    // Another document's VAT row sits first in the file, so the rows added below must be told
    // apart from it by their key.
    PridejDPH(jiny, {.Popis = "", .Procento = 21, .Zaklad = 100, .Dan = 21});

    Doklad d;
    d.CisloDokl = 4711003;
    d.Rok = 2024;
    d.TypDokladu = 997;
    d.Sklad = 3;
    d.Prijem = 1;
    d.Poradi = 2;
    d.Splatnost = 14;
    d.Poznamka2 = "Obaly z akce";
    d.DatZadano = EncodeDate(2025, 1, 2);
    PridejDoklad(d);
    // The values are 2 × 1500 = 3000 at the default 21%, plus 200 and −200 at 15%, which cancel.
    // Then come 4 × 12.5 = 50 at 0% and a zero-count row, which is left out of the list: 3050 in
    // all.
    PridejObal(d, {.Nazev = "Sud 50 l", .Vraceno = 2, .CenaKAR = 1500, .Kod = "K1"});
    PridejObal(d, {.Nazev = "Paleta", .Vraceno = 2, .CenaKAR = 100, .ProcDPH = 15, .Kod = "K2"});
    PridejObal(d, {.Nazev = "Paleta", .Vraceno = -2, .CenaKAR = 100, .ProcDPH = 15, .Kod = "K3"});
    PridejObal(d, {.Nazev = "Přepravka", .Vraceno = 4, .CenaKAR = 12.5, .ProcDPH = 0, .Kod = "K4"});
    PridejObal(d, {.Nazev = "Víčko", .Vraceno = 0, .CenaKAR = 5, .Kod = "K5"});

    // At 21%, 3000 splits into a base of 2479.34 and tax of 520.66. With no VAT rows of the
    // document's own, the totals equal the packaging section, and 0 − 3050 − 0 leaves −3050 to
    // pay.
    const std::vector<std::string> expected = {
        "> Dodatek k fak. č.: 4711003",
        "",
        "> Datum vystavení: ",
        "> DUZP           : ",
        "> Datum splatn.  : 13/01/00",
        "",
        "> Text:",
        "> Obaly z akce",
        "> Vrácené obaly:",
        "> Název",
        ">  Vráceno ks / Cena / Hodnota",
        "> Sud 50 l",
        ">      2 / 1 500.00 / 3 000.00",
        "> Paleta",
        ">          2 / 100.00 / 200.00",
        "> Paleta",
        ">       -2 / 100.00 / - 200.00",
        "> Přepravka",
        ">            4 / 12.50 / 50.00",
        "",
        "",
        "> Vyúčtování DPH za obaly",
        ">                 Základ / Daň",
        "> 21%     -2 479.34 / - 520.66",
        "> 15%             0.00 /  0.00",
        "> 0%            -50.00 /  0.00",
        "",
        "> Celkové vyúčtování DPH:",
        ">                 Základ / Daň",
        "> 21%     -2 479.34 / - 520.66",
        "> 15%             0.00 /  0.00",
        "> 0%            -50.00 /  0.00",
        "",
        "> Celkem k úhradě:        0.00",
        "> Za obaly       :   -3 050.00",
        "> Zaplaceno dříve:        0.00",
        "> Zaplaceno      :        0.00",
        "> Zbývá k úhradě :   -3 050.00",
        "",
        "",
        "> Děkujeme",
        "",
        "> Obaly převzal  :",
        "",
        "> Podpis         :",
        "",
        "",
        "",
    };
    ExpectLines(TextDokladu(d), expected);
    // The amount on the document becomes the printed 3050.
    EXPECT_DOUBLE_EQ(ZaObaly(), 3050);

    // the document's year keeps the rows in the document's key, not the year it was entered
    const std::vector<UlozenyRadekDPH> rows = {
        {0, 2024, 1, 0, 1, 1, "", 21, 100, 21},
        {1, 2024, 4711003, 1, 3, 997, "", 21, 0, 0},
        {2, 2024, 4711003, 1, 3, 997, "", 15, 0, 0},
        {3, 2024, 4711003, 1, 3, 997, "", 0, 0, 0},
    };
    // One zero row is added per packaging rate. Poradi runs on from the row already there, and
    // each row carries this document's number, Prijem, Sklad and TypDokladu.
    EXPECT_EQ(RadkyDPH(), rows);

    // the second print finds its rows again
    ExpectLines(TextDokladu(d), expected);
    // Reprinting finds those rows and adds none.
    EXPECT_EQ(RadkyDPH(), rows);
}

// A number made on the device may take all ten digits of the field.
TEST_F(SupplementTest, ATenDigitNumberKeepsTheAddedRatesInTheDocumentsKey) {
    // Both numbers lie above the 32-bit int range, so they survive only if the number is carried
    // as int64 throughout.
    for (int64_t cislo : {int64_t{6543100000}, int64_t{9999999999}}) {
        SCOPED_TRACE(cislo);
        Doklad d;
        d.CisloDokl = cislo;
        d.TypDokladu = 997;
        PridejDoklad(d);
        PridejObal(d, {.Nazev = "Paleta", .Vraceno = 2, .CenaKAR = 100, .ProcDPH = 15});
        const std::vector<std::string> text = TextDokladu(d);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text[0], "Dodatek k fak. č.: " + std::to_string(cislo));
        const std::vector<UlozenyRadekDPH> radky = RadkyDPH();
        ASSERT_FALSE(radky.empty());
        // The added 15% row is last in the file, and its Poradi equals its position; Rok, Prijem
        // and Sklad are the values d leaves unset.
        EXPECT_EQ(radky.back(), (UlozenyRadekDPH{static_cast<int>(radky.size()) - 1, 2024, cislo,
                                                 0, 1, 997, "", 15, 0, 0}));
    }
}

TEST_F(SupplementTest, DocumentVatLabelsRatesAndTheZeroRateRounding) {
    Doklad d;
    d.Celkem = 1330;
    d.ZaObaly = 10;
    d.ZaokrNew = 0.4;
    PridejDoklad(d);
    PridejObal(d, {.Nazev = "Láhev", .Vraceno = 1, .CenaKAR = 10});
    PridejDPH(d, {.Popis = "Snížená", .Procento = 15, .Zaklad = 100, .Dan = 15});
    PridejDPH(d, {.Popis = "", .Procento = 0, .Zaklad = 100, .Dan = 0});
    PridejDPH(d, {.Popis = "", .Procento = 21, .Zaklad = 1000, .Dan = 210});
    PridejDPH(d, {.Popis = "Základní", .Procento = 21, .Zaklad = 0, .Dan = 0});

    const std::vector<std::string> text = TextDokladu(d);
    // A row with a label prints the label in place of its rate.
    ExpectLines(Usek(text, "Celkové vyúčtování DPH:"),
                {
                    "Celkové vyúčtování DPH:",
                    "                Základ / Daň",
                    // the label's two-byte letters narrow the padding: the line ends early
                    "Snížená   100.00 /  15.00",
                    "0%             99.60 /  0.00",
                    "21%         991.74 /  208.26",
                    "Základní    -8.26 /  -1.74",
                });
    EXPECT_NE(std::find(text.begin(), text.end(), "Zaokrouhlení   :        0.40"), text.end());
    // The packaging's 21% is already among the four rows, so nothing is added.
    EXPECT_EQ(RadkyDPH().size(), 4u);
}

// 0.21 - 0.20 is a little below 0.01 in binary; the entry's total of a cent is not below a cent,
// so its base is negated like that of any entry whose tax is below a cent.
TEST_F(SupplementTest, APackagingVatEntryOfACentShowsItsBaseNegated) {
    Doklad d;
    d.Celkem = 100;
    d.ZaObaly = 1;  // more than a cent, so the supplement is printed
    PridejDoklad(d);
    // Net packaging is 0.21 − 0.20 = 0.01 at 21%, whose tax rounds to 0.00.
    PridejObal(d, {.Nazev = "Láhev", .Vraceno = 1, .CenaKAR = 0.21, .Kod = "K1"});
    PridejObal(d, {.Nazev = "Víčko", .Vraceno = -1, .CenaKAR = 0.2, .Kod = "K2"});
    ExpectLines(Usek(TextDokladu(d), "Vyúčtování DPH za obaly"),
                {
                    "Vyúčtování DPH za obaly",
                    "                Základ / Daň",
                    "21%            -0.01 /  0.00",
                });
}

// The remainder is Celkem − ZaObaly − Zaplaceno. 100.02 − 0.10 − 99.90 = 0.02 is printed, while a
// cent either way, from 100.01 or 99.99, prints no line.
TEST_F(SupplementTest, TheRemainderIsPrintedOnlyAboveACent) {
    struct Case {
        double celkem;
        const char* line;  // nullptr: no remainder line
    } cases[] = {
        // 100.01 - 0.10 - 99.90 is 0.0100000000000051 in binary
        {100.01, nullptr},
        {100.02, "Zbývá k úhradě :        0.02"},
        {99.98, "Zbývá k úhradě :       -0.02"},
        {99.99, nullptr},
    };
    // Every case adds a document to the same table, so each one gets a new number.
    int cislo = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.celkem);
        Doklad d;
        d.CisloDokl = ++cislo;
        d.Celkem = c.celkem;
        d.ZaObaly = 0.1;
        d.Zaplaceno = 99.9;
        PridejDoklad(d);
        PridejObal(d, {.Nazev = "Láhev", .Vraceno = 1, .CenaKAR = 0.1});
        const std::vector<std::string> text = TextDokladu(d);
        // rfind at position 0 is a prefix test.
        const auto line = std::find_if(text.begin(), text.end(), [](const std::string& l) {
            return l.rfind("Zbývá k úhradě", 0) == 0;
        });
        if (c.line == nullptr) {
            EXPECT_EQ(line, text.end());
        } else {
            ASSERT_NE(line, text.end());
            EXPECT_EQ(*line, c.line);
        }
    }
}

TEST_F(SupplementTest, PackagingAmountFollowsThePrintedPackaging) {
    struct Case {
        std::string what{};
        std::vector<Obal> obaly{};
        double zaObaly{};
        double after{};
        bool signature{};
    } cases[] = {
        {"within a cent",
         {{"A", 10, 50, 21, "K1"}, {"B", 5, 3, 21, "K2"}, {"C", 0.2, 0.02, 21, "K3"}},
         515,
         515,
         true},
        {"two cents more",
         {{"A", 10, 50, 21, "K1"}, {"B", 5, 3, 21, "K2"}, {"C", 1, 0.02, 21, "K3"}},
         515,
         515.02,
         true},
        // 0.21 - 0.20 is 0.00999... in binary
        {"a cent more, a little less in binary", {{"A", 1, 0.21, 21, "K1"}}, 0.2, 0.21, true},
        {"no packaging rows", {}, 20, 0, false},
        {"a row below a cent", {{"A", 0.004, 50, 21, "K1"}}, 20, 0, true},
    };
    int cislo = 100;
    for (const Case& c : cases) {
        Doklad d;
        d.CisloDokl = ++cislo;
        d.Celkem = 1000;
        d.ZaObaly = c.zaObaly;
        PridejDoklad(d);
        for (const Obal& o : c.obaly) PridejObal(d, o);
        const std::vector<std::string> text = TextDokladu(d);
        // With no packaging rows the amount drops to 0 and the receiver's signature line is left
        // out; the last case also ends at 0 but keeps that line.
        EXPECT_NEAR(ZaObaly(), c.after, 1e-9) << c.what;
        EXPECT_EQ(Usek(text, "Obaly převzal  :").size(), c.signature ? 1u : 0u) << c.what;
        // Every case ends the same way: Podpis four lines from the end, followed by three empty
        // lines.
        EXPECT_EQ(text.back(), "") << c.what;
        EXPECT_EQ(text[text.size() - 4], "Podpis         :") << c.what;
    }
}

}  // namespace
