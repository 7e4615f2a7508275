// "Tisk dokladu": the print preview prepared with the document's receipt, or the question that
// closes a document with nothing to print; the VAT-row filter is removed in every case.
#include "core/tables/FiltrDokladu.h"
#include "tests/documents/menu/DokladyFixture.h"
#include "tests/documents/menu/NahledTiskuZaznam.h"

namespace {

using documents_test::DokladyFixture;
using documents_test::NahledTiskuZaznam;

const std::string kDotazUzavreni =
    "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále upravovat.\r\nPokračovat "
    "v tisku?";
const std::string kNicKTisku =
    "Doklad není ani zaplacen, ani nebyly vráceny žádné obaly.\r\nProto nebude nic "
    "vytištěno.\r\nMá se přesto doklad uzavřít?";

class TiskDokladuTest : public DokladyFixture {
  protected:
    TiskDokladuTest() {
        Obrazovky.NahledTisku = &nahled;
        DataModule1->Konfigurace.PocetKopiiDokladu = 2;
    }

    void ExpectNoFilterOnVatRows() {
        EXPECT_FALSE(DataModule1->DBDoklDPH.Filtered());
        EXPECT_EQ(DataModule1->DBDoklDPH.Filter(), "");
    }

    NahledTiskuZaznam nahled;
};

TEST_F(TiskDokladuTest, APaymentOrReturnedPackagingOpensThePreviewWithTheClosingQuestion) {
    struct Pripad {
        std::string Popis;
        double Zaplaceno, ZaObaly, DatTisku;
        bool ZapsatDatum;
    };
    const Pripad pripady[] = {
        {"paid 0.01, never printed", 0.01, 0, 0, true},
        {"packaging 0.01 returned", 0, 0.01, 0, true},
        {"credit note paid back", -30, 0, 0, true},
        {"printed before", 100, 0, 45000.5, false},
        {"print date below the limit", 100, 0, 0.000001, true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.Popis);
        nahled.Znovu();
        Uprav(501, [&](dbf::TDbf& d) {
            d.FieldByName("Zaplaceno").SetAsFloat(p.Zaplaceno);
            d.FieldByName("ZaObaly").SetAsFloat(p.ZaObaly);
            d.FieldByName("DatTisku").SetAsFloat(p.DatTisku);
        });
        OtevriMenu(501);
        Klikni(MenuDokladForm->Button5);
        EXPECT_TRUE(nahled.form.isVisible());
        EXPECT_EQ(nahled.dotaz, kDotazUzavreni);
        EXPECT_EQ(nahled.datumTisku, p.ZapsatDatum);
        EXPECT_EQ(nahled.kopie, 2);
        EXPECT_FALSE(nahled.tiskSouhrnu.has_value());
        EXPECT_EQ(std::count(nahled.radky.begin(), nahled.radky.end(), "stary text"), 0);
        EXPECT_FALSE(Pole(501, "Uzavren"));
        ExpectNoFilterOnVatRows();
        EXPECT_EQ(NoveRadkyLogu().back(), "Tisk dokladu 501");
        nahled.form.Hide();
        MenuDokladForm->Close();
    }
}

TEST_F(TiskDokladuTest, NothingToPrintAsksWhetherToCloseTheDocument) {
    for (int odpoved : {lcl::IDNO, lcl::IDYES}) {
        SCOPED_TRACE(odpoved);
        OtevriMenu(501);
        Uprav(501, [](dbf::TDbf& d) {
            d.FieldByName("Zaplaceno").SetAsFloat(0);
            d.FieldByName("ZaObaly").SetAsFloat(0);
        });
        boxes.Expect({.Caption = "Tisk dokladu",
                      .Text = kNicKTisku,
                      .Flags = lcl::MB_YESNO | lcl::MB_ICONQUESTION,
                      .Answer = odpoved});
        Klikni(MenuDokladForm->Button5);
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown().back().Request.Owner, MenuDokladForm);
        EXPECT_FALSE(nahled.form.isVisible());
        EXPECT_EQ(Pole(501, "Uzavren") != 0, odpoved == lcl::IDYES);
        ExpectNoFilterOnVatRows();
        MenuDokladForm->Close();
    }
}

TEST_F(TiskDokladuTest, AClosedDocumentWithNothingToPrintGetsNoQuestionAndNoPreview) {
    Uprav(501, [](dbf::TDbf& d) {
        d.FieldByName("ZaObaly").SetAsFloat(0);
        d.FieldByName("Uzavren").SetAsBoolean(true);
    });
    OtevriMenu(501);
    Klikni(MenuDokladForm->Button5);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(nahled.form.isVisible());
    EXPECT_FALSE(nahled.dotaz.has_value());
    ExpectNoFilterOnVatRows();
}

}  // namespace
