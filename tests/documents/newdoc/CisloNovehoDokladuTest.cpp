// The proposed number of a new document from the loaded note and the counter.
#include <gtest/gtest.h>

#include <vector>

#include "tests/documents/newdoc/NewDocumentFixture.h"

namespace {

using namespace newdoc_test;

TEST_F(NewDocumentFixture, ProposedNumberJoinsTheNoteTailAndTheCounter) {
    struct Case {
        int note;  // 0: no note loaded
        int counter;
        std::string expected;
    };
    const Case cases[] = {
        {201412345, 0, "2345001"},  {201412345, 41, "2345042"}, {201412345, 999, "23451000"},
        {77, 0, "77001"},           {1234, 6, "1234007"},       {0, 0, "001"},
        {20246543, 99999, "6543100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.note == 0) {
            while (!DataModule1->DBVeskodka.IsEmpty()) DataModule1->DBVeskodka.Delete();
        } else {
            LoadNote(c.note);
        }
        SetCounter(c.counter);
        EXPECT_EQ(DataModule1->CisloNovehoDokladu(), c.expected);
        EXPECT_EQ(Counter(), c.counter);  // proposing writes nothing
    }
}

TEST_F(NewDocumentFixture, ProposalStepsPastNumbersAlreadyInUse) {
    struct Case {
        std::vector<long long> used;
        int counter;
        std::string expected;
    };
    const Case cases[] = {
        {{2345001}, 0, "2345002"},
        {{2345001, 2345002, 2345004}, 0, "2345003"},
        {{2345003}, 0, "2345001"},  // only the proposal itself is stepped past
        {{2345042, 2345043}, 41, "2345044"},
        {{2345100000, 2345100001}, 99999, "2345100002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        dbf::TDbf& documents = Documents();
        while (!documents.IsEmpty()) documents.Delete();
        for (long long number : c.used) {
            documents.Append();
            documents.FieldByName("CisloDokl").SetAsLargeInt(number);
            documents.Post();
        }
        SetCounter(c.counter);
        EXPECT_EQ(DataModule1->CisloNovehoDokladu(), c.expected);
        EXPECT_EQ(Counter(), c.counter);
    }
}

// A thousand numbers in use after the counter are stepped past; the one after them is proposed.
TEST_F(NewDocumentFixture, ProposalStepsPastAThousandNumbersInUse) {
    dbf::TDbf& documents = Documents();
    while (!documents.IsEmpty()) documents.Delete();
    for (long long poradi = 1; poradi <= 1000; ++poradi) {  // 2345001 to 2345999, 23451000
        documents.Append();
        documents.FieldByName("CisloDokl").SetAsLargeInt(poradi < 1000 ? 2345000 + poradi
                                                                       : 23451000);
        documents.Post();
    }
    ASSERT_EQ(documents.RecordCount(), 1000);
    SetCounter(0);
    EXPECT_EQ(DataModule1->CisloNovehoDokladu(), "23451001");
}

// A counter at the largest whole number: the proposal is no valid document number, and the
// save refuses it without storing anything or moving the counter.
TEST_F(NewDocumentFixture, CounterAtTheLargestWholeNumberIsRefusedWithoutOverflow) {
    SetCounter(2147483647);
    EXPECT_EQ(DataModule1->CisloNovehoDokladu(), "23452147483648");
    Open(999);
    EXPECT_EQ(NovyDoklForm->Edit1->text(), "23452147483648");
    Fill("Za fakturu", "10");
    boxes.Expect({kCaption, "Číslo dokladu musí být celé číslo od 0 do 9999999999.", kWarning});
    Save();
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_TRUE(Documents().IsEmpty());
    EXPECT_EQ(Counter(), 2147483647);
    NovyDoklForm->Close();

    // A typed number is saved; the counter stays at the largest value instead of wrapping.
    Settings().AutomatickeCislovaniNovychDokladu = false;
    Open(999);
    Fill("Za fakturu", "10", "77");
    Save();
    EXPECT_EQ(Documents().RecordCount(), 1);
    EXPECT_EQ(Counter(), 2147483647);
}

TEST_F(NewDocumentFixture, MissingSettingsFileProposesTheFirstNumber) {
    ASSERT_FALSE(dir.Exists("Veskodky.ini"));
    EXPECT_EQ(DataModule1->CisloNovehoDokladu(), "2345001");
    EXPECT_FALSE(dir.Exists("Veskodky.ini"));
}

}  // namespace
