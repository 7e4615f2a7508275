// The close-all rule's two data-module routines on a real DBDoklad.
#include <gtest/gtest.h>

#include "tests/printing/preview/StartedProgram.h"

namespace {

// Checks DataModule1's VsechnyDokladyUzavreny and UzavriVsechnyDoklady against the Documents table
// of a started program, which each test fills through AddDocument and positions with GoToDocument.
// The tests cover an empty table, three documents with each one in turn left open, and a close-all
// pass. After that pass the current record, the untouched fields and the flags saved to the file
// must all come out as expected.
class CloseAllTest : public print_test::StartedProgram {
  protected:
    int Current() { return Documents().FieldByName("CisloDokl").AsInteger(); }
};

TEST_F(CloseAllTest, EmptyTableCountsAsAllClosed) {
    EXPECT_TRUE(DataModule1->VsechnyDokladyUzavreny());
    DataModule1->UzavriVsechnyDoklady();
    EXPECT_EQ(Documents().RecordCount(), 0);
}

TEST_F(CloseAllTest, AnswerKeepsTheCurrentRecord) {
    struct Case {
        std::vector<int> closed;  // Uzavren of documents 1, 2, 3
        bool allClosed;
    };
    const Case cases[] = {
        {{1, 1, 1}, true}, {{1, 0, 1}, false}, {{0, 1, 1}, false}, {{1, 1, 0}, false}};
    for (const Case& c : cases) {
        while (!Documents().IsEmpty()) Documents().Delete();
        for (int i = 0; i < 3; ++i) AddDocument(i + 1, {{"Uzavren", c.closed[i]}});
        GoToDocument(2);
        EXPECT_EQ(DataModule1->VsechnyDokladyUzavreny(), c.allClosed);
        // The query must leave the cursor where GoToDocument put it, whether it answers true or
        // false.
        EXPECT_EQ(Current(), 2);
    }
}

TEST_F(CloseAllTest, ClosesExactlyTheOpenOnesAndTouchesNothingElse) {
    AddDocument(1, {{"Uzavren", 1}, {"Zaplaceno", 5}});
    AddDocument(2, {{"Zaplaceno", 7}});
    AddDocument(3, {{"Uzavren", 0}});
    GoToDocument(3);
    DataModule1->UzavriVsechnyDoklady();
    // Closing walks the table, yet the record that was current before the call must be current
    // again afterwards.
    EXPECT_EQ(Current(), 3);
    EXPECT_TRUE(DataModule1->VsechnyDokladyUzavreny());
    for (int number : {1, 2, 3}) EXPECT_TRUE(Closed(number)) << number;
    GoToDocument(2);
    EXPECT_EQ(Documents().FieldByName("Zaplaceno").AsFloat(), 7);
    // Document 2 was closed by the call, but its other fields must stay as they were: Zaplaceno is
    // still 7 and DatTisku is not filled in.
    EXPECT_TRUE(Documents().FieldByName("DatTisku").IsNull());

    // The closed flags are in the file: a fresh start reads them back.
    Documents().Close();
    Documents().Open();
    for (int number : {1, 2, 3}) EXPECT_TRUE(Closed(number)) << number;
}

}  // namespace
