// The cash receipt opened from the document menu: the amount stored as the document's payment
// on OK, the question when it differs from the amount due, and what is never stored.
#include <QLineEdit>
#include <QToolButton>

#include "documents/calculator/VROCalc.h"
#include "platform/lcl/dbcontrols/DBText.h"
#include "platform/winapi/Sip.h"
#include "tests/documents/menu/DokladyFixture.h"
#include "tests/platform/lcl/AskedInputHints.h"

namespace {

using documents_test::DokladyFixture;

// The clock is set to 18:00 of this day (0.75 of a day). The tests expect DatZaplace to equal
// kDnes itself, so the stored payment date drops the time of day.
const sysutils::TDateTime kDnes = sysutils::EncodeDate(2024, 5, 17);

// The expected question text, with the amount as typed and the amount due as the form shows it.
std::string Dotaz(const std::string& castka, const std::string& doplatek) {
    return "Částka " + castka + " Kč neodpovídá doplatku za doklad ve výši " + doplatek +
           " Kč.\r\nPokračovat?";
}

class PrijemHotovostiTest : public DokladyFixture {
  protected:
    PrijemHotovostiTest() {
        sysutils::SetClock([] { return kDnes + 0.75; });
    }

    TPrijemHotForm& Prijem() { return *PrijemHotForm; }

