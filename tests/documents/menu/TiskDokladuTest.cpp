// "Tisk dokladu": the print preview prepared with the document's receipt text, or the question
// that closes a document with nothing to print; the VAT-row filter is removed in every case.
#include <algorithm>

#include "tests/documents/menu/DokladyFixture.h"

namespace {

using documents_test::DokladyFixture;

// The question set on the preview before printing; every case that reaches the preview expects
// exactly this text.
const std::string kDotazUzavreni =
    "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále upravovat.\r\nPokračovat "
    "v tisku?";
// The question asked when the document has neither a payment nor returned packaging.
const std::string kNicKTisku =
    "Doklad není ani zaplacen, ani nebyly vráceny žádné obaly.\r\nProto nebude nic "
    "vytištěno.\r\nMá se přesto doklad uzavřít?";

class TiskDokladuTest : public DokladyFixture {
  protected:
    // Every case expects PocetKopii 2, taken from this setting.
    TiskDokladuTest() { DataModule1->Konfigurace.PocetKopiiDokladu = 2; }

    // The VAT-row table must end up unfiltered, whichever way the print click went.
    void ExpectNoFilterOnVatRows() {
        EXPECT_FALSE(DataModule1->DBDoklDPH.Filtered());
        EXPECT_EQ(DataModule1->DBDoklDPH.Filter(), "");
    }
    // Whether a line of the preview holds the text.
    bool VNahledu(const std::string& text) {
        // Matches a substring on any line, so a receipt line carrying more text still counts.
        const std::vector<std::string> radky = TiskForm->Radky();
        return std::any_of(radky.begin(), radky.end(), [&](const std::string& radek) {
            return radek.find(text) != std::string::npos;
        });
    }
};

TEST_F(TiskDokladuTest, APaymentOrReturnedPackagingShowsTheReceiptInThePreview) {
    struct Pripad {
        std::string Popis;
        double Zaplaceno, ZaObaly, DatTisku;
        bool ZapsatDatum;
        std::string VTextu;
    };
    // 0.01 paid gives an empty preview, yet -30 gives a receipt, so a tiny positive payment is not
    // enough but a refund is; DatTisku 45000.5 turns off writing the print date, while 0.000001
    // still writes it.
    const Pripad pripady[] = {
        {"paid 0.01, too little for a receipt", 0.01, 0, 0, true, ""},
        {"paid back on a credit note", -30, 0, 0, true, "Stvrzenka o zapl. faktury"},
        {"printed before", 100, 0, 45000.5, false, "Stvrzenka o zapl. faktury"},
        {"print date below the limit", 100, 0, 0.000001, true, "Stvrzenka o zapl. faktury"},
        {"packaging returned", 0, 40, 0, true, "DPH 21 % 501"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.Popis);
        // Leaves an old line in the preview, so the test can check that preparing it clears the
        // text.
        TiskForm->PridejRadky({"stary text"});
        Uprav(501, [&](dbf::TDbf& d) {
            d.FieldByName("Zaplaceno").SetAsFloat(p.Zaplaceno);
            d.FieldByName("ZaObaly").SetAsFloat(p.ZaObaly);
            d.FieldByName("DatTisku").SetAsFloat(p.DatTisku);
        });
        OtevriMenu(501);
        Klikni(MenuDokladForm->Button5);
        EXPECT_TRUE(TiskForm->isVisible());
        EXPECT_EQ(TiskForm->DotazPredTiskem, kDotazUzavreni);
        EXPECT_EQ(TiskForm->ZapsatDatumTisku, p.ZapsatDatum);
        EXPECT_EQ(TiskForm->PocetKopii, 2);
        EXPECT_FALSE(VNahledu("stary text"));
        if (p.VTextu.empty()) {
            EXPECT_TRUE(TiskForm->Radky().empty());
        } else {
            EXPECT_TRUE(VNahledu(p.VTextu));
            EXPECT_TRUE(VNahledu("501"));
        }
        EXPECT_FALSE(VNahledu("DPH 21 % 502"));  // another document's VAT row
        // Opening the preview does not close the document yet.
        EXPECT_FALSE(Pole(501, "Uzavren"));
        ExpectNoFilterOnVatRows();
        const std::vector<std::string> radky = NoveRadkyLogu();
        // The log must hold a line naming the printed document.
        EXPECT_NE(std::find(radky.begin(), radky.end(), "Tisk dokladu 501"), radky.end());
        // Both forms are closed so the next case starts from the document list.
        TiskForm->Close();
        MenuDokladForm->Close();
    }
}

TEST_F(TiskDokladuTest, NothingToPrintAsksWhetherToCloseTheDocument) {
    // Both answers; only IDYES must close the document.
    for (int odpoved : {lcl::IDNO, lcl::IDYES}) {
        SCOPED_TRACE(odpoved);
        Uprav(501, [](dbf::TDbf& d) {
            d.FieldByName("Zaplaceno").SetAsFloat(0);
            d.FieldByName("ZaObaly").SetAsFloat(0);
        });
        OtevriMenu(501);
        // The box has to be expected before the click that shows it.
        boxes.Expect({.Caption = "Tisk dokladu",
                      .Text = kNicKTisku,
                      .Flags = lcl::MB_YESNO | lcl::MB_ICONQUESTION,
                      .Answer = odpoved});
        Klikni(MenuDokladForm->Button5);
        ASSERT_FALSE(boxes.Shown().empty());
        // The question is owned by the menu form.
        EXPECT_EQ(boxes.Shown().back().Request.Owner, MenuDokladForm);
        EXPECT_FALSE(TiskForm->isVisible());
        EXPECT_EQ(Pole(501, "Uzavren") != 0, odpoved == lcl::IDYES);
        ExpectNoFilterOnVatRows();
        MenuDokladForm->Close();
    }
}

// Closed and with nothing to print: no question, no preview, and no question text set.
TEST_F(TiskDokladuTest, AClosedDocumentWithNothingToPrintGetsNoQuestionAndNoPreview) {
    Uprav(501, [](dbf::TDbf& d) {
        d.FieldByName("ZaObaly").SetAsFloat(0);
        d.FieldByName("Uzavren").SetAsBoolean(true);
    });
    OtevriMenu(501);
    Klikni(MenuDokladForm->Button5);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(TiskForm->isVisible());
    EXPECT_EQ(TiskForm->DotazPredTiskem, "");
    ExpectNoFilterOnVatRows();
}

}  // namespace
