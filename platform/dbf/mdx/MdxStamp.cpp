/*
 * Computes and checks the engine's stamp in an index image. ImageHash hashes every byte except the
 * file and tag dates and the stamp itself. That lets PutStamp store the hash inside the image and
 * lets ReadStamp recompute it over the same bytes. A missing magic or a different hash makes
 * ReadStamp report no stamp.
 */
#include "platform/dbf/mdx/MdxStamp.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/dbf/mdx/MdxBytes.h"
#include "platform/dbf/mdx/MdxLayout.h"

namespace dbf::mdx {

namespace {

using namespace layout;

constexpr std::string_view kStampMagic = "IXS1";

// Every byte of the image but the stamp's own and the dates (a file written on another day
// still holds the same index).
uint64_t ImageHash(std::string_view image) {
    // The skipped ranges start with the header's two dates and the stamp; each tag header's update
    // date is added below.
    std::vector<std::pair<size_t, size_t>> skipped = {
        {kCreated, 3}, {kUpdated, 3}, {kStampAt, kStampLength}};
    // At most 47 entries are read, at the fixed 32-byte stride. Only dates that lie past the
    // header pages and within the image are skipped.
    const size_t tags = std::min<size_t>(GetU16(image, kTagsInUse), kMaxTags);
    for (size_t i = 0; i < tags; ++i) {
        const size_t entry = kTagTable + i * kTagEntryLength;
        if (entry + 4 > image.size()) break;
        const uint64_t date = uint64_t{GetU32(image, entry + kEntryHeaderPage)} * kPageSize +
                              kTagUpdated;
        if (date >= kHeaderPages * kPageSize && date + 3 <= image.size())
            skipped.emplace_back(static_cast<size_t>(date), 3);
    }
    // Sorting lets the loop below hash the gaps in order, and max copes with ranges that overlap.
    std::sort(skipped.begin(), skipped.end());
    StampHash hash;
    // The size goes in first, so images that differ in length hash apart.
    hash.AddNumber(image.size());
    size_t from = 0;
    for (const auto& [at, length] : skipped) {
        if (at > from) hash.Add(image.substr(from, at - from));
        from = std::max(from, at + length);
    }
    hash.Add(image.substr(std::min(from, image.size())));
    return hash.Value();
}

}  // namespace

void StampHash::Add(const char* bytes, size_t length) {
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        Mix(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, length - i);
    // The last 0 to 7 bytes are zero-padded, and their count in the top bits keeps tails of
    // different lengths apart.
    Mix(tail ^ (uint64_t{length - i} << 59));
}

uint64_t StampHash::Value() const {
    uint64_t value = state_ * 0xBF58476D1CE4E5B9ull;
    return value ^ (value >> 31);
}

void PutStamp(std::string& image, const IndexStamp& stamp) {
    // An image shorter than the four header pages gets no stamp.
    if (image.size() < kHeaderPages * kPageSize) return;
    image.replace(kStampAt, kStampMagic.size(), kStampMagic);
    PutU32(image, kStampAt + 4, stamp.records);
    PutU64(image, kStampAt + 8, stamp.inputs);
    PutU64(image, kStampAt + 16, ImageHash(image));  // the hash leaves the stamp out
}

std::optional<IndexStamp> ReadStamp(std::string_view image) {
    // The size test comes first, so the magic and ImageHash are read only in an image of at least
    // four pages.
    if (image.size() < kHeaderPages * kPageSize ||
        image.substr(kStampAt, kStampMagic.size()) != kStampMagic ||
        GetU64(image, kStampAt + 16) != ImageHash(image))
        return std::nullopt;
    return IndexStamp{GetU32(image, kStampAt + 4), GetU64(image, kStampAt + 8)};
}

}  // namespace dbf::mdx