    // Button3 of the document menu opens the receipt for that document. The ASSERT stops only this
    // helper.
    void OtevriPrijem(int cislo) {
        OtevriMenu(cislo);
        Klikni(MenuDokladForm->Button3);
        ASSERT_TRUE(Prijem().isVisible());
    }
    // Sets the text directly, without key events, so no input filtering applies.
    void Napis(const std::string& castka) {
        Prijem().Edit1->setText(QString::fromStdString(castka));
    }
    // Queues the yes/no question the next click must raise, together with the answer the responder
    // gives to it.
    void ExpectDotaz(const std::string& castka, const std::string& doplatek, int odpoved) {
        boxes.Expect({.Caption = "Příjem hotovosti",
                      .Text = Dotaz(castka, doplatek),
                      .Flags = lcl::MB_YESNO | lcl::MB_ICONQUESTION,
                      .Answer = odpoved});
    }
    // The exclamation box shown when the amount cannot be stored. Its caption ends with a period,
    // unlike the question's.
    void ExpectNeulozeno() {
        boxes.Expect({.Caption = "Příjem hotovosti.",
                      .Text = "Uvedená částka se nepovedla uložit.",
                      .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});
    }
    // Zaplaceno and DatZaplace of the document as stored in its file.
    std::pair<double, double> Ulozeno(int cislo) {
        DataModule1->DBDoklad.Close();
        DataModule1->DBDoklad.Open();
        return {Pole(cislo, "Zaplaceno"), Pole(cislo, "DatZaplace")};
    }
};

TEST_F(PrijemHotovostiTest, TheMenuFillsTheAddressesTheRemainderAndTheAmountDue) {
    struct Pripad {
        int Cislo;
        std::string OdberneMisto, Fakturacni, Zbyva, Castka;
    };
    // Document 502 has already had 30 paid, which the remainder shown in its case reflects.
    Uprav(502, [](dbf::TDbf& d) { d.FieldByName("Zaplaceno").SetAsFloat(30); });
    const Pripad pripady[] = {
        {501, "Hospoda U Lípy, , Hlavní 5, 60200, Brno", "Fa 501, , Fakturační 1, Praha", "210 Kč",
         "210"},
        {502, "Stánek na trhu", "Fa 502, , Fakturační 1, Praha", "70 Kč", "100.4"},
        {505, "Jiný doklad", "Fa 505, , Fakturační 1, Praha", "60 Kč", "60"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.Cislo);
        OtevriPrijem(p.Cislo);
        EXPECT_EQ(Text(Prijem().Label9), p.OdberneMisto);
        EXPECT_EQ(Text(Prijem().Label13), p.Fakturacni);
        EXPECT_EQ(Text(Prijem().Label11), p.Zbyva);
        EXPECT_EQ(Prijem().Edit1->text().toStdString(), p.Castka);
        EXPECT_EQ(Text(Prijem().DBText1), std::to_string(p.Cislo));
        EXPECT_EQ(Prijem().focusWidget(), Prijem().Edit1);
        EXPECT_EQ(DataModule1->PosledniOkno, Prijem().Handle());
        EXPECT_EQ(NoveRadkyLogu().back(), "Zadava se platba dokladu " + std::to_string(p.Cislo));
        // Button2 leaves each case without storing, so the next one opens from a clean menu.
        Klikni(Prijem().Button2);
        MenuDokladForm->Close();
    }
}

// The amount due of 501 is 210. The sum of the typed amount and ZaplSklad is what is stored and
// compared: with ZaplSklad 100, "110" gives 210 and no question, while "210" gives 310 and asks.
// "210.009" is stored rounded as 210.01 without asking, while "210.01" asks.
TEST_F(PrijemHotovostiTest, OkStoresTheAmountAndAsksOnlyWhenItDiffersFromTheAmountDue) {
    struct Pripad {
        std::string Castka;
        double ZaplSklad;
        bool Dotaz;
        double Zaplaceno;
    };
    const Pripad pripady[] = {
        {"210", 0, false, 210},       {"200", 0, true, 200},         {"210.009", 0, false, 210.01},
        {"209.991", 0, false, 209.99}, {"210.01", 0, true, 210.01},  {"209.99", 0, true, 209.99},
        {"210", 100, true, 310},      {"110", 100, false, 210},      {"-5", 0, true, -5},
    };
    for (const Pripad& p : pripady) {
        // A case with a question runs once for each answer; a case without one has nothing to
        // refuse.
        for (int odpoved : {lcl::IDNO, lcl::IDYES}) {
            if (!p.Dotaz && odpoved == lcl::IDNO) continue;
            SCOPED_TRACE(p.Castka + (odpoved == lcl::IDNO ? " No" : " Yes"));
            // Each round resets the record, so what one round stored does not feed the next.
            Uprav(501, [&](dbf::TDbf& d) {
                d.FieldByName("Zaplaceno").SetAsFloat(0);
                d.FieldByName("ZaplSklad").SetAsFloat(p.ZaplSklad);
                d.FieldByName("DatZaplace").Clear();
            });
            OtevriPrijem(501);
            Napis(p.Castka);
            if (p.Dotaz) ExpectDotaz(p.Castka, "210", odpoved);
            Klikni(Prijem().Button1);
            // The amount and date are already stored when the question is asked. "No" only keeps
            // the window open, and Button2 then leaves with what was stored.
            EXPECT_EQ(Prijem().isVisible(), odpoved == lcl::IDNO);
            const auto [zaplaceno, datum] = Ulozeno(501);
            EXPECT_DOUBLE_EQ(zaplaceno, p.Zaplaceno);
            EXPECT_EQ(datum, kDnes);
            if (Prijem().isVisible()) Klikni(Prijem().Button2);  // keeps what was stored
            EXPECT_FALSE(Prijem().isVisible());
            EXPECT_DOUBLE_EQ(Ulozeno(501).first, p.Zaplaceno);
            MenuDokladForm->Close();
        }
    }
}

// The limit holds for every amount due, also where the binary difference of the two amounts
// lies a little above 0.009 (100 - 99.991).
TEST_F(PrijemHotovostiTest, ADifferenceOfUpToNineThousandthsPassesWhateverTheAmountDue) {
    struct Pripad {
        double Celkem, ZaplSklad;
        std::string Doplatek, Castka;
        bool Dotaz;
        double Zaplaceno;
        double ZaokrNew = 0;
    };
    // The amount due is Celkem plus ZaokrNew, with ZaObaly set to 0. In the last two cases, 100.4
    // + (−0.4) = 100, so "100.4" asks. With ZaplSklad 60.5, "39.491" makes 99.991, which passes,
    // but "39.49" does not.
    const Pripad pripady[] = {
        {100, 0, "100", "100.009", false, 100.01},  {100, 0, "100", "99.991", false, 99.99},
        {100, 0, "100", "100.01", true, 100.01},    {100, 0, "100", "99.99", true, 99.99},
        {210, 0, "210", "210.009", false, 210.01},  {210, 0, "210", "209.991", false, 209.99},
        {210, 0, "210", "210.01", true, 210.01},    {210, 0, "210", "209.99", true, 209.99},
        {99.99, 0, "99.99", "99.999", false, 100},  {99.99, 0, "99.99", "99.981", false, 99.98},
        {99.99, 0, "99.99", "100", true, 100},      {99.99, 0, "99.99", "99.98", true, 99.98},
        {100, 60.5, "100", "39.491", false, 99.99}, {100, 60.5, "100", "39.49", true, 99.99},
        {99999999.99, 0, "99999999.99", "99999999.981", false, 99999999.98},
        {99999999.99, 0, "99999999.99", "99999999.98", true, 99999999.98},
        // the rounding difference is part of the amount due
        {100.4, 0, "100", "99.991", false, 99.99, -0.4},
        {100.4, 0, "100", "100.4", true, 100.4, -0.4},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.Doplatek + " / " + p.Castka);
        Uprav(501, [&](dbf::TDbf& d) {
            d.FieldByName("Celkem").SetAsFloat(p.Celkem);
            d.FieldByName("ZaObaly").SetAsFloat(0);
            d.FieldByName("ZaokrNew").SetAsFloat(p.ZaokrNew);
            d.FieldByName("Zaplaceno").SetAsFloat(0);
            d.FieldByName("ZaplSklad").SetAsFloat(p.ZaplSklad);
        });
        OtevriPrijem(501);
        Napis(p.Castka);
        if (p.Dotaz) ExpectDotaz(p.Castka, p.Doplatek, lcl::IDYES);
        Klikni(Prijem().Button1);
        // No expected box is left unshown, so every queued question was asked.
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_FALSE(Prijem().isVisible());
        EXPECT_DOUBLE_EQ(Ulozeno(501).first, p.Zaplaceno);
        MenuDokladForm->Close();
    }
}

