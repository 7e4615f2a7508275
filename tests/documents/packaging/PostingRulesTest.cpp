// The posting rule of a returned-packaging row, driven as the driver does it: a quantity typed
// into the entry grid and Enter. Every case reads back the row, the document, the customer's
// account (and the rows that must stay as they were), the boxes and the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/documents/packaging/PackagingFixture.h"

namespace {

using namespace packaging_test;

struct Switches {
    bool limit = false;     // NahlasitPrekroceniObalovehoKonta
    bool kontrola = false;  // KontrolovatCastkuObaluNaDokladu
    bool zakaz = false;     // ZakazatPrekroceniCastkyObaluNaDokladu
};

struct PostCase {
    const char* name{};
    Doklad doklad{};
    Obal radek{};
    Konto konto{};  // the customer's row of the type (adresa 0: none)
    Switches prepinace{};
    const char* napsano{};
    // expected
    double vraceno{};
    double zaObaly{};
    double zaokrNew{};
    double vracenoKonta{};  // the account row's Vraceno afterwards
    std::vector<std::string> hlaseni{};
    const char* radekLogu{};  // nullptr: no "Vraceno " line
};

class PostingRule : public PackagingFixture, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostingRule, BooksTheTypedQuantity) {
    const PostCase& c = GetParam();
    Dm().JednotkyZaokrouhleni.SetValue("KS", "0.5");
    Dm().JednotkyZaokrouhleni.SetValue("BAL", "10");
    Dm().Konfigurace.NahlasitPrekroceniObalovehoKonta = c.prepinace.limit;
    Dm().Konfigurace.KontrolovatCastkuObaluNaDokladu = c.prepinace.kontrola;
    Dm().Konfigurace.ZakazatPrekroceniCastkyObaluNaDokladu = c.prepinace.zakaz;
    AddDocument(c.doklad);
    AddReturned(c.radek);
    AddAccount({2, c.radek.kod, 50, 7});  // another customer, the same type
    if (c.konto.adresa != 0) AddAccount(c.konto);
    AddAccount({1, "JINY", 50, 8});  // the customer's other type
    const std::vector<std::string> predtim = AccountRows();
    for (const std::string& text : c.hlaseni) boxes.Expect(WarningBox(text));

    OpenEntry();
    TypeQuantity(1, c.napsano);

    dbf::TDbf& vracene = Dm().DBVraceneObaly;
    EXPECT_EQ(vracene.State(), dbf::TDataSetState::dsBrowse);
    vracene.First();
    EXPECT_DOUBLE_EQ(vracene.FieldByName("Vraceno").AsFloat(), c.vraceno);
    EXPECT_NEAR(Document("ZaObaly"), c.zaObaly, 1e-9);
    EXPECT_NEAR(Document("ZaokrNew"), c.zaokrNew, 1e-9);
    std::vector<std::string> potom = predtim;
    if (c.konto.adresa != 0) {
        potom[1] = "1/" + c.radek.kod + "=" + sysutils::FloatToStr(c.vracenoKonta);
    }
    EXPECT_EQ(AccountRows(), potom);
    EXPECT_TRUE(Dm().DBObalKonto.Filter().empty());
    EXPECT_FALSE(Dm().DBObalKonto.Filtered());
    if (c.radekLogu != nullptr) {
        EXPECT_NE(Log().find(c.radekLogu), std::string::npos) << Log();
    } else {
        EXPECT_EQ(Log().find(" - Vraceno "), std::string::npos) << Log();
    }
}

