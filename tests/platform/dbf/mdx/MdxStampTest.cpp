// The engine's stamp in an index file: read back as written, and only while no byte but the
// dates changed since.
#include <gtest/gtest.h>

#include <vector>

#include "MdxFixture.h"
#include "platform/dbf/mdx/MdxBytes.h"
#include "platform/dbf/mdx/MdxImage.h"
#include "platform/dbf/mdx/MdxStamp.h"
#include "platform/sysutils/SysUtils.h"

namespace {

using namespace mdxtest;

// A fixed stamp, so a stamp read back can be compared to it exactly.
const dbf::mdx::IndexStamp kStamp{300, 0x0123456789ABCDEFull};

std::string StampedImage() {
    return dbf::mdx::BuildMdxImage("DBDoklad.dbf", AllTags(MakeRows(300)),
                                   sysutils::EncodeDate(2024, 1, 2), kStamp);
}

TEST(MdxStamp, ReadsBackAsWrittenAndIsAbsentWithoutOne) {
    // A stamped image yields exactly the stamp passed to BuildMdxImage; an image built without one
    // yields a result that tests false.
    EXPECT_EQ(dbf::mdx::ReadStamp(StampedImage()), kStamp);
    const std::string plain = dbf::mdx::BuildMdxImage("DBDoklad.dbf", AllTags(MakeRows(300)),
                                                      sysutils::EncodeDate(2024, 1, 2));
    EXPECT_FALSE(dbf::mdx::ReadStamp(plain));
    // The unstamped image keeps bytes 48 to 71 zero, the same span the next test skips as the
    // stamp's.
    EXPECT_EQ(plain.substr(48, 24), std::string(24, '\0')) << "the header's spare bytes";
    // An image cut to 2047 bytes carries no stamp either.
    EXPECT_FALSE(dbf::mdx::ReadStamp(StampedImage().substr(0, 2047)));
}

TEST(MdxStamp, AnyChangedByteButTheDatesLosesIt) {
    const std::string stamped = StampedImage();
    // The dates: the file's created and updated, and each tag's updated.
    std::vector<size_t> dates = {1, 44};
    for (size_t tag = 0; tag < dbf::mdx::GetU16(stamped, 28); ++tag)
        dates.push_back(dbf::mdx::GetU32(stamped, 544 + tag * 32) * 512 + 257);
    ASSERT_EQ(dates.size(), 2u + AllTags(MakeRows(1)).size());
    const auto inDateOrStamp = [&](size_t at) {
        for (size_t date : dates)
            if (at >= date && at < date + 3) return true;
        return at >= 48 && at < 72;
    };
    // Every 61st byte that lies outside the 3-byte dates and outside bytes 48 to 71 gets one bit
    // flipped by XOR with 0x20, and each such single change must lose the stamp.
    for (size_t at = 0; at < stamped.size(); at += 61) {
        if (inDateOrStamp(at)) continue;
        SCOPED_TRACE(at);
        std::string image = stamped;
        image[at] = static_cast<char>(image[at] ^ 0x20);
        EXPECT_FALSE(dbf::mdx::ReadStamp(image));
    }
    EXPECT_FALSE(dbf::mdx::ReadStamp(stamped + std::string(1024, '\0'))) << "a block more";

    std::string otherDay = stamped;
    // Setting the first byte of every date to 95 changes only the dates, so the stamp must still
    // read back.
    for (size_t date : dates) otherDay[date] = 95;
    EXPECT_EQ(dbf::mdx::ReadStamp(otherDay), kStamp);
}

}  // namespace
