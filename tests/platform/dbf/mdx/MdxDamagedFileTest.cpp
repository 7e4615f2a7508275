/*
 * Checks that damaged MDX images are refused with an error naming the file, never read or crashed
 * on. Sound images are built from the fixture's five tags, with and without the engine's stamp.
 * They are then cut short, changed in one header or tree field, given a broken numeric key, or
 * overwritten with random bytes. ExpectDamaged runs both image parsers over each result and
 * requires a sysutils::Exception whose message contains DBDoklad.mdx.
 */
#include <gtest/gtest.h>

#include <random>

#include "MdxFixture.h"
#include "platform/dbf/mdx/MdxBytes.h"
#include "platform/dbf/mdx/MdxImage.h"
#include "platform/sysutils/SysUtils.h"

namespace {

using namespace mdxtest;

// With the engine's stamp, as the engine writes it, or without, as another writer might.
std::string SoundImage(size_t rows, bool stamped = false) {
    return dbf::mdx::BuildMdxImage(
        "DBDoklad.dbf", AllTags(MakeRows(rows)), sysutils::EncodeDate(2024, 1, 2),
        stamped ? std::optional<dbf::mdx::IndexStamp>({static_cast<uint32_t>(rows), 42})
                : std::nullopt);
}

// Both readers: with the keys, and the tag definitions alone (which checks the same).
void ExpectDamaged(const std::string& image) {
    // ADD_FAILURE lets the second parser still run when the first accepts the image; an exception
    // of any other type is not caught here and fails the test.
    for (auto parse : {&dbf::mdx::ParseMdxImage, &dbf::mdx::ParseMdxTagDefinitions}) {
        try {
            parse(image, "DBDoklad.mdx");
            ADD_FAILURE() << "no error";
        } catch (const sysutils::Exception& e) {
            EXPECT_NE(e.Message().find("DBDoklad.mdx"), std::string::npos) << e.Message();
        }
    }
}

TEST(MdxDamagedFile, EveryTruncationIsReported) {
    for (bool stamped : {false, true}) {
        const std::string image = SoundImage(300, stamped);
        // Sizes step by 7 from 0 and stop below the full length, so the cuts fall at many offsets
        // within pages and the whole image is never passed.
        for (size_t size = 0; size < image.size(); size += 7) {
            SCOPED_TRACE(std::to_string(size) + (stamped ? " stamped" : ""));
            ExpectDamaged(image.substr(0, size));
        }
    }
}

// Field by field changes that leave the bytes in the file but make them unsound.
TEST(MdxDamagedFile, BrokenHeadersAndTreesAreReported) {
  for (bool stamped : {false, true}) {
    SCOPED_TRACE(stamped ? "stamped" : "without a stamp");
    const std::string sound = SoundImage(3000, stamped);
    // The first tag table entry at 544 holds the page of the first tag's header, whose first four
    // bytes hold the page of the tag's root; each page times 512 gives a byte offset.
    const size_t tagHeader = dbf::mdx::GetU32(sound, 544) * 512;
    const size_t root = dbf::mdx::GetU32(sound, tagHeader) * 512;
    // The first tag is IDFirmyPoradi with key length 21, so its items take 4 + 21 = 25 bytes,
    // rounded up to 28; the word after the last item is a page below, non-zero only in an interior
    // node.
    ASSERT_NE(dbf::mdx::GetU32(sound, root + 8 + dbf::mdx::GetU32(sound, root) * 28), 0u)
        << "the first tag needs interior nodes for this test";
    struct Change {
        const char* what;
        size_t at;
        uint32_t value;
        int width;
    };
    // The last change writes the root's own page into the first item's page pointer, so the tree
    // loops back on itself.
    const Change changes[] = {
        {"block size", 20, 0, 2},
        {"block size in bytes", 22, 700, 2},
        {"tag entry length", 26, 3, 1},
        {"tag count", 28, 48, 2},
        {"tag count beyond the table", 28, 40, 2},
        {"tag header in the file header", 544, 1, 4},
        {"tag header beyond the file", 544, 0x7FFFFFFF, 4},
        {"key type", tagHeader + 9, 'X', 1},
        {"key length", tagHeader + 12, 0, 2},
        {"item length", tagHeader + 18, 4, 2},
        {"item length beyond a block", tagHeader + 18, 1020, 2},
        {"root in the header", tagHeader, 2, 4},
        {"root beyond the file", tagHeader, 0xFFFFFFFF, 4},
        {"key count", root, 1000, 4},
        {"child pointing at its parent", root + 8, dbf::mdx::GetU32(sound, tagHeader), 4},
    };
    // Each change goes into a fresh copy of the sound image, written 1, 2 or 4 bytes wide.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        std::string image = sound;
        if (change.width == 1) image[change.at] = static_cast<char>(change.value);
        if (change.width == 2) dbf::mdx::PutU16(image, change.at, change.value);
        if (change.width == 4) dbf::mdx::PutU32(image, change.at, change.value);
        ExpectDamaged(image);
    }
  }
}

TEST(MdxDamagedFile, BrokenNumericKeyIsReported) {
    const auto rows = MakeRows(5);
    std::string image = dbf::mdx::BuildMdxImage("T", {PoradiTag(rows)}, 0);
    const size_t root = dbf::mdx::GetU32(image, dbf::mdx::GetU32(image, 544) * 512) * 512;
    // The first item starts at root + 8 with its record number, its key at root + 12, and the
    // key's byte 2 holds its first two digits, here both set to 15.
    image[root + 8 + 4 + 2] = static_cast<char>(0xFF);  // digits of the first key
    ExpectDamaged(image);
}

// Random bytes over a sound file: each result is either tags or a reported error.
TEST(MdxDamagedFile, RandomCorruptionNeverCrashes) {
    const std::string sound = SoundImage(500);
    // A fixed seed makes the 3000 rounds repeat exactly; each overwrites 1 to 8 bytes, on odd
    // rounds within the first 2048 bytes, which hold the header and tag table, on even rounds
    // anywhere.
    std::mt19937 random(7);
    size_t reported = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string image = sound;
        const int bytes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < bytes; ++i) {
            const size_t at = round % 2 ? random() % 2048 : random() % image.size();
            image[at] = static_cast<char>(random());
        }
        try {
            dbf::mdx::ParseMdxImage(image, "DBDoklad.mdx");
        } catch (const sysutils::Exception&) {
            ++reported;
        }
    }
    // A crash or an exception of another type fails the test; at least one round must be reported.
    EXPECT_GT(reported, 0u);
}

}  // namespace