const Konto kKonto{1, "KAR", 100, 0};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PostingRule,
    ::testing::Values(
        PostCase{"HalfStepRoundsDown", {}, {"KAR"}, kKonto, {}, "1.2", 1, 5, 0, 1, {},
                 "Vraceno 1 Obal.\r\n"},
        PostCase{"HalfStepRoundsHalfUp", {}, {"KAR"}, kKonto, {}, "1.25", 1.5, 7.5, 0.5, 1.5, {},
                 "Vraceno 1.5 Obal."},
        PostCase{"StepTen", {}, {"KAR", 1, "bal"}, kKonto, {}, "15", 20, 20, 0, 20, {},
                 "Vraceno 20 Obal."},
        PostCase{"UnitWithoutStepKeepsTheQuantity", {}, {"KAR", 5, "l"}, kKonto, {}, "1.2", 1.2,
                 6, 0, 1.2, {}, "Vraceno 1.2 Obal."},
        PostCase{"TotalEqualToTheValuePasses", {.ZaObaly = 90}, {"KAR"}, kKonto,
                 {.kontrola = true}, "2", 2, 100, 0, 2, {}, "Vraceno 2 Obal."},
        PostCase{"TotalAboveTheValueWarnsAndBooks", {.ZaObaly = 90}, {"KAR"}, kKonto,
                 {.kontrola = true}, "3", 3, 105, 0, 3, {kNadDoklad}, "Vraceno 3 Obal."},
        PostCase{"TotalAboveTheValueIsRefused", {.ZaObaly = 90}, {"KAR"}, kKonto,
                 {.kontrola = true, .zakaz = true}, "3", 0, 90, 0, 0, {kNadDoklad},
                 "Vraceno 0 Obal."},
        PostCase{"TheRoundingIsPartOfTheValue", {.ZaObaly = 90, .ZaokrNew = 0.40}, {"KAR"},
                 kKonto, {.kontrola = true}, "2", 2, 100, 0, 2, {}, "Vraceno 2 Obal."},
        // 10 of the document's ZaObaly are the row's old 2; only the 18 more count
        PostCase{"OnlyTheChangeCountsTowardsTheTotal", {.ZaObaly = 10}, {"KAR", 5, "ks", 2},
                 kKonto, {.kontrola = true}, "20", 20, 100, 0, 18, {}, "Vraceno 20 Obal."},
        // the value is 100 - 0.40: a total of 100 is above it
        PostCase{"ANegativeRoundingLowersTheValue", {.ZaObaly = 90, .ZaokrNew = -0.40}, {"KAR"},
                 kKonto, {.kontrola = true}, "2", 2, 100, 0, 2, {kNadDoklad}, "Vraceno 2 Obal."},
        PostCase{"PaidCashCountsTowardsTheTotal", {.Zaplaceno = 95}, {"KAR"}, kKonto,
                 {.kontrola = true, .zakaz = true}, "2", 0, 0, 0, 0, {kNadDoklad},
                 "Vraceno 0 Obal."},
        PostCase{"CreditNoteIsNeverChecked", {.ZaObaly = 90, .JeDobropis = true}, {"KAR"}, kKonto,
                 {.kontrola = true, .zakaz = true}, "3", 3, 105, 0, 3, {}, "Vraceno 3 Obal."},
        PostCase{"RoundingDifferenceDown", {.Celkem = 100.40}, {"KAR"}, kKonto, {}, "2", 2, 10,
                 -0.40, 2, {}, "Vraceno 2 Obal."},
        PostCase{"RoundingDifferenceHalfUp", {.Celkem = 100.50}, {"KAR"}, kKonto, {}, "2", 2, 10,
                 0.50, 2, {}, "Vraceno 2 Obal."},
        // 128.20 - 0.70 is 127.4999... in binary; the stored cents make it 127.50.
        PostCase{"RoundingDifferenceAtStoredCents", {.Celkem = 128.20}, {"KAR", 0.35}, kKonto,
                 {}, "2", 2, 0.70, 0.50, 2, {}, "Vraceno 2 Obal."},
        // 1.5 x 350.73 is 526.095, stored as 526.10: the difference works from 526.10.
        PostCase{"HalfCentAmountRoundsFromItsStoredCents", {.Celkem = 8544.35}, {"KAR", 350.73},
                 kKonto, {}, "1.25", 1.5, 526.10, -0.25, 1.5, {}, "Vraceno 1.5 Obal."},
        PostCase{"HalfCentAmountOnASmallDocument", {.Celkem = 9.90}, {"KAR", 2.33}, kKonto, {},
                 "1.25", 1.5, 3.50, -0.40, 1.5, {}, "Vraceno 1.5 Obal."},
        // a value of a cent is a value: the amount due 0.01 - 10.40 + 0.39 is whole
        PostCase{"ADocumentOfACentRoundsItsAmountDue", {.Celkem = 0.01}, {"KAR", 5.20}, kKonto,
                 {}, "2", 2, 10.40, 0.39, 2, {}, "Vraceno 2 Obal."},
        PostCase{"DocumentWithoutValueRoundsThePackagingAmount", {.Celkem = 0}, {"KAR", 5.20},
                 kKonto, {}, "2", 2, 10.40, -0.40, 2, {}, "Vraceno 2 Obal."},
        PostCase{"AboveTheAllowanceWarnsAndBooks", {}, {"KAR"}, {1, "KAR", 3, 1},
                 {.limit = true}, "3", 3, 15, 0, 4, {kNadKonto}, "Vraceno 3 Obal."},
        PostCase{"TheWholeAllowancePasses", {}, {"KAR"}, {1, "KAR", 3, 1}, {.limit = true}, "2",
                 2, 10, 0, 3, {}, "Vraceno 2 Obal."},
        // allowance 4 - 2 + 2 (the row's old quantity): 4 passes, 4.5 warns
        PostCase{"TheOldQuantityIsPartOfTheAllowance", {.ZaObaly = 10},
                 {"KAR", 5, "ks", 2}, {1, "KAR", 4, 2}, {.limit = true}, "4", 4, 20, 0, 4,
                 {}, "Vraceno 4 Obal."},
        PostCase{"AboveTheAllowanceWithTheOldQuantityWarns", {.ZaObaly = 10},
                 {"KAR", 5, "ks", 2}, {1, "KAR", 4, 2}, {.limit = true}, "4.5", 4.5, 22.5, 0.5,
                 4.5, {kNadKonto}, "Vraceno 4.5 Obal."},
        // allowance 0 - 3 + 1 is below 0, yet a quantity of 0 never warns
        PostCase{"AZeroQuantityNeverWarns", {.ZaObaly = 5}, {"KAR", 5, "ks", 1},
                 {1, "KAR", 0, 3}, {.limit = true}, "0", 0, 0, 0, 2, {}, "Vraceno 0 Obal."},
        PostCase{"ANegativeQuantityNeverWarns", {}, {"KAR"}, {1, "KAR", 0, 0},
                 {.limit = true, .kontrola = true}, "-1", -1, -5, 0, -1, {},
                 "Vraceno -1 Obal."},
        PostCase{"BothWarningsInOnePost", {.ZaObaly = 90}, {"KAR"}, {1, "KAR", 1, 0},
                 {.limit = true, .kontrola = true}, "3", 3, 105, 0, 3, {kNadKonto, kNadDoklad},
                 "Vraceno 3 Obal."},
        PostCase{"ACodeWithAQuoteSelectsItsOwnRow", {}, {"K\"1"}, {1, "K\"1", 10, 1}, {}, "2", 2,
                 10, 0, 3, {}, "Vraceno 2 Obal."},
        PostCase{"NoCustomerAccountBooksTheDocumentOnly", {}, {"KAR", 5, "ks", 0, -1}, kKonto,
                 {.limit = true, .kontrola = true}, "1.2", 1.2, 6, 0, 0, {}, nullptr},
        PostCase{"AnEmptyCodeBooksNothing", {.ZaokrNew = 0.3}, {""}, {}, {.limit = true}, "4", 4,
                 0, 0.3, 0, {}, nullptr}),
    [](const ::testing::TestParamInfo<PostCase>& info) { return info.param.name; });
