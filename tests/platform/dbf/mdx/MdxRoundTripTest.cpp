/*
 * Builds MDX images from the fixture's tags and checks that both parsers give back each tag's
 * definition and keys, with the name stored cut to ten letters. A layout test checks the header,
 * tag table, tag headers and first leaf at fixed byte offsets. The writer tests check refusals and
 * the fitting of character keys. The file tests go through a temporary directory: replacing a
 * file, errors that name it, sizes that disagree with the header, and a table with no tags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MdxFixture.h"
#include "platform/dbf/mdx/MdxBytes.h"
#include "platform/dbf/mdx/MdxFile.h"
#include "platform/dbf/mdx/MdxImage.h"
#include "platform/sysutils/SysUtils.h"

namespace {

using dbf::mdx::TagInfo;
using namespace mdxtest;

// A fixed date, so the header's date bytes are known.
const sysutils::TDateTime kToday = sysutils::EncodeDate(2024, 3, 7);

// storedName is passed apart from the written tag because the file keeps only ten letters of a
// name; ASSERT stops at the first differing key, so a broken tree reports one key, not thousands.
void ExpectSameTag(const TagInfo& read, const TagInfo& written, const std::string& storedName) {
    EXPECT_EQ(read.name, storedName);
    EXPECT_EQ(read.expression, written.expression);
    EXPECT_EQ(read.keyType, written.keyType);
    EXPECT_EQ(read.keyLength, written.keyLength);
    EXPECT_EQ(read.descending, written.descending);
    EXPECT_EQ(read.unique, written.unique);
    ASSERT_EQ(read.keys.size(), written.keys.size());
    for (size_t i = 0; i < read.keys.size(); ++i) {
        ASSERT_EQ(read.keys[i].key, written.keys[i].key) << "key " << i;
        ASSERT_EQ(read.keys[i].recno, written.keys[i].recno) << "key " << i;
    }
}

// Sizes around the node capacity: empty, one key, one full leaf, two leaves, and enough
// keys for two and three levels of interior nodes.
class MdxRoundTrip : public ::testing::TestWithParam<size_t> {};

TEST_P(MdxRoundTrip, EveryTagReadsBackWithItsKeysInOrder) {
    const auto rows = MakeRows(GetParam());
    const auto tags = AllTags(rows);
    const auto read = dbf::mdx::ParseMdxImage(dbf::mdx::BuildMdxImage("DBObaly.dbf", tags, kToday),
                                              "DBObaly.mdx");
    ASSERT_EQ(read.size(), tags.size());
    // IDFirmyPoradi comes back as its first ten letters.
    ExpectSameTag(read[0], tags[0], "IDFirmyPor");
    for (size_t i = 1; i < tags.size(); ++i) ExpectSameTag(read[i], tags[i], tags[i].name);
}

TEST_P(MdxRoundTrip, TagDefinitionsReadBackWithoutTheirKeys) {
    const auto rows = MakeRows(GetParam());
    auto tags = AllTags(rows);
    const auto read = dbf::mdx::ParseMdxTagDefinitions(
        dbf::mdx::BuildMdxImage("DBObaly.dbf", tags, kToday), "DBObaly.mdx");
    ASSERT_EQ(read.size(), tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        // The definitions parser returns no keys, so the expected tags drop theirs before
        // comparing.
        tags[i].keys.clear();
        ExpectSameTag(read[i], tags[i], i == 0 ? "IDFirmyPor" : tags[i].name);
    }
}

// A leaf holds (1024 - 12) / item length keys: 36 for the company tag's 28-byte items and 63 for
// 16-byte items, so 36 and 37, and 63 and 64, are a full leaf and the first split.
INSTANTIATE_TEST_SUITE_P(KeyCounts, MdxRoundTrip,
                         ::testing::Values(0, 1, 36, 37, 63, 64, 2000, 40000));

TEST(MdxLayout, HeaderTagTableAndTagHeaderSitWhereDBaseReadersLook) {
    const auto rows = MakeRows(10);
    std::vector<TagInfo> tags = {KodTag(rows), PoradiTag(rows)};
    tags[1].descending = true;
    tags[1].unique = true;
    const std::string image = dbf::mdx::BuildMdxImage("DBObaly.dbf", tags, kToday);
    using dbf::mdx::GetU16;
    using dbf::mdx::GetU32;
    using dbf::mdx::GetU8;

    // The image is whole pages of 512, and the header's page count at 32 matches its length.
    EXPECT_EQ(image.size() % 512, 0u);
    EXPECT_EQ(GetU8(image, 0), 2);
    EXPECT_EQ(image.substr(1, 3), std::string("\x7c\x03\x07", 3));  // 2024-03-07
    EXPECT_EQ(image.substr(4, 16), std::string("DBObaly\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(GetU16(image, 20), 2);     // pages per block
    EXPECT_EQ(GetU16(image, 22), 1024);  // block size
    EXPECT_EQ(GetU8(image, 24), 1);      // production index
    EXPECT_EQ(GetU8(image, 25), 48);
    EXPECT_EQ(GetU8(image, 26), 32);
    EXPECT_EQ(GetU16(image, 28), 2);
    EXPECT_EQ(GetU32(image, 32) * 512, image.size());

    // Tag table entries from 544: header page, name, key type; "Kod" < "Poradi" by name.
    EXPECT_EQ(image.substr(544 + 4, 11), std::string("Kod\0\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(image[544 + 20], 'C');
    EXPECT_EQ(image.substr(576 + 4, 11), std::string("Poradi\0\0\0\0\0", 11));
    EXPECT_EQ(image[576 + 20], 'N');
    EXPECT_EQ(GetU8(image, 544 + 17), 2);  // Poradi after Kod
    EXPECT_EQ(GetU8(image, 576 + 18), 1);  // its parent is Kod

    // Each tag table entry starts with the page of its tag header.
    const size_t kod = GetU32(image, 544) * 512;
    EXPECT_EQ(image[kod + 9], 'C');
    EXPECT_EQ(GetU16(image, kod + 12), 10);  // key length
    EXPECT_EQ(GetU16(image, kod + 18), 16);  // 4 + 10, rounded up to 4
    // Keys per node: (1024 - 12) / 16 = 63.
    EXPECT_EQ(GetU16(image, kod + 14), (1024 - 12) / 16);
    EXPECT_EQ(image.substr(kod + 24, 4), std::string("Kod\0", 4));
    EXPECT_EQ(GetU8(image, kod + 8), 0x10);

    const size_t poradi = GetU32(image, 576) * 512;
    EXPECT_EQ(image[poradi + 9], 'N');
    // The stored length is 12, the size of an encoded numeric key, although PoradiTag asks for 8;
    // the round trips above still read back 8.
    EXPECT_EQ(GetU16(image, poradi + 12), 12);
    EXPECT_EQ(GetU8(image, poradi + 8), 0x10 | 0x08 | 0x40);
    EXPECT_EQ(GetU8(image, poradi + 23), 1);

    // The root of a small tag is one leaf: its count, then record number and key per item.
    const size_t root = GetU32(image, kod) * 512;
    EXPECT_EQ(GetU32(image, root), 10u);
    // The first item holds the first key MakeTag produced, record number at root + 8 and key at
    // root + 12.
    EXPECT_EQ(GetU32(image, root + 8), tags[0].keys[0].recno);
    EXPECT_EQ(image.substr(root + 12, 10), tags[0].keys[0].key);
    EXPECT_EQ(GetU32(image, root + 8 + 10 * 16), 0u);  // a leaf: no page after the items
}

TEST(MdxWriter, RefusesTagsTheFormatCannotHold) {
    const auto rows = MakeRows(3);
    auto tagWith = [&](auto change) {
        std::vector<TagInfo> tags = {KodTag(rows)};
        change(tags);
        return tags;
    };
    // Refused in turn: an expression of 221 characters, an empty expression, an empty name, key
    // type L, key length 101, two tags of the same name, names that differ only in case within
    // their first ten letters, 48 tags, and a numeric key of 5 bytes.
    const std::vector<std::vector<TagInfo>> refused = {
        tagWith([](auto& t) { t[0].expression = std::string(221, 'A'); }),
        tagWith([](auto& t) { t[0].expression.clear(); }),
        tagWith([](auto& t) { t[0].name.clear(); }),
        tagWith([](auto& t) { t[0].keyType = 'L'; }),
        tagWith([](auto& t) { t[0].keyLength = 101; }),
        tagWith([](auto& t) { t.push_back(t[0]); }),
        tagWith([&](auto& t) {
            t = {CompanyTag(rows), CompanyTag(rows)};
            t[1].name = "IDFIRMYPORxyz";  // the same first ten letters
        }),
        tagWith([&](auto& t) { t.assign(48, KodTag(rows)); }),
        tagWith([&](auto& t) {
            t = {PoradiTag(rows)};
            t[0].keys[0].key = "12345";
        }),
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(dbf::mdx::BuildMdxImage("T.dbf", refused[i], kToday), sysutils::Exception);
    }
}

TEST(MdxWriter, CharacterKeysAreBlankPaddedOrCutToTheKeyLength) {
    // The writer keeps the given order of keys and fits each one to the key length 6: AB gains
    // four blanks and ABCDEFGH loses GH.
    TagInfo tag{"Kod", "Kod", 'C', 6, false, false, false, {{"AB", 2}, {"ABCDEFGH", 1}}};
    const auto read = dbf::mdx::ParseMdxImage(dbf::mdx::BuildMdxImage("T", {tag}, kToday), "T.mdx");
    ASSERT_EQ(read.at(0).keys.size(), 2u);
    EXPECT_EQ(read[0].keys[0].key, "AB    ");
    EXPECT_EQ(read[0].keys[1].key, "ABCDEF");
}

class MdxFileTest : public TempDirTest {};

TEST_F(MdxFileTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
    const auto rows = MakeRows(100);
    const std::string path = PathOf("DBObaly.mdx");
    // The one-tag write must fully replace the five-tag file, and afterwards the directory holds
    // only DBObaly.mdx, so no temporary file is left.
    dbf::mdx::writeMdx(path, "DBObaly.dbf", AllTags(rows));
    dbf::mdx::writeMdx(path, "DBObaly.dbf", {KodTag(rows)});
    const auto read = dbf::mdx::readMdxTags(path);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "Kod");
    EXPECT_EQ(read[0].keys.size(), 100u);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename(), "DBObaly.mdx");
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(MdxFileTest, MissingFileOrDirectoryIsAnErrorNamingTheFile) {
    try {
        dbf::mdx::readMdxTags(PathOf("DBDoklad.mdx"));
        FAIL() << "no error";
    } catch (const sysutils::Exception& e) {
        EXPECT_NE(e.Message().find("DBDoklad.mdx"), std::string::npos) << e.Message();
    }
    // Writing into a directory that does not exist is refused as well.
    EXPECT_THROW(dbf::mdx::writeMdx(PathOf("missing/DBDoklad.mdx"), "DBDoklad.dbf", {}),
                 sysutils::Exception);
}

// A file longer or shorter than its header's page count is refused, with its name, by both
// file readers; a tail of any length costs nothing to find.
TEST_F(MdxFileTest, AFileWhoseSizeDoesNotFitItsHeaderIsRefused) {
    const std::string path = PathOf("DBDoklad.mdx");
    dbf::mdx::writeMdx(path, "DBDoklad.dbf", AllTags(MakeRows(500)));
    const uintmax_t sound = std::filesystem::file_size(path);
    ASSERT_EQ(sound % 512, 0u);
    struct Case {
        const char* why;
        uintmax_t size;
    } cases[] = {
        {"one byte more", sound + 1},
        {"a block more", sound + 1024},
        {"300 MB more, sparse", sound + (uintmax_t{300} << 20)},
        {"a page less", sound - 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a freshly written file, since resize_file changed the previous one.
        dbf::mdx::writeMdx(path, "DBDoklad.dbf", AllTags(MakeRows(500)));
        std::filesystem::resize_file(path, c.size);
        for (auto read : {&dbf::mdx::readMdxTags, &dbf::mdx::readMdxTagDefinitions}) {
            try {
                read(path);
                ADD_FAILURE() << "read a file of " << c.size << " bytes";
            } catch (const sysutils::Exception& e) {
                // Both readers must give exactly this message, with the full path.
                EXPECT_EQ(e.Message(), "Indexový soubor " + path +
                                           " je poškozen (velikost souboru neodpovídá hlavičce).");
            }
        }
    }
    // After the cases, a newly written file reads back with all five tags.
    dbf::mdx::writeMdx(path, "DBDoklad.dbf", AllTags(MakeRows(500)));
    EXPECT_EQ(dbf::mdx::readMdxTags(path).size(), AllTags(MakeRows(500)).size());
}

TEST_F(MdxFileTest, ATableWithoutTagsGetsAHeaderOnlyFile) {
    const std::string path = PathOf("DBObaly.mdx");
    dbf::mdx::writeMdx(path, "DBObaly.dbf", {});
    EXPECT_TRUE(dbf::mdx::readMdxTags(path).empty());
    // With no tags the file is its header pages alone: 2048 bytes, four pages of 512.
    EXPECT_EQ(std::filesystem::file_size(path), 2048u);
}

}  // namespace
