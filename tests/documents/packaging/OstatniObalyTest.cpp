// "Ostatní obaly": the packaging types a document lacks are added to it (its company's and the
// general ones), and the types the customer's account lacks to the account (every company's).
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/lcl/Screen.h"
#include "tests/documents/packaging/PackagingFixture.h"

namespace {

using namespace packaging_test;

// One packaging type: its code, company number and order. AddTypes derives the rest of the row
// from these.
struct Typ {
    const char* kod;
    int idFirmy;
    int poradi;
};

class OstatniObaly : public PackagingFixture {
  protected:
    // Appends each type to DBObaly with the name "Obal " plus its code and a price of poradi ×
    // 1.5; for example C (poradi 3) costs 4.5 and D (poradi 4) costs 6. The VAT and unit fields
    // are the same for every type.
    void AddTypes(const std::vector<Typ>& typy) {
        dbf::TDbf& t = Dm().DBObaly;
        for (const Typ& typ : typy) {
            t.Append();
            t.FieldByName("Kod").SetAsString(typ.kod);
            t.FieldByName("IDFirmy").SetAsInteger(typ.idFirmy);
            t.FieldByName("Poradi").SetAsInteger(typ.poradi);
            t.FieldByName("Nazev").SetAsString(std::string("Obal ") + typ.kod);
            t.FieldByName("Cena").SetAsFloat(typ.poradi * 1.5);
            t.FieldByName("ProcDPH").SetAsFloat(21);
            t.FieldByName("IDDPH").SetAsInteger(3);
            t.FieldByName("PopisDPH").SetAsString("Základní");
            t.FieldByName("MJ").SetAsString("ks");
            t.Post();
        }
    }

    // The codes of the rows the table shows, sorted.
    static std::vector<std::string> Codes(dbf::TDbf& t) {
        // Walks the dataset from First to Eof, which leaves the cursor at the end. The sort makes
        // the comparison independent of record order.
        std::vector<std::string> codes;
        for (t.First(); !t.Eof(); t.Next()) codes.push_back(t.FieldByName("Kod").AsString());
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    // Selects the customer in code rather than through the dataset filter, so the result holds
    // whatever filter state the fill leaves behind.
    std::vector<std::string> AccountCodes(int adresa) {
        dbf::TDbf& t = Dm().DBObalKonto;
        std::vector<std::string> codes;
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName("AdresaID").AsInteger() == adresa)
                codes.push_back(t.FieldByName("Kod").AsString());
        }
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    void Fill() { QTest::mouseClick(VraceneObalyForm->Button1, Qt::LeftButton); }

    // Covers company numbers 0, -1, 1, 2 and 3, and repeats F with two different orders so
    // duplicate codes are exercised.
    const std::vector<Typ> kTypy{{"A", 0, 1}, {"B", -1, 2}, {"C", 2, 3}, {"D", 3, 4},
                                 {"E", 2, 5}, {"F", 0, 6},  {"F", 0, 7}, {"G", 1, 8}};
};

// The document belongs to company 2 and customer 1. It should gain C (company 2) and A, B, F, F
// (companies 0 and -1), but not D or G. It already holds E. The account gains every type it lacks,
// of any company.
TEST_F(OstatniObaly, AddsTheMissingTypesToTheDocumentAndTheAccount) {
    AddTypes(kTypy);
    AddDocument({.IDFirmy = 2, .IDAdresy = 1});
    AddReturned({"E", 7.5, "ks", 3, 1, 5});
    AddAccount({1, "A"});
    AddAccount({1, "E"});
    AddAccount({8, "B"});
    // The filter text is left set but not switched on. The fill must keep the text and leave the
    // filter off.
    Dm().DBObalKonto.SetFilter("AdresaID = 8");  // as another screen left it
    OpenEntry();
    Dm().DBVraceneObaly.First();
    // The physical record number is remembered to check that the fill returns the cursor to the
    // same row.
    const uint32_t row = Dm().DBVraceneObaly.PhysicalRecNo();

    Fill();

    dbf::TDbf& vracene = Dm().DBVraceneObaly;
    EXPECT_FALSE(Dm().VkladaniProgramem);
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    EXPECT_FALSE(vracene.ControlsDisabled());
    EXPECT_EQ(vracene.PhysicalRecNo(), row);
    EXPECT_EQ(Codes(vracene), (std::vector<std::string>{"A", "B", "C", "E", "F", "F"}));
    EXPECT_EQ(AccountCodes(1),
              (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "F", "G"}));
    EXPECT_EQ(AccountCodes(8), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Dm().DBObalKonto.Filter(), "AdresaID = 8");
    EXPECT_FALSE(Dm().DBObalKonto.Filtered());
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 0);  // the fill books nothing

    // A new document row carries the type and the document.
    for (vracene.First(); vracene.FieldByName("Kod").AsString() != "C"; vracene.Next()) {
    }
    // New row C takes its order, name and price (3 × 1.5 = 4.5) from the type, with a quantity of
    // zero. The customer, company, document number and store come from the document AddDocument
    // created.
    EXPECT_EQ(vracene.FieldByName("Poradi").AsInteger(), 3);
    EXPECT_EQ(vracene.FieldByName("Nazev").AsString(), "Obal C");
    EXPECT_DOUBLE_EQ(vracene.FieldByName("CenaKAR").AsFloat(), 4.5);
    EXPECT_DOUBLE_EQ(vracene.FieldByName("Vraceno").AsFloat(), 0);
    EXPECT_EQ(vracene.FieldByName("IDDPH").AsInteger(), 3);
    EXPECT_EQ(vracene.FieldByName("PopisDPH").AsString(), "Základní");
    EXPECT_EQ(vracene.FieldByName("MJ").AsString(), "ks");
    EXPECT_EQ(vracene.FieldByName("AdresaID").AsInteger(), 1);
    EXPECT_EQ(vracene.FieldByName("IDFirmy").AsInteger(), 2);
    EXPECT_EQ(vracene.FieldByName("CisloDokl").AsInteger(), 100);
    EXPECT_EQ(vracene.FieldByName("Sklad").AsInteger(), 3);
    // A new account row starts empty at the type's price.
    dbf::TDbf& konto = Dm().DBObalKonto;
    for (konto.First(); konto.FieldByName("Kod").AsString() != "D"; konto.Next()) {
    }
    EXPECT_EQ(konto.FieldByName("AdresaID").AsInteger(), 1);
    // D's price is 4 × 1.5 = 6, and it fills both price fields. The balance and the returned count
    // start at zero.
    EXPECT_DOUBLE_EQ(konto.FieldByName("Cena").AsFloat(), 6);
    EXPECT_DOUBLE_EQ(konto.FieldByName("CenaKAR").AsFloat(), 6);
    EXPECT_DOUBLE_EQ(konto.FieldByName("Zustatek").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(konto.FieldByName("Vraceno").AsFloat(), 0);

    // Run again: nothing more to add.
    const int rows = vracene.PhysicalRecordCount();
    const int accountRows = konto.PhysicalRecordCount();
    // A second fill finds nothing missing, so neither table grows, even with the duplicated F
    // codes present.
    Fill();
    EXPECT_EQ(vracene.PhysicalRecordCount(), rows);
    EXPECT_EQ(konto.PhysicalRecordCount(), accountRows);
}

