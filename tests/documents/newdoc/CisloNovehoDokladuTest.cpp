// The proposed number of a new document from the loaded note and the counter.
#include <gtest/gtest.h>

#include "tests/documents/newdoc/NewDocumentFixture.h"

namespace {

using newdoc_test::NewDocumentFixture;

TEST_F(NewDocumentFixture, ProposedNumberJoinsTheNoteTailAndTheCounter) {
    struct Case {
        int note;  // 0: no note loaded
        int counter;
        std::string expected;
    };
    const Case cases[] = {
        {201412345, 0, "2345001"},  {201412345, 41, "2345042"}, {201412345, 999, "23451000"},
        {77, 0, "77001"},           {1234, 6, "1234007"},       {0, 0, "001"},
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

TEST_F(NewDocumentFixture, MissingSettingsFileProposesTheFirstNumber) {
    ASSERT_FALSE(dir.Exists("Veskodky.ini"));
    EXPECT_EQ(DataModule1->CisloNovehoDokladu(), "2345001");
    EXPECT_FALSE(dir.Exists("Veskodky.ini"));
}

}  // namespace