// With ZaplSklad 10, "150" stores 160. The second "OK" with "200" stores 210 in its place, not
// added to 160, and because that equals the amount due it asks nothing and closes.
TEST_F(PrijemHotovostiTest, ChoosingOkAgainReplacesTheEarlierAmount) {
    Uprav(501, [](dbf::TDbf& d) { d.FieldByName("ZaplSklad").SetAsFloat(10); });
    OtevriPrijem(501);
    Napis("150");
    ExpectDotaz("150", "210", lcl::IDNO);
    Klikni(Prijem().Button1);
    EXPECT_DOUBLE_EQ(Ulozeno(501).first, 160);
    Napis("200");
    Klikni(Prijem().Button1);
    EXPECT_FALSE(Prijem().isVisible());
    EXPECT_DOUBLE_EQ(Ulozeno(501).first, 210);
}

TEST_F(PrijemHotovostiTest, AnEmptyAmountStoresNothingAndComparesWhatWasPaidBefore) {
    struct Pripad {
        double ZaplSklad;
        bool Dotaz;
    };
    // An empty amount adds nothing. With ZaplSklad 210 the sum matches the amount due and nothing
    // is asked, but with ZaplSklad 0 the question comes. In both cases the earlier Zaplaceno of 5
    // and the empty date stay.
    for (const Pripad& p : {Pripad{0, true}, Pripad{210, false}}) {
        SCOPED_TRACE(p.ZaplSklad);
        Uprav(501, [&](dbf::TDbf& d) {
            d.FieldByName("Zaplaceno").SetAsFloat(5);
            d.FieldByName("ZaplSklad").SetAsFloat(p.ZaplSklad);
        });
        OtevriPrijem(501);
        Napis("");
        if (p.Dotaz) ExpectDotaz("", "210", lcl::IDYES);
        Klikni(Prijem().Button1);
        EXPECT_FALSE(Prijem().isVisible());
        const auto [zaplaceno, datum] = Ulozeno(501);
        EXPECT_EQ(zaplaceno, 5);
        EXPECT_EQ(datum, 0);
        MenuDokladForm->Close();
    }
}

