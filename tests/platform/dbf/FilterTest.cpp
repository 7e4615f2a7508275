// Record filters: the comparisons the program builds, quoting, record counts, bad filters.
#include "DbfFixture.h"
#include "platform/dbf/FilterText.h"

namespace dbftest {
namespace {

class FilterTest : public DbfTest {
  protected:
    // Seven rows cover blank, mixed-case, prefix-sharing and quote-holding codes. Only the last
    // row, Q'Z, is then given a date and a true Uzavren, and the date and logical cases below
    // depend on that.
    void SetUp() override {
        DbfTest::SetUp();
        MakeGoods(t, "Goods",
                  {{"B1", 1, 1.5, 1},
                   {"B10", 2, 2.5, 1},
                   {"b1", 3, 0, 2},
                   {"A", -1, 10, 2},
                   {"", 0, 0, 0},
                   {"X\"Y", 10, 7.25, 3},
                   {"Q'Z", 5, -3, 3}});
        t.Last();
        t.Edit();
        t.FieldByName("Datum").SetAsDateTime(sysutils::EncodeDate(2024, 5, 1));
        t.FieldByName("Uzavren").SetAsBoolean(true);
        t.Post();
    }
    // Filtering is switched off before the text is set. The text is then checked only when
    // SetFiltered(true) runs, so errors come from that call. The return value is the Kod column of
    // the rows the filter lets through, in table order.
    std::vector<std::string> Select(const std::string& filter) {
        t.SetFiltered(false);
        t.SetFilter(filter);
        t.SetFiltered(true);
        return Column(t, "Kod");
    }
    using V = std::vector<std::string>;
    dbf::TDbf t;
};

// The cases show these rules. Trailing blanks in a text literal are ignored, and field names
// ignore case while text values do not (b1 > B1). and binds tighter than or, and not applies to
// the comparison after it. A doubled quote stands for one quote. Dates may be written as YYYYMMDD
// or dd/mm/yy, and a literal may stand on either side. A filter of blanks selects every row.
TEST_F(FilterTest, ComparisonsSelectExactlyTheirRows) {
    struct Case {
        const char* filter;
        V kods;
    } cases[] = {
        {"(Kod = \"B1\")", {"B1"}},
        {"Kod = 'B1'", {"B1"}},
        {"kod = \"B1  \"", {"B1"}},
        {"Kod = \"\"", {""}},
        {"Kod <> \"B1\"", {"B10", "b1", "A", "", "X\"Y", "Q'Z"}},
        {"Kod > \"B1\"", {"B10", "b1", "X\"Y", "Q'Z"}},
        {"Kod <= \"B1\"", {"B1", "A", ""}},
        {"Poradi = 1", {"B1"}},
        {"Poradi = 1.0", {"B1"}},
        {"Poradi = -1", {"A"}},
        {"(Poradi >= 3)", {"b1", "X\"Y", "Q'Z"}},
        {"Poradi < 0", {"A"}},
        {"Poradi = \"10\"", {"X\"Y"}},
        {"Cena > 2", {"B10", "A", "X\"Y"}},
        {"Cena = 7.25", {"X\"Y"}},
        {"(IDFirmy = 1) and (Poradi = 2)", {"B10"}},
        {"(IDFirmy = 1) or (Poradi = 5)", {"B1", "B10", "Q'Z"}},
        {"IDFirmy = 2 AND Poradi = 3 OR Kod = \"A\"", {"b1", "A"}},
        {"IDFirmy = 1 or IDFirmy = 2 and Poradi = 3", {"B1", "B10", "b1"}},
        {"not (IDFirmy = 1)", {"b1", "A", "", "X\"Y", "Q'Z"}},
        {"NOT IDFirmy = 1 and not Kod = \"\"", {"b1", "A", "X\"Y", "Q'Z"}},
        {"((Kod = \"B1\") or (Kod = \"b1\")) and (Poradi > 1)", {"b1"}},
        {"Kod = \"X\"\"Y\"", {"X\"Y"}},
        {"Kod = 'Q''Z'", {"Q'Z"}},
        {"Kod = 'X\"Y'", {"X\"Y"}},
        {"Datum = \"20240501\"", {"Q'Z"}},
        {"Datum = \"01/05/24\"", {"Q'Z"}},
        {"Uzavren = \"T\"", {"Q'Z"}},
        {"Uzavren = \"F\"", {"B1", "B10", "b1", "A", "", "X\"Y"}},
        {"Poradi = IDFirmy",
         {
             "B1",
             "",
         }},
        {"1 = 1", {"B1", "B10", "b1", "A", "", "X\"Y", "Q'Z"}},
        {"\"B1\" = Kod", {"B1"}},
        {"2 < Poradi", {"b1", "X\"Y", "Q'Z"}},
        {"   ", {"B1", "B10", "b1", "A", "", "X\"Y", "Q'Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(Select(c.filter), c.kods);
        // While a filter is on, RecordCount counts only the rows that pass it.
        EXPECT_EQ(t.RecordCount(), static_cast<int>(c.kods.size()));
    }
}

TEST_F(FilterTest, QuotedValueSelectsOnlyItsOwnRows) {
    // Values that would change the filter's meaning if they were pasted in bare.
    for (const std::string& value :
         {std::string("X\"Y"), std::string("B1\") or (Kod <> \""), std::string("\""),
          std::string("\"\""), std::string("Q'Z"), std::string("B1\" or \"1\" = \"1")}) {
        SCOPED_TRACE(value);
        V expected;
        if (value == "X\"Y") expected = {"X\"Y"};
        if (value == "Q'Z") expected = {"Q'Z"};
        // QuotedFilterValue puts the value in double quotes and doubles any quote inside it. Each
        // test value therefore stays one literal: it matches a row only when some Kod holds
        // exactly that text, as X"Y and Q'Z do.
        EXPECT_EQ(Select("(Kod = " + dbf::QuotedFilterValue(value) + ") and (Poradi > -5)"),
                  expected);
    }
    EXPECT_EQ(dbf::QuotedFilterValue("ab\"c"), "\"ab\"\"c\"");
}

TEST_F(FilterTest, MalformedFiltersRaiseAClearError) {
    struct Case {
        const char* filter;
        const char* message;
    } cases[] = {
        {"(Kod = \"B1\"", "se čeká \")\""},
        {"Kod = \"B1", "neukončený"},
        {"Kod = B1", "neznámé pole \"B1\""},
        {"Nothing = 1", "neznámé pole \"Nothing\""},
        {"Kod = 1", "obsahuje text"},
        {"Poradi = \"abc\"", "není číslo"},
        {"Poradi = ", "se čeká pole nebo hodnota"},
        {"AdresaID = ", "neznámé pole"},
        {"Poradi 1", "operátor porovnání"},
        {"Poradi == 1", "se čeká pole nebo hodnota"},
        {"Poradi = 1 and", "se čeká pole nebo hodnota"},
        {"Poradi = 1 Kod = \"A\"", "nečekané"},
        {"Poradi = 1)", "nečekané"},
        {"Poradi = 1.2.3", "neplatné číslo"},
        {"Poradi = 12abc", "neplatné číslo"},
        {"Poradi ! 1", "nečekaný znak"},
        {"Datum = \"soon\"", "není datum"},
        {"Uzavren = \"perhaps\"", "není logická"},
        {"Kod = Poradi", "nelze porovnat"},
        {"1 = \"1\"", "nelze porovnat"},
    };
    // Each error message must contain its own fragment and the whole filter text. The fragments
    // are compared as they stand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        t.SetFiltered(false);
        t.SetFilter(c.filter);
        try {
            t.SetFiltered(true);
            // Reached only when SetFiltered accepted the filter; an exception of any other type
            // escapes and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const dbf::EFilterError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.filter), std::string::npos) << e.what();
        }
        // A refused filter leaves filtering off, with all seven rows visible.
        EXPECT_FALSE(t.Filtered());
        EXPECT_EQ(t.RecordCount(), 7) << "the table stays unfiltered";
    }
}

TEST_F(FilterTest, DeepNestingIsAnErrorNotACrash) {
    // 100000 open parentheses, and below 50000 nots, must end in EFilterError: the parser has to
    // stop at some depth instead of exhausting the stack.
    std::string deep(100000, '(');
    EXPECT_THROW(Select(deep + "Poradi = 1"), dbf::EFilterError);
    std::string nots;
    for (int i = 0; i < 50000; ++i) nots += "not ";
    EXPECT_THROW(Select(nots + "Poradi = 1"), dbf::EFilterError);
}

TEST_F(FilterTest, ChangingAFilteredTableToABadFilterKeepsTheOldOne) {
    EXPECT_EQ(Select("IDFirmy = 3"), (V{"X\"Y", "Q'Z"}));
    // On a table that is already filtered, SetFilter parses the new text at once. A bad text
    // throws there, and the old filter and its row count stay in force.
    EXPECT_THROW(t.SetFilter("IDFirmy = "), dbf::EFilterError);
    EXPECT_EQ(t.Filter(), "IDFirmy = 3");
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(FilterTest, FilterSetWhileClosedAppliesWhenOpened) {
    // On a closed table, SetFilter and SetFiltered only store the filter. Open applies it, and if
    // the text is bad Open throws and leaves the table closed.
    t.Close();
    t.SetFilter("Poradi > 2");
    t.SetFiltered(true);
    t.Open();
    EXPECT_EQ(Column(t, "Kod"), (V{"b1", "X\"Y", "Q'Z"}));
    t.Close();
    t.SetFilter("Poradi > ");
    EXPECT_THROW(t.Open(), dbf::EFilterError);
    EXPECT_FALSE(t.Active());
}

TEST_F(FilterTest, PostedRecordsJoinOrLeaveTheFilteredRows) {
    Select("IDFirmy = 1");
    // Rows are given as Kod, Poradi, Cena, IDFirmy. Posted rows are tested against the filter: N1
    // (IDFirmy 1) shows up and N2 (IDFirmy 9) does not.
    AppendRow(t, {"N1", 20, 1, 1});
    AppendRow(t, {"N2", 21, 1, 9});
    EXPECT_EQ(Column(t, "Kod"), (V{"B1", "B10", "N1"}));
    t.First();
    t.Edit();
    t.FieldByName("IDFirmy").SetAsInteger(5);
    // The edited record no longer passes the filter, so after Post the cursor is on the next
    // visible record and the count drops to 2.
    t.Post();
    EXPECT_EQ(t.FieldByName("Kod").AsString(), "B10") << "moved on from a record that left";
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(FilterTest, FilterOfTwentyThousandRowsCounts) {
    dbf::TDbf big;
    MakeGoods(big, "Big", {});
    big.SetSyncOnPost(false);
    // IDFirmy is i % 10, so 2000 of the 20000 rows have the value 3.
    for (int i = 0; i < 20000; ++i) AppendRow(big, {"K" + std::to_string(i % 7), i, 0, i % 10});
    big.SetFilter("IDFirmy = 3");
    big.SetFiltered(true);
    EXPECT_EQ(big.RecordCount(), 2000);
    // Changing the filter while filtering is on takes effect at once. i % 7 == 1 and i % 10 == 3
    // hold together exactly when i % 70 == 43, which gives 286 rows below 20000.
    big.SetFilter("(Kod = \"K1\") and (IDFirmy = 3)");
    int expected = 0;
    for (int i = 0; i < 20000; ++i) expected += (i % 7 == 1 && i % 10 == 3);
    EXPECT_EQ(big.RecordCount(), expected);
}

}  // namespace
}  // namespace dbftest