// clang-format on

TEST_F(PackagingFixture, ATypeMissingFromTheAccountCountsAsZeroAndGetsItsRow) {
    Dm().Konfigurace.NahlasitPrekroceniObalovehoKonta = true;
    AddDocument({.Celkem = 1000});
    AddReturned({"PAL", 100, "ks", 0, 1, 4, "Paleta"});
    AddAccount({1, "KAR", 10, 0});
    AddAccount({2, "PAL", 10, 0});
    boxes.Expect(WarningBox(kNadKonto));
    OpenEntry();
    TypeQuantity(1, "2");

    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 200);
    EXPECT_EQ(AccountRows(), (std::vector<std::string>{"1/KAR=0", "2/PAL=0", "1/PAL=2"}));
    dbf::TDbf& konto = Dm().DBObalKonto;
    konto.Last();
    EXPECT_EQ(konto.FieldByName("Nazev").AsString(), "Paleta");
    EXPECT_EQ(konto.FieldByName("Poradi").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(konto.FieldByName("Cena").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(konto.FieldByName("CenaKAR").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(konto.FieldByName("Zustatek").AsFloat(), 0);
}

// Only -1 means no account: customer 0 has one, and its row is rounded, checked and booked.
TEST_F(PackagingFixture, ACustomerNumberedZeroHasAnAccount) {
    Dm().JednotkyZaokrouhleni.SetValue("KS", "0.5");
    Dm().Konfigurace.NahlasitPrekroceniObalovehoKonta = true;
    AddDocument({.IDAdresy = 0});
    AddReturned({"KAR", 5, "ks", 0, 0});
    AddAccount({0, "KAR", 1, 0});
    AddAccount({1, "KAR", 50, 0});
    boxes.Expect(WarningBox(kNadKonto));
    OpenEntry();
    TypeQuantity(1, "2.2");

    Dm().DBVraceneObaly.First();
    EXPECT_DOUBLE_EQ(Dm().DBVraceneObaly.FieldByName("Vraceno").AsFloat(), 2);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 10);
    EXPECT_EQ(AccountRows(), (std::vector<std::string>{"0/KAR=2", "1/KAR=0"}));
    EXPECT_NE(Log().find("Vraceno 2 Obal."), std::string::npos) << Log();
}

TEST_F(PackagingFixture, EachPostBooksOnlyItsOwnDifference) {
    AddDocument({});
    AddReturned({"KAR"});
    AddReturned({"PAL", 10, "ks", 0, 1, 2});
    AddAccount({1, "KAR", 50, 0});
    AddAccount({1, "PAL", 50, 0});
    OpenEntry();
    TypeQuantity(1, "4");
    TypeQuantity(1, "1");  // 4 -> 1
    TypeQuantity(2, "3");
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 1 * 5 + 3 * 10);
    EXPECT_EQ(AccountRows(), (std::vector<std::string>{"1/KAR=1", "1/PAL=3"}));

    // An edit given up with Escape books nothing.
    Dm().DBVraceneObaly.SetRecNo(1);
    QTest::keyClicks(&Grid(), "9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 35);
    Dm().DBVraceneObaly.SetRecNo(2);
    EXPECT_EQ(AccountRows(), (std::vector<std::string>{"1/KAR=1", "1/PAL=3"}));
}

// A table error in the middle of a post: the box, what was booked before the error stays, the
// row is still written, and nothing half-booked is left open.
struct FailureCase {
    const char* name{};
    double cena{};
    double vracenoKonta{};
    double zaObaly{};     // expected
    const char* chyba{};  // part of the engine's message
};

class PostingFailure : public PackagingFixture,
                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PostingFailure, IsReportedAndTheRowStillWritten) {
    const FailureCase& c = GetParam();
    Dm().Konfigurace.KontrolovatCastkuObaluNaDokladu = false;
    AddDocument({});
    AddReturned({"KAR", c.cena});
    AddAccount({1, "KAR", 0, c.vracenoKonta});
    boxes.Expect({.Caption = "Ukládání dokladu", .Flags = lcl::MB_OK | lcl::MB_ICONHAND});
    OpenEntry();
    TypeQuantity(1, "2");

    ASSERT_EQ(boxes.Shown().size(), 1u);
    const std::string& text = boxes.Shown()[0].Request.Text;
    EXPECT_EQ(text.rfind("Při ukládání došlo k chybě.\r\nAsi nebudou souhlasit částky za obaly "
                         "na dokladu.\r\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(c.chyba), std::string::npos) << text;
    EXPECT_NE(Log().find("Chyba DBVraceneObalyBeforePost: "), std::string::npos);
    EXPECT_EQ(Dm().DBDoklad.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(Dm().DBObalKonto.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), c.zaObaly);
    Dm().DBVraceneObaly.First();
    EXPECT_DOUBLE_EQ(Dm().DBVraceneObaly.FieldByName("Vraceno").AsFloat(), 2);
    EXPECT_EQ(AccountRows(),
              (std::vector<std::string>{"1/KAR=" + sysutils::FloatToStr(c.vracenoKonta)}));
    EXPECT_FALSE(Dm().DBObalKonto.Filtered());

    // The program goes on: the next post books normally.
    Dm().DBDoklad.Edit();
    Dm().DBDoklad.FieldByName("ZaObaly").SetAsFloat(0);
    Dm().DBDoklad.Post();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostingFailure,
    ::testing::Values(
        // The document's amount does not fit its field: nothing is booked.
        FailureCase{"DocumentAmountTooLarge", 900000000, 0, 0, "ZaObaly"},
        // The document is booked, the account's quantity does not fit: the box warns of it.
        FailureCase{"AccountQuantityTooLarge", 5, 999999999, 10, "Vraceno"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
