// A case-insensitive tag stays case-insensitive for every open of its table: after a reopen, an
// append and a delete, our reader and Perl's XBase modules both find the keys ordered without
// regard to letter case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "MdxFixture.h"
#include "platform/dbf/Dbf.h"
#include "platform/dbf/mdx/MdxFile.h"

namespace {

using V = std::vector<std::string>;

// Each test starts with an empty, open table Obaly in its own temporary directory, holding a
// 10-character Kod and a 6-digit integer Poradi and no index.
class MdxCaseInsensitiveTest : public mdxtest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        sysutils::InitFormatSettings();
        table_.SetTableName(PathOf("Obaly.dbf"));
        table_.FieldDefs().Clear();
        table_.FieldDefs().Add("Kod", dbf::TFieldType::ftString, 10);
        table_.FieldDefs().Add("Poradi", dbf::TFieldType::ftInteger, 6);
        table_.CreateTable();
        table_.Open();
    }

    void Append(const std::string& kod, int poradi) {
        table_.Append();
        table_.FieldByName("Kod").SetAsString(kod);
        table_.FieldByName("Poradi").SetAsInteger(poradi);
        table_.Post();
    }

    // Walks from First to Eof in the table's current order, which is the tag's order once an index
    // name is set; the deleted row does not appear, as the expectations show.
    V Kody() {
        V out;
        for (table_.First(); !table_.Eof(); table_.Next())
            out.push_back(table_.FieldByName("Kod").AsString());
        return out;
    }

    // The live rows in the order XBase walks the tag Kod.
    V WalkWithXBase() {
        // Both stdout and stderr of the script go into the file out; a non-zero exit fails the
        // test, but the file is still read.
        const std::string command = "perl '" MDX_XBASE_SCRIPT "' '" + PathOf("Obaly.dbf") +
                                    "' '" + PathOf("Obaly.mdx") + "' > '" + PathOf("out") +
                                    "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream out(PathOf("out"));
        V rows;
        bool inKod = false;
        for (std::string line; std::getline(out, line);) {
            // A TAG line starts a new section; only rows under the tag named Kod, in either case
            // spelling, are collected.
            if (line.rfind("TAG\t", 0) == 0) inKod = line.rfind("TAG\tKOD\t", 0) == 0 ||
                                                     line.rfind("TAG\tKod\t", 0) == 0;
            if (inKod && line.rfind("ROW\t", 0) == 0) {
                // The key is the text between ROW and the next tab; rows reported as deleted are
                // skipped.
                std::string kod = line.substr(4, line.find('\t', 4) - 4);
                if (kod != "deleted") rows.push_back(kod);
            }
        }
        return rows;
    }

    dbf::TDbf table_;
};

TEST_F(MdxCaseInsensitiveTest, TheOptionHoldsAfterReopenAppendAndDelete) {
    // The rows exist before the index does, so the tag is built from rows already in the file.
    Append("b", 1);
    Append("K", 2);
    Append("a", 3);
    table_.AddIndex("Kod", "Kod", {dbf::TIndexOption::ixCaseInsensitive});
    table_.Close();

    table_.SetIndexName("Kod");
    table_.Open();
    ASSERT_EQ(table_.IndexDefs().size(), 1u);
    EXPECT_TRUE(table_.IndexDefs()[0].CaseInsensitive());
    EXPECT_EQ(table_.IndexDefs()[0].Expression, "Kod");
    Append("j", 4);
    Append("C", 5);
    // In case-insensitive order the rows are a, b, C, j, K, so the second one is b; a byte-wise
    // order would put C and K before a.
    table_.First();
    table_.Next();  // b
    table_.Delete();
    EXPECT_EQ(Kody(), (V{"a", "C", "j", "K"}));
    table_.Close();

    const auto tags = dbf::mdx::readMdxTags(PathOf("Obaly.mdx"));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_TRUE(tags[0].caseInsensitive);
    EXPECT_EQ(tags[0].expression, "Kod");

    // The deleted b is dropped from XBase's list whether or not the script shows it, so only the
    // order of live rows is compared.
    V walked = WalkWithXBase();
    walked.erase(std::remove(walked.begin(), walked.end(), "b"), walked.end());
    EXPECT_EQ(walked, (V{"a", "C", "j", "K"}));

    table_.Open();
    EXPECT_EQ(Kody(), (V{"a", "C", "j", "K"})) << "and once more from the files";
}

// Expressions of other writers: only an UPPER() around the whole expression is the option.
TEST_F(MdxCaseInsensitiveTest, OnlyAWholeUpperExpressionReadsAsTheOption) {
    table_.Close();
    struct Case {
        std::string stored;
        std::string expression;
        bool caseInsensitive;
    } cases[] = {
        {"UPPER(Kod)", "Kod", true},
        {"upper(Str(Poradi)+';'+Kod)", "Str(Poradi)+';'+Kod", true},
        {"UPPER(Kod)+Str(Poradi)", "UPPER(Kod)+Str(Poradi)", false},
        {"UPPER(Kod)+')'", "UPPER(Kod)+')'", false},
        {"Kod", "Kod", false},
    };
    // Each case overwrites Other.mdx with one keyless tag and checks how the stored expression
    // reads back: a lowercase upper counts, but a trailing part after UPPER(Kod) does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        dbf::mdx::TagInfo tag;
        tag.name = "T";
        tag.expression = c.stored;
        tag.keyLength = 16;
        dbf::mdx::writeMdx(PathOf("Other.mdx"), "Other.dbf", {tag});
        const auto read = dbf::mdx::readMdxTags(PathOf("Other.mdx"));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].expression, c.expression);
        EXPECT_EQ(read[0].caseInsensitive, c.caseInsensitive);
    }
}

}  // namespace