TEST_F(PrijemHotovostiTest, AnAmountThatIsNotANumberLeavesTheRecordAsItWas) {
    // Each string fails as a number: "1,5" fails under the '.' separator, and "   " and "- 5" fail
    // as well. Too many digits and too large an exponent fail too.
    const std::string spatne[] = {"abc", "12a", "1.2.3", "1,5", "   ", "9999999999999", "1e400",
                                  "- 5"};
    for (const std::string& castka : spatne) {
        SCOPED_TRACE(castka);
        Uprav(501, [](dbf::TDbf& d) {
            d.FieldByName("Zaplaceno").SetAsFloat(7);
            d.FieldByName("DatZaplace").Clear();
        });
        NovyUsekLogu();
        OtevriPrijem(501);
        Napis(castka);
        ExpectNeulozeno();
        // The amount counts as 0 in the close check (the over-long number as itself).
        ExpectDotaz(castka, "210", lcl::IDNO);
        Klikni(Prijem().Button1);
        // Every box in the round, the error and the question alike, has the receipt form as its
        // owner.
        for (const lcl_test::ShownBox& box : boxes.Shown()) {
            EXPECT_EQ(box.Request.Owner, PrijemHotForm);
        }
        EXPECT_TRUE(Prijem().isVisible());
        EXPECT_EQ(Doklady().State(), dbf::TDataSetState::dsBrowse);
        const auto [zaplaceno, datum] = Ulozeno(501);
        EXPECT_EQ(zaplaceno, 7);
        EXPECT_EQ(datum, 0);
        const std::string chyba = "Chyba TPrijemHotForm.Button1Click: ";
        const std::vector<std::string> radky = NoveRadkyLogu();
        // rfind(prefix, 0) == 0 tests that a line starts with the prefix. Exactly one such error
        // line is logged per attempt.
        EXPECT_EQ(std::count_if(radky.begin(), radky.end(),
                                [&](const std::string& r) { return r.rfind(chyba, 0) == 0; }),
                  1);
        Klikni(Prijem().Button2);
        MenuDokladForm->Close();
    }
}

TEST_F(PrijemHotovostiTest, AFailingPostStoresNothing) {
    // Every post of the document table throws, so the storing step fails after the form has
    // accepted the amount.
    DataModule1->DBDoklad.BeforePost = [](dbf::TDbf&) {
        throw sysutils::Exception("disk full");
    };
    OtevriPrijem(501);
    ExpectNeulozeno();
    Klikni(Prijem().Button1);
    EXPECT_FALSE(Prijem().isVisible());  // the amount typed equals the amount due
    // Cleared before the checks, so nothing later in the test posts through the throwing hook.
    DataModule1->DBDoklad.BeforePost = nullptr;
    EXPECT_EQ(Doklady().State(), dbf::TDataSetState::dsBrowse);
    // Neither the amount nor the date reached the file.
    EXPECT_EQ(Ulozeno(501), std::make_pair(0.0, 0.0));
    const std::vector<std::string> radky = NoveRadkyLogu();
    EXPECT_NE(std::find(radky.begin(), radky.end(), "Chyba TPrijemHotForm.Button1Click: disk full"),
              radky.end());
}

// The prefilled amount is shown with ',' and the typed "50,5" is read as 50.5, with both the
// question's amounts in the same form.
TEST_F(PrijemHotovostiTest, AmountsAreReadAndShownWithTheCurrentDecimalSeparator) {
    sysutils::DecimalSeparatorScope carka(',');
    OtevriPrijem(502);  // amount due 100.40
    EXPECT_EQ(Prijem().Edit1->text().toStdString(), "100,4");
    Napis("50,5");
    ExpectDotaz("50,5", "100,4", lcl::IDYES);
    Klikni(Prijem().Button1);
    EXPECT_DOUBLE_EQ(Ulozeno(502).first, 50.5);
}

TEST_F(PrijemHotovostiTest, TheAmountAsksForTheKeyboardsNumberLayout) {
    OtevriPrijem(502);
    EXPECT_EQ(lcl_test::AskedInputHints(*Prijem().Edit1), Qt::ImhFormattedNumbersOnly);
}

