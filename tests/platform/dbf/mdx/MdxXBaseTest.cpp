// Perl's XBase modules, which no one here wrote, open the index files we write beside a table
// and walk every tag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "MdxFixture.h"
#include "TestDbf.h"
#include "platform/dbf/mdx/MdxFile.h"

namespace {

using namespace mdxtest;

// One tag as the script reports it: type and expression from its TAG line, then the record numbers
// of its KEY lines and the KOD and PORADI values of its ROW lines, in the order printed.
struct WalkedTag {
    std::string type, expression;
    std::vector<uint32_t> recnos;
    std::vector<std::pair<std::string, int>> rows;
};

class MdxXBaseTest : public TempDirTest {
  protected:
    // Writes the table and its index under fixed names in the test's directory, runs the Perl
    // script on both with standard output and errors sent to files, and parses the output; a
    // nonzero exit fails the test and shows what the script wrote to its errors.
    std::map<std::string, WalkedTag> WalkWithXBase(const std::vector<Row>& rows,
                                                   const std::vector<dbf::mdx::TagInfo>& tags) {
        WriteTestDbf(PathOf("DBOBALY.dbf"), rows);
        dbf::mdx::writeMdx(PathOf("DBOBALY.mdx"), "DBOBALY.dbf", tags);
        const std::string command = "perl '" MDX_XBASE_SCRIPT "' '" + PathOf("DBOBALY.dbf") +
                                    "' '" + PathOf("DBOBALY.mdx") + "' > '" + PathOf("out") +
                                    "' 2> '" + PathOf("err") + "'";
        const int status = std::system(command.c_str());
        std::ifstream err(PathOf("err"));
        std::stringstream errors;
        errors << err.rdbuf();
        EXPECT_EQ(status, 0) << errors.str();

        std::map<std::string, WalkedTag> walked;
        std::ifstream out(PathOf("out"));
        std::string line;
        WalkedTag* current = nullptr;
        bool ended = false;
        // Lines are split on tabs; KEY and ROW lines belong to the last TAG line before them, and
        // a tag name reported twice reuses the same map entry.
        while (std::getline(out, line)) {
            std::vector<std::string> cells;
            std::stringstream split(line);
            for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
            if (cells[0] == "TAG") {
                current = &walked[cells.at(1)];
                current->type = cells.at(2);
                // A TAG line without a fourth cell leaves the expression empty.
                current->expression = cells.size() > 3 ? cells[3] : "";
            } else if (cells[0] == "KEY") {
                current->recnos.push_back(static_cast<uint32_t>(std::stoul(cells.at(1))));
            } else if (cells[0] == "ROW") {
                current->rows.emplace_back(cells.at(1), std::stoi(cells.at(2)));
            } else if (cells[0] == "END") {
                ended = true;
            }
        }
        // The END line shows the script reached the end of its output; a walk cut short without it
        // fails here even when the exit status was zero.
        EXPECT_TRUE(ended) << "the script did not finish: " << errors.str();
        return walked;
    }
};

// The i-th key walked must be the i-th key of the tag as written, and its row must be the table
// row of that record number; record numbers count from 1, so record 1 is rows[0].
void ExpectWalkedInTagOrder(const WalkedTag& walked, const dbf::mdx::TagInfo& tag,
                            const std::vector<Row>& rows) {
    ASSERT_EQ(walked.recnos.size(), tag.keys.size());
    ASSERT_EQ(walked.rows.size(), tag.keys.size());
    for (size_t i = 0; i < tag.keys.size(); ++i) {
        ASSERT_EQ(walked.recnos[i], tag.keys[i].recno) << "key " << i;
        const Row& row = rows[tag.keys[i].recno - 1];
        ASSERT_EQ(walked.rows[i].first, row.kod) << "row " << i;
        ASSERT_EQ(walked.rows[i].second, row.poradi) << "row " << i;
    }
}

TEST_F(MdxXBaseTest, ListsEveryTagWithItsTypeAndExpressionAndWalksItsKeysInOrder) {
    // 3000 rows make two levels of interior nodes in the company tag.
    const auto rows = MakeRows(3000);
    const auto tags = AllTags(rows);
    const auto walked = WalkWithXBase(rows, tags);

    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"IDFirmyPor", {"C", "Str(IDFirmy)+';'+Str(Poradi)"}},
        {"Poradi", {"N", "Poradi"}},
        {"Kod", {"C", "Kod"}},
        {"Cena", {"N", "Cena"}},
        {"Datum", {"D", "Datum"}},
    };
    // Exactly the five expected tags are listed, no more.
    ASSERT_EQ(walked.size(), expected.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        // The walk reports each tag under the first 10 characters of its name, so the lookup cuts
        // the name the same way.
        const std::string stored = tags[i].name.substr(0, 10);
        SCOPED_TRACE(stored);
        ASSERT_EQ(walked.count(stored), 1u);
        const WalkedTag& tag = walked.at(stored);
        EXPECT_EQ(tag.type, expected.at(stored).first);
        EXPECT_EQ(tag.expression, expected.at(stored).second);
        ExpectWalkedInTagOrder(tag, tags[i], rows);
    }
}

TEST_F(MdxXBaseTest, SmallAndEmptyTablesAreWalkedToo) {
    // An empty table, a single row, and 63 and 64 rows; each pass overwrites the same table and
    // index files.
    for (size_t count : {0, 1, 63, 64}) {
        SCOPED_TRACE(count);
        const auto rows = MakeRows(count);
        const std::vector<dbf::mdx::TagInfo> tags = {KodTag(rows), PoradiTag(rows)};
        const auto walked = WalkWithXBase(rows, tags);
        ASSERT_EQ(walked.size(), 2u);
        ExpectWalkedInTagOrder(walked.at("Kod"), tags[0], rows);
        ExpectWalkedInTagOrder(walked.at("Poradi"), tags[1], rows);
    }
}

}  // namespace
