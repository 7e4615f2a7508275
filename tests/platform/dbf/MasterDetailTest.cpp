// The master/detail link on one field: the detail shows the master's rows and follows it.
#include "DbfFixture.h"

namespace dbftest {
namespace {

using V = std::vector<std::string>;

// Fixture with two tables: konto is the master and obaly the detail. The detail is linked through
// the data source dsKonto on the field Kod, so obaly shows only the rows whose Kod equals the
// current konto row's Kod.
class MasterDetailTest : public DbfTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first because MakeGoods below relies on it.
        DbfTest::SetUp();
        // Account lines (master) and packaging types (detail), linked on Kod.
        MakeGoods(konto, "Konto",
                  {{"B1", 1, 0, 7}, {"B10", 2, 0, 7}, {"X", 3, 0, 7}, {"A", 4, 0, 8}});
        // The row values are, in order, Kod, Poradi, a third value, IDFirmy and Nazev. This is the
        // same order NavigationTest uses when appending rows.
        MakeGoods(obaly, "Obaly",
                  {{"B10", 1, 10, 0, "Bedna 10"},
                   {"B1", 2, 1, 0, "Bedna"},
                   {"A", 3, 5, 0, "Lahev"},
                   {"B1", 4, 2, 1, "Bedna firmy"}});
        // Under this index the detail's rows sort A, B1, B1, B10. The two B1 rows keep their
        // physical order, 2 then 4, which is why "Bedna" comes before "Bedna firmy".
        obaly.AddIndex("Kod", "Kod", {dbf::TIndexOption::ixCaseInsensitive});
        // The link matches on Kod through the detail's index, so the Kod index is made current
        // before the link is set.
        obaly.SetIndexName("Kod");
        obaly.SetMasterSource(&dsKonto);
        obaly.SetMasterFields("Kod");
    }
    V Names() { return Column(obaly, "Nazev"); }

    dbf::TDbf konto, obaly;
    // dsKonto is declared after konto, so konto is already constructed when its address is taken
    // here.
    dbf::TDataSource dsKonto{&konto};
};

TEST_F(MasterDetailTest, DetailFollowsTheMastersCurrentRecord) {
    konto.First();
    EXPECT_EQ(Names(), (V{"Bedna", "Bedna firmy"}));
    konto.Next();
    // The match is on the whole key, not a prefix, so the master's B10 row shows only B10
    // packaging and not the B1 rows.
    EXPECT_EQ(Names(), (V{"Bedna 10"})) << "B1 never matches B10";
    EXPECT_EQ(obaly.FieldByName("Kod").AsString(), "B10");
    konto.Next();
    // Master row X has no packaging rows, so the detail is empty and RecordCount drops to 0 rather
    // than keeping the previous rows.
    EXPECT_TRUE(obaly.IsEmpty()) << "no packaging type X";
    EXPECT_EQ(obaly.RecordCount(), 0);
    konto.Last();
    EXPECT_EQ(Names(), (V{"Lahev"}));
    // RecNo counts within the linked rows: "Lahev" is physical record 3 but row 1 of what the
    // detail shows.
    EXPECT_EQ(obaly.RecNo(), 1);
}

// The detail's own position is not remembered. After the master leaves B1 and returns, the detail
// starts again at "Bedna", not "Bedna firmy".
TEST_F(MasterDetailTest, DetailGoesToItsFirstRowWhenTheMasterMoves) {
    konto.First();
    obaly.Last();
    EXPECT_EQ(obaly.FieldByName("Nazev").AsString(), "Bedna firmy");
    konto.Next();
    konto.Prior();
    EXPECT_EQ(obaly.FieldByName("Nazev").AsString(), "Bedna");
}

// With the filter on, only konto row A (IDFirmy 8) is visible, so the detail follows A.
TEST_F(MasterDetailTest, MasterFilterAndEditAreFollowed) {
    konto.SetFilter("IDFirmy = 8");
    konto.SetFiltered(true);
    EXPECT_EQ(Names(), (V{"Lahev"}));
    konto.Edit();
    konto.FieldByName("Kod").SetAsString("B10");
    // The detail reacts to the field change during Edit, before any Post.
    EXPECT_EQ(Names(), (V{"Bedna 10"})) << "follows the value being typed";
    // Cancel restores Kod A, and the detail goes back to "Lahev".
    konto.Cancel();
    EXPECT_EQ(Names(), (V{"Lahev"}));
}

// No konto row has IDFirmy 99, so the master is empty. A closed master also empties the detail,
// and reopening lands on B1.
TEST_F(MasterDetailTest, ClosedOrEmptyMasterShowsNoRows) {
    konto.SetFilter("IDFirmy = 99");
    konto.SetFiltered(true);
    EXPECT_TRUE(obaly.IsEmpty());
    konto.SetFiltered(false);
    konto.Close();
    EXPECT_TRUE(obaly.IsEmpty());
    konto.Open();
    EXPECT_EQ(Names(), (V{"Bedna", "Bedna firmy"}));
}

TEST_F(MasterDetailTest, RemovingTheLinkShowsAllRows) {
    konto.Last();
    // With no master source the link is gone, and all 4 packaging rows show.
    obaly.SetMasterSource(nullptr);
    EXPECT_EQ(obaly.RecordCount(), 4);
    obaly.SetMasterSource(&dsKonto);
    // Reattaching the source brings back the link on Kod, still set, for the master's last row A,
    // which has one row.
    EXPECT_EQ(obaly.RecordCount(), 1);
    obaly.SetMasterFields("");
    EXPECT_EQ(obaly.RecordCount(), 4);
    // A field name the detail lacks raises EDbfError, and MasterFields keeps the "" set just
    // before.
    EXPECT_THROW(obaly.SetMasterFields("Missing"), dbf::EDbfError);
    EXPECT_EQ(obaly.MasterFields(), "");
}

TEST_F(MasterDetailTest, DetailFilterCombinesWithTheLink) {
    // Poradi > 2 keeps only rows 3 (A) and 4 (B1). Together with the link on B1, just "Bedna
    // firmy" is left.
    obaly.SetFilter("Poradi > 2");
    obaly.SetFiltered(true);
    konto.First();
    EXPECT_EQ(Names(), (V{"Bedna firmy"}));
}

TEST_F(MasterDetailTest, DetailPostUnderTheLinkKeepsItsRows) {
    konto.First();
    // The new B1 row has Poradi 9 and, as physical record 5, sorts after the other B1 rows.
    AppendRow(obaly, {"B1", 9, 3, 0, "Nova bedna"});
    EXPECT_EQ(Names(), (V{"Bedna", "Bedna firmy", "Nova bedna"}));
    AppendRow(obaly, {"Z", 10, 3, 0, "Jina"});
    // Kod Z differs from the master's B1, so the appended row is hidden and the count stays at 3.
    EXPECT_EQ(obaly.RecordCount(), 3) << "a row of another code is not shown";
}

}  // namespace
}  // namespace dbftest