TEST_F(PrijemHotovostiTest, BackAndInsertLeaveWithoutStoringOrAsking) {
    // The Escape round leaves through Button2; only the Insert round sends a key. Neither round
    // stores anything or asks.
    for (Qt::Key zpusob : {Qt::Key_Escape, Qt::Key_Insert}) {
        OtevriPrijem(501);
        Napis("5");
        if (zpusob == Qt::Key_Escape) {
            Klikni(Prijem().Button2);
        } else {
            Klavesa(&Prijem(), Qt::Key_Insert);
        }
        EXPECT_FALSE(Prijem().isVisible());
        EXPECT_EQ(Ulozeno(501), std::make_pair(0.0, 0.0));
        MenuDokladForm->Close();
    }
}

// After a refused "OK", Insert runs the same check again with the same texts, and "Yes" closes
// with 200 kept.
TEST_F(PrijemHotovostiTest, InsertAfterOkChecksTheAmountAgain) {
    OtevriPrijem(501);
    Napis("200");
    ExpectDotaz("200", "210", lcl::IDNO);
    Klikni(Prijem().Button1);
    ASSERT_TRUE(Prijem().isVisible());
    ExpectDotaz("200", "210", lcl::IDYES);
    Klavesa(&Prijem(), Qt::Key_Insert);
    EXPECT_FALSE(Prijem().isVisible());
    EXPECT_DOUBLE_EQ(Ulozeno(501).first, 200);
}

// Opening the receipt filters the addresses to the document; leaving clears both the flag and the
// filter text.
TEST_F(PrijemHotovostiTest, ClosingUnfiltersTheAddressesAndLogsTheEnd) {
    OtevriPrijem(501);
    ASSERT_TRUE(DataModule1->DBAdresy.Filtered());
    Klikni(Prijem().Button2);
    EXPECT_FALSE(DataModule1->DBAdresy.Filtered());
    EXPECT_EQ(DataModule1->DBAdresy.Filter(), "");
    EXPECT_EQ(NoveRadkyLogu().back(), "Zadavani ukonceno.");
}

// SpeedButton1 opens the calculator held by the data module. Its result 12.5 × 4 = 50 becomes the
// amount, which then differs from 210 and asks.
TEST_F(PrijemHotovostiTest, TheCalculatorWritesItsResultIntoTheAmount) {
    OtevriPrijem(501);
    QTest::mouseClick(Prijem().SpeedButton1, Qt::LeftButton);
    Settle();
    TVROCalculatorForm* kalkulacka = DataModule1->Kalkulacka->Form();
    ASSERT_NE(kalkulacka, nullptr);
    ASSERT_TRUE(kalkulacka->isVisible());
    QTest::keyClicks(kalkulacka, "12.5*4=");
    QTest::mouseClick(kalkulacka->CalculatorPanel()->ButtonOfKind(calcbutton::Ok),
                      Qt::LeftButton);
    Settle();
    EXPECT_FALSE(kalkulacka->isVisible());
    EXPECT_EQ(Prijem().Edit1->text().toStdString(), "50");
    ExpectDotaz("50", "210", lcl::IDYES);
    Klikni(Prijem().Button1);
    EXPECT_DOUBLE_EQ(Ulozeno(501).first, 50);
}

// Switched off, the soft keyboard is never called at all. Switched on, opening ends with SIPF_ON
// and leaving ends with SIPF_OFF.
TEST_F(PrijemHotovostiTest, TheSoftKeyboardFollowsTheAmountWhenSwitchedOn) {
    for (bool zapnuto : {false, true}) {
        SCOPED_TRACE(zapnuto);
        DataModule1->Konfigurace.ZobrazitSWKBD = zapnuto;
        winapi::ClearSipShowIMCalls();
        OtevriPrijem(501);
        const std::vector<uint32_t> poOtevreni = winapi::SipShowIMCalls();
        Klikni(Prijem().Button2);
        const std::vector<uint32_t>& vsechna = winapi::SipShowIMCalls();
        if (zapnuto) {
            ASSERT_FALSE(poOtevreni.empty());
            EXPECT_EQ(poOtevreni.back(), winapi::SIPF_ON);
            EXPECT_EQ(vsechna.back(), winapi::SIPF_OFF);
        } else {
            EXPECT_TRUE(vsechna.empty());
        }
        MenuDokladForm->Close();
    }
}

}  // namespace
