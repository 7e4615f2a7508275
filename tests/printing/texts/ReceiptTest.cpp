// Receipt texts of one document: the payment receipt of an invoice and the cash documents,
// compared whole, and what they do with the decimal separator.
#include <gtest/gtest.h>

#include <climits>

#include "printing/codepage/Utf8NaLatin2.h"
#include "tests/printing/texts/NoteFixture.h"

namespace {

using print_test::Doklad;
using print_test::ExpectLines;
using sysutils::EncodeDate;

// The own company's fields are the header lines of the payment receipt, printed in this order
// between the document number and the amounts.
class ReceiptTest : public print_test::NoteFixture {
  protected:
    ReceiptTest() {
        TAdrInfo& firma = Modul().Konfigurace.VlastniFirma;
        firma.Jmeno = "Pivovar Dolní Město a.s.";
        firma.Ulice = "Náměstí 5";
        firma.PSC = "59301";
        firma.ICO = "12345678";
        firma.DIC = "CZ12345678";
        firma.Provozovna = "Sklad Brno";
        firma.Ucet = "123-456/0100";
    }

    // Paid 1300 with 100 paid earlier; the expected receipt prints the payment as 1 200.00 with
    // rounding -0.40 beside the invoiced 1 234.50.
    static Doklad ZaplacenaFaktura() {
        Doklad d;
        d.CisloDokl = 2024017;
        d.Celkem = 1234.5;
        d.ZaplSklad = 100;
        d.Zaplaceno = 1300;
        d.ZaokrNew = -0.4;
        return d;
    }
};

// The indent prefixes every non-empty line, and the blank lines stay empty. A value line is the
// label and the padded amount, 29 characters after the indent, e.g. "Fakturováno :" (13) plus 8
// blanks plus "1 234.50" (8).
TEST_F(ReceiptTest, PaymentReceiptOfAnInvoiceWithIndentAndOwnCompany) {
    Modul().Konfigurace.OdsazeniZleva = "  ";
    const Doklad d = ZaplacenaFaktura();
    PridejDoklad(d);
    ExpectLines(TextDokladu(d), {
                                    "  Stvrzenka o zapl. faktury",
                                    "                       2024017",
                                    "",
                                    "  Pivovar Dolní Město a.s.",
                                    "  Náměstí 5",
                                    "  59301 ",
                                    "  12345678",
                                    "  CZ12345678",
                                    "  Sklad Brno",
                                    "  123-456/0100",
                                    "",
                                    "  Fakturováno :        1 234.50",
                                    "  Za obaly    :            0.00",
                                    "  Zapl. dříve :          100.00",
                                    "  Zaokrouhlení:           -0.40",
                                    "  Zaplaceno   :        1 200.00",
                                    "",
                                    "  Převzal     :",
                                    "",
                                    "  Podpis      :",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                });
}

TEST_F(ReceiptTest, OwnCompanyTownWithoutPostCodeAndNoOwnCompanyAtAll) {
    struct Case {
        std::string psc{}, obec{};
        std::vector<std::string> lines{};  // lines 4.. up to the first empty one
    } cases[] = {
        {"59301", "", {"59301 "}},
        {"", "Brno", {" Brno"}},
        {"", "", {}},
    };
    // One document serves every case; only the company settings change between cases.
    const Doklad d = ZaplacenaFaktura();
    PridejDoklad(d);
    for (const Case& c : cases) {
        // The whole company is reset each time so that fields from the fixture or an earlier case
        // cannot show up.
        Modul().Konfigurace.VlastniFirma = TAdrInfo{};
        Modul().Konfigurace.VlastniFirma.PSC = c.psc;
        Modul().Konfigurace.VlastniFirma.Obec = c.obec;
        const std::vector<std::string> text = TextDokladu(d);
        ASSERT_GE(text.size(), 4 + c.lines.size());
        std::vector<std::string> company(text.begin() + 3, text.begin() + 3 + c.lines.size());
        EXPECT_EQ(company, c.lines) << c.psc << "/" << c.obec;
        EXPECT_EQ(text[3 + c.lines.size()], "") << c.psc << "/" << c.obec;
    }
}

// Type 998 is a cash expense, so its note comes from PoznamkaVydajovePlatby and PoznamkaDoklad is
// ignored. Both texts wrap at 28 bytes: "Nafta do dodávky na cestu " is 27 bytes because "á" takes
// two, so "Brno" goes to the next line.
TEST_F(ReceiptTest, CashExpenseWithWrappedTextAndItsNote) {
    Modul().Konfigurace.PoznamkaVydajovePlatby = "Výdej schválil vedoucí skladu";
    Modul().Konfigurace.PoznamkaDoklad = "jiná poznámka";
    Doklad d;
    d.CisloDokl = 4711001;
    d.TypDokladu = 998;
    d.VarSymb = "88";
    d.Poznamka2 = "Nafta do dodávky na cestu Brno";
    d.Zaplaceno = 950;
    d.DatZaplace = EncodeDate(2024, 3, 5);
    PridejDoklad(d);
    ExpectLines(TextDokladu(d), {
                                    "Doklad č.: 4711001",
                                    "Var. sym.: 88",
                                    "Výdej hotovosti",
                                    "",
                                    "Text:",
                                    "Nafta do dodávky na cestu ",
                                    "Brno",
                                    "Zaplaceno  :          950.00",
                                    "",
                                    "Datum vystavení: 05/03/24",
                                    "Datum splatn.  : 05/03/24",
                                    "",
                                    "Výdej schválil vedoucí ",
                                    "skladu",
                                    "",
                                    "",
                                    "Podpis         :",
                                    "",
                                    "",
                                    "",
                                });
}

// Type 999 prints 1500.25 less the 500 paid earlier as 1 000.25. With no payment date the issue
// date stays empty, while Splatnost 0 from the defaults prints as 30/12/99, and no note line
// appears.
TEST_F(ReceiptTest, CashReceiptWithoutTextDateOrNote) {
    Modul().Konfigurace.OdsazeniZleva = " ";
    Doklad d;
    d.CisloDokl = 4711002;
    d.TypDokladu = 999;
    d.Zaplaceno = 1500.25;
    d.ZaplSklad = 500;
    PridejDoklad(d);
    ExpectLines(TextDokladu(d), {
                                    " Doklad č.: 4711002",
                                    " Var. sym.: ",
                                    " Příjem hotovosti",
                                    "",
                                    " Text:",
                                    " ",
                                    " Zaplaceno  :        1 000.25",
                                    "",
                                    " Datum vystavení: ",
                                    " Datum splatn.  : 30/12/99",
                                    "",
                                    "",
                                    " Podpis         :",
                                    "",
                                    "",
                                    "",
                                });
}

// The sampled types: 989 and below give the invoice receipt, 990 to 996 a cash receipt with
// PoznamkaDoklad, 997 the supplement, 998 an expense with its own note, and 999 a receipt with
// PoznamkaJinyDoklad.
TEST_F(ReceiptTest, TheTypeChoosesTheTextAndTheNote) {
    Modul().Konfigurace.PoznamkaDoklad = "Pozn. dokladu";
    Modul().Konfigurace.PoznamkaJinyDoklad = "Pozn. jiného dokladu";
    Modul().Konfigurace.PoznamkaVydajovePlatby = "Pozn. výdeje";
    struct Case {
        int typ{};
        std::string first{}, third{}, note{};
    } cases[] = {
        {0, "Stvrzenka o zapl. faktury", "", ""},
        {989, "Stvrzenka o zapl. faktury", "", ""},
        {990, "Doklad č.: 5000", "Příjem hotovosti", "Pozn. dokladu"},
        {996, "Doklad č.: 5000", "Příjem hotovosti", "Pozn. dokladu"},
        {997, "Dodatek k fak. č.: 5000", "", ""},
        {998, "Doklad č.: 5000", "Výdej hotovosti", "Pozn. výdeje"},
        {999, "Doklad č.: 5000", "Příjem hotovosti", "Pozn. jiného dokladu"},
    };
    // All cases share number 5000, but TypDokladu is part of the key, so each filter finds only
    // its own document.
    for (const Case& c : cases) {
        Doklad d;
        d.CisloDokl = 5000;
        d.TypDokladu = c.typ;
        d.Zaplaceno = 10;
        PridejDoklad(d);
        const std::vector<std::string> text = TextDokladu(d);
        ASSERT_GE(text.size(), 15u) << c.typ;
        EXPECT_EQ(text[0], c.first) << c.typ;
        if (!c.third.empty()) {
            EXPECT_EQ(text[2], c.third) << c.typ;
            EXPECT_EQ(text[11], c.note) << c.typ;
        }
    }
}

// Amounts whose absolute value stays below 0.02 count as nothing: 0.01 paid and 0.01 for packaging
// give neither header, while 0.02 of either does. Any rounding from 0.01 on, in either direction,
// adds its line.
TEST_F(ReceiptTest, ThresholdsOfPaymentPackagingAndRounding) {
    struct Case {
        double zaplaceno{}, zaObaly{}, zaokrNew{};
        bool receipt{}, supplement{}, rounding{};
    } cases[] = {
        {0.01, 0.01, 0, false, false, false}, {-0.01, -0.01, 0, false, false, false},
        {0.02, 0, 0, true, false, false},     {0, 0.02, 0, false, true, false},
        {10, 0, 0.01, true, false, true},     {10, 0, -0.01, true, false, true},
        {10, 0, 0, true, false, false},
        // the thresholds hold for the absolute values
        {-0.02, 0, 0, true, false, false},    {0, -0.02, 0, false, true, false},
    };
    for (const Case& c : cases) {
        Doklad d;
        d.Celkem = 100;
        d.Zaplaceno = c.zaplaceno;
        d.ZaObaly = c.zaObaly;
        d.ZaokrNew = c.zaokrNew;
        PridejDoklad(d);
        const std::vector<std::string> text = TextDokladu(d);
        const auto has = [&](const std::string& start) {
            return std::any_of(text.begin(), text.end(),
                               [&](const std::string& l) { return l.rfind(start, 0) == 0; });
        };
        const std::string what = std::to_string(c.zaplaceno) + " " + std::to_string(c.zaObaly) +
                                 " " + std::to_string(c.zaokrNew);
        EXPECT_EQ(has("Stvrzenka o zapl. faktury"), c.receipt) << what;
        EXPECT_EQ(has("Dodatek k fak. č.: "), c.supplement) << what;
        EXPECT_EQ(has("Zaokrouhlení:"), c.rounding) << what;
        // With neither the receipt nor the supplement the document yields no lines at all.
        if (!c.receipt && !c.supplement) {
            EXPECT_TRUE(text.empty()) << what;
        }
    }
}

// The packaging amount is printed negated from a cent on; a smaller one keeps its sign.
TEST_F(ReceiptTest, ThePackagingLineIsNegatedFromACent) {
    struct Case {
        double zaObaly;
        std::string line;
    } cases[] = {
        {0.01, "Za obaly    :           -0.01"},
        {-0.01, "Za obaly    :            0.01"},
        {0, "Za obaly    :            0.00"},
    };
    // Paying 10 makes the receipt print, so the packaging line exists even when ZaObaly is zero.
    for (const Case& c : cases) {
        Doklad d;
        d.Celkem = 100;
        d.Zaplaceno = 10;
        d.ZaObaly = c.zaObaly;
        PridejDoklad(d);
        const std::vector<std::string> text = TextDokladu(d);
        const auto line = std::find_if(text.begin(), text.end(), [](const std::string& l) {
            return l.rfind("Za obaly", 0) == 0;
        });
        ASSERT_NE(line, text.end()) << c.zaObaly;
        EXPECT_EQ(*line, c.line) << c.zaObaly;
    }
}

TEST_F(ReceiptTest, TextsUseAPointAndLeaveTheDevicesSeparator) {
    // The scope sets the device separator to a comma; the texts must still show points and leave
    // the comma in place afterwards.
    sysutils::DecimalSeparatorScope device(',');
    Doklad d = ZaplacenaFaktura();
    PridejDoklad(d);
    const std::vector<std::string> invoice = TextDokladu(d);
    EXPECT_EQ(invoice.at(11), "Fakturováno :        1 234.50");
    EXPECT_EQ(sysutils::DecimalSeparator, ',');

    // A new number and type 999 give a second document in the same table, printed as a cash
    // receipt of 1300 less the 100 paid earlier.
    d.CisloDokl = 2;
    d.TypDokladu = 999;
    PridejDoklad(d);
    EXPECT_EQ(TextDokladu(d).at(6), "Zaplaceno  :        1 200.00");
    EXPECT_EQ(sysutils::DecimalSeparator, ',');
}

// ZaObaly 20 makes a supplement whose packaging list must be read. Closing the packaging table
// after PripravTisk makes that read throw midway.
TEST_F(ReceiptTest, AnErrorEndsTheTextKeepsItsLinesAndSetsTheSeparatorBack) {
    sysutils::DecimalSeparatorScope device(',');
    Doklad d = ZaplacenaFaktura();
    d.ZaObaly = 20;
    PridejDoklad(d);
    PripravTisk(d);
    Modul().DBVraceneObaly.Close();
    std::vector<std::string> radky;
    EXPECT_THROW(Modul().TextDokladu(radky), std::exception);
    EXPECT_EQ(sysutils::DecimalSeparator, ',');
    ASSERT_FALSE(radky.empty());
    EXPECT_EQ(radky.front(), "Dodatek k fak. č.: 2024017");
    // The lines written before the error stay in radky, ending at the column heading of the
    // packaging list.
    EXPECT_EQ(radky.back(), " Vráceno ks / Cena / Hodnota");
    // the packaging of the other documents is not left behind this document's filter
    EXPECT_FALSE(Modul().DBVraceneObaly.Filtered());
    EXPECT_EQ(Modul().DBVraceneObaly.Filter(), "");
}

// Utf8NaLatin2 turns each UTF-8 letter into one byte, so Czech letters come out as single bytes
// while ASCII stays as it is.
TEST_F(ReceiptTest, AReceiptReachesThePrinterInCodePage852) {
    const Doklad d = ZaplacenaFaktura();
    PridejDoklad(d);
    const std::vector<std::string> text = TextDokladu(d);
    struct Case {
        size_t line{};
        std::string bytes{};
    } cases[] = {
        {3, "Pivovar Doln\xA1 M\xD8sto a.s."},
        {4, "N\xA0m\xD8st\xA1 5"},
        {11, "Fakturov\xA0no :        1 234.50"},
        {13, "Zapl. d\xFD\xA1ve :          100.00"},
        {14, "Zaokrouhlen\xA1:           -0.40"},
        {17,
         "P\xFD"
         "evzal     :"},
    };
    for (const Case& c : cases) {
        const std::string printed = Utf8NaLatin2(text.at(c.line));
        EXPECT_EQ(printed, c.bytes) << text.at(c.line);
    }
    // one byte per letter on paper: the padded value lines fill the width plus one
    EXPECT_EQ(Utf8NaLatin2(text.at(11)).size(), 29u);
}

// With a width below one nothing is padded or wrapped: the amount follows its label directly, the
// packaging row is "2 / 10.00 / 20.00", and "Podpis" stays sixth from the end.
TEST_F(ReceiptTest, ALineWidthBelowOneNeitherFailsNorLoops) {
    int cislo = 100;
    for (int width : {0, -1, INT_MIN}) {
        Modul().DelkaRadku = width;
        Doklad faktura = ZaplacenaFaktura();
        // Each width gets new document numbers so that the filters never match the documents of an
        // earlier pass.
        faktura.CisloDokl = ++cislo;
        faktura.ZaObaly = 20;
        PridejDoklad(faktura);
        PridejObal(faktura, {.Nazev = "Přepravka", .Vraceno = 2, .CenaKAR = 10});
        const std::vector<std::string> text = TextDokladu(faktura);
        EXPECT_NE(std::find(text.begin(), text.end(), "Fakturováno :1 234.50"), text.end())
            << width;
        EXPECT_NE(std::find(text.begin(), text.end(), "2 / 10.00 / 20.00"), text.end()) << width;
        EXPECT_EQ(text.at(text.size() - 6), "Podpis      :") << width;

        Doklad prijem;
        prijem.CisloDokl = ++cislo;
        // Type 997 with its own text must print that text whole on one line, since no wrapping
        // happens at these widths.
        prijem.TypDokladu = 997;
        prijem.Poznamka2 = "Obaly vrácené z akce na náměstí";
        PridejDoklad(prijem);
        const std::vector<std::string> universal = TextDokladu(prijem);
        EXPECT_NE(std::find(universal.begin(), universal.end(), prijem.Poznamka2), universal.end())
            << width;
    }
}

}  // namespace