// A customer number of -1 still fills the document, and the new rows carry -1. No account row is
// added for any customer.
TEST_F(OstatniObaly, ADocumentWithoutCustomerLeavesEveryAccountAlone) {
    AddTypes({{"A", 0, 1}, {"C", 2, 3}});
    AddDocument({.IDFirmy = 2, .IDAdresy = -1});
    AddAccount({1, "X"});
    OpenEntry();
    Fill();
    dbf::TDbf& vracene = Dm().DBVraceneObaly;
    EXPECT_EQ(Codes(vracene), (std::vector<std::string>{"A", "C"}));
    for (vracene.First(); !vracene.Eof(); vracene.Next()) {
        EXPECT_EQ(vracene.FieldByName("AdresaID").AsInteger(), -1);
    }
    EXPECT_EQ(AccountRows(), (std::vector<std::string>{"1/X=0"}));
}

// Customer 0 is a real customer. Its account gets A and D, while the document, for company 2, gets
// only A.
TEST_F(OstatniObaly, ACustomerNumberedZeroHasAnAccount) {
    AddTypes({{"A", 0, 1}, {"D", 3, 4}});
    AddDocument({.IDFirmy = 2, .IDAdresy = 0});
    AddAccount({1, "X"});
    OpenEntry();
    Fill();
    EXPECT_EQ(Codes(Dm().DBVraceneObaly), (std::vector<std::string>{"A"}));
    EXPECT_EQ(AccountCodes(0), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(AccountCodes(1), (std::vector<std::string>{"X"}));
}

TEST_F(OstatniObaly, AQuantityBeingEditedIsBookedBeforeTheFill) {
    AddTypes({{"A", 0, 1}});
    AddDocument({});
    AddReturned({"KAR"});
    AddAccount({1, "KAR"});
    OpenEntry();
    // A quantity typed into the grid but not posted must be booked by the fill. That changes the
    // document total and sets KAR's account value to 4.
    QTest::keyClicks(&Grid(), "4");  // typed, not yet posted
    Fill();
    EXPECT_DOUBLE_EQ(Document("ZaObaly"), 20);
    EXPECT_EQ(AccountRows(), (std::vector<std::string>{"1/KAR=4", "1/A=0"}));
}

TEST_F(OstatniObaly, AnErrorEndsTheFillAndRestoresTheForm) {
    AddTypes({{"A", 0, 1}, {"B", 0, 2}});
    AddDocument({});
    AddReturned({"KAR"});
    OpenEntry();
    // With the account file removed, the fill fails after the document rows A and B have already
    // been added. The expected stop box reports the failure.
    std::filesystem::remove(HomeFile("DBObalKonto.dbf"));  // the account cannot be reopened
    boxes.Expect({.Caption = "Veskodky", .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    Fill();
    EXPECT_FALSE(Dm().VkladaniProgramem);
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    EXPECT_FALSE(Dm().DBVraceneObaly.ControlsDisabled());
    // After the error, the flags, cursor shape, controls, dataset state and current row are all
    // restored, and the form stays open.
    EXPECT_EQ(Dm().DBVraceneObaly.State(), dbf::TDataSetState::dsBrowse);
    EXPECT_EQ(Dm().DBVraceneObaly.FieldByName("Kod").AsString(), "KAR");  // back on its row
    EXPECT_EQ(Codes(Dm().DBVraceneObaly), (std::vector<std::string>{"A", "B", "KAR"}));
    EXPECT_TRUE(VraceneObalyForm->isVisible());
}

}  // namespace
