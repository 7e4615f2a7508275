/*
 * Parses an index file image back into tag definitions and checks every offset and count against
 * the image before using it. Parse reads the file header, and ParseTag reads each tag-table entry
 * and its tag header. Walk then descends the tag's B-tree recursively, taking children in order,
 * so leaf keys come out in tree order. The parser holds per-tag state (key length, item length and
 * the pages visited), which ParseTag resets before each walk. Leaves decides what a walk keeps:
 * the keys, only a check of numeric keys, or no walk at all when the image's stamp is sound.
 */
#include <unordered_set>

#include "platform/dbf/mdx/MdxBytes.h"
#include "platform/dbf/mdx/MdxExpression.h"
#include "platform/dbf/mdx/MdxFileAccess.h"
#include "platform/dbf/mdx/MdxImage.h"
#include "platform/dbf/mdx/MdxKeys.h"
#include "platform/dbf/mdx/MdxLayout.h"
#include "platform/dbf/mdx/MdxStamp.h"

namespace dbf::mdx {

namespace {

using namespace layout;

[[noreturn]] void FailDamaged(const std::string& fileName, const std::string& why) {
    throw sysutils::Exception("Indexový soubor " + fileName + " je poškozen (" + why + ").");
}

// Bounds the recursion of Walk, so a malformed tree cannot nest calls without limit.
constexpr int kMaxTreeDepth = 32;
constexpr int kMaxStoredCharKeyLength = 240;

// What a walk of the trees keeps of each leaf item; NotWalked reads the tag headers only.
enum class Leaves { Checked, Keys, NotWalked };

class Parser {
  public:
    Parser(std::string_view image, const std::string& fileName, Leaves leaves)
        : image_(image), fileName_(fileName), leaves_(leaves) {}

    std::vector<TagInfo> Parse() {
        // Below offset 544 the fixed header fields read next would lie outside the image.
        if (image_.size() < kTagTable) Damaged("chybí hlavička");
        const uint16_t pagesPerBlock = GetU16(image_, kPagesPerBlockAt);
        const uint16_t blockSize = GetU16(image_, kBlockSizeAt);
        if (pagesPerBlock < 1 || pagesPerBlock > 64 ||
            (blockSize != 0 && blockSize != pagesPerBlock * kPageSize))
            Damaged("neznámá velikost bloku");
        // The block size is derived from pages per block; a stored size of 0 is accepted.
        blockSize_ = pagesPerBlock * kPageSize;
        entryLength_ = GetU8(image_, kTagEntryLengthAt);
        // An entry must span the first 21 bytes, whose fields ParseTag reads.
        if (entryLength_ < kEntryMinimumLength) Damaged("chybná délka položky indexu");
        const uint16_t tagCount = GetU16(image_, kTagsInUse);
        if (tagCount > kMaxTags) Damaged("příliš mnoho indexů");

        std::vector<TagInfo> tags;
        for (size_t i = 0; i < tagCount; ++i) tags.push_back(ParseTag(i));
        return tags;
    }

  private:
    [[noreturn]] void Damaged(const std::string& why) const { FailDamaged(fileName_, why); }

    std::string_view Bytes(uint64_t at, uint64_t length) const {
        // The check uses two comparisons so that at + length cannot overflow.
        if (at > image_.size() || length > image_.size() - at) Damaged("odkaz za konec souboru");
        return image_.substr(static_cast<size_t>(at), static_cast<size_t>(length));
    }

    static std::string TextUpToNul(std::string_view bytes) {
        return std::string(bytes.substr(0, bytes.find('\0')));
    }

    TagInfo ParseTag(size_t index) {
        const std::string_view entry =
            Bytes(kTagTable + static_cast<uint64_t>(index) * entryLength_, kEntryMinimumLength);
        const uint32_t headerPage = GetU32(entry, kEntryHeaderPage);
        // Pages 0 to 3 hold the file header and tag table, so no tag header can start there.
        if (headerPage < kHeaderPages) Damaged("chybná hlavička indexu");
        const std::string_view header = Bytes(uint64_t{headerPage} * kPageSize, kPageSize);

        TagInfo tag;
        tag.name = sysutils::TrimRight(TextUpToNul(entry.substr(kEntryName, kEntryNameLength)));
        tag.keyType = static_cast<char>(header[kTagKeyType]);
        keyLength_ = GetU16(header, kTagKeyLength);
        itemLength_ = GetU16(header, kTagItemLength);
        // Numeric and date keys come back in the engine's 8-byte double form, whatever their
        // stored length.
        switch (tag.keyType) {
            case 'C':
                if (keyLength_ < 1 || keyLength_ > kMaxStoredCharKeyLength)
                    Damaged("chybná délka klíče indexu " + tag.name);
                tag.keyLength = keyLength_;
                break;
            case 'N':
            case 'D':
                if (keyLength_ != (tag.keyType == 'N' ? kNumericKeyLength : kDateKeyLength))
                    Damaged("chybná délka klíče indexu " + tag.name);
                tag.keyLength = 8;
                break;
            default:
                Damaged("neznámý typ klíče indexu " + tag.name);
        }
        // An item must hold the 4-byte record or page number before the key. One item plus the
        // trailing child page must also fit after the 8-byte node prefix.
        if (itemLength_ < static_cast<size_t>(keyLength_) + 4 ||
            kNodeItems + itemLength_ + 4 > blockSize_)
            Damaged("chybná délka položky klíče indexu " + tag.name);
        const ReadExpression read = FromStoredExpression(
            TextUpToNul(header.substr(kTagExpression, kTagHasFilter - kTagExpression)));
        tag.expression = read.expression;
        tag.caseInsensitive = read.caseInsensitive;
        const uint8_t format = GetU8(header, kTagKeyFormat);
        tag.descending = (format & kFormatDescending) != 0;
        // Either the unique byte or the format bit marks the tag unique.
        tag.unique = GetU8(header, kTagUnique) != 0 || (format & kFormatUnique) != 0;

        // Cycle detection is per tag, so a page seen under an earlier tag does not count here.
        visited_.clear();
        if (leaves_ != Leaves::NotWalked) Walk(tag, GetU32(header, kTagRootPage), 0);
        return tag;
    }

    void Walk(TagInfo& tag, uint32_t page, int depth) {
        if (depth > kMaxTreeDepth) Damaged("příliš hluboký strom indexu " + tag.name);
        // A page met twice in one tag's tree means a cycle or a shared subtree, and it is refused.
        if (page < kHeaderPages || !visited_.insert(page).second)
            Damaged("chybný odkaz ve stromu indexu " + tag.name);
        const std::string_view node = Bytes(uint64_t{page} * kPageSize, blockSize_);
        const uint32_t count = GetU32(node, kNodeKeyCount);
        // Limiting the count keeps every item inside the block.
        if (count > (blockSize_ - kNodeItems) / itemLength_)
            Damaged("chybný počet klíčů v indexu " + tag.name);
        const size_t after = kNodeItems + count * itemLength_;
        // A node is interior when the 4 bytes after its items exist and hold a page number; a leaf
        // has 0 there. Example: with a 1024-byte block and 16-byte items, 63 keys end at offset
        // 1016, so bytes 1016 to 1019 are read.
        const bool interior = after + 4 <= blockSize_ && GetU32(node, after) != 0;
        // Each child is walked before the next and the last child after them all, so keys are
        // appended in left-to-right leaf order.
        for (size_t i = 0; i < count; ++i) {
            const size_t item = kNodeItems + i * itemLength_;
            if (interior) {
                Walk(tag, GetU32(node, item), depth + 1);
            } else if (leaves_ == Leaves::Keys) {
                tag.keys.push_back(
                    {EngineKey(tag, node.substr(item + 4, keyLength_)), GetU32(node, item)});
            } else if (tag.keyType == 'N') {
                CheckNumericKey(tag, node.substr(item + 4, keyLength_));
            }
        }
        if (interior) Walk(tag, GetU32(node, after), depth + 1);
    }

    std::string EngineKey(const TagInfo& tag, std::string_view stored) const {
        // Date keys are already stored as the engine's double bytes and pass through unchanged.
        if (tag.keyType == 'N') return DoubleKeyBytes(CheckNumericKey(tag, stored));
        return std::string(stored);
    }

    double CheckNumericKey(const TagInfo& tag, std::string_view stored) const {
        try {
            return DecodeNumericKey(stored);
        } catch (const sysutils::Exception&) {
            Damaged("chybný číselný klíč indexu " + tag.name);
        }
    }

    std::string_view image_;
    std::string fileName_;
    size_t blockSize_ = kBlockSize;
    size_t entryLength_ = kTagEntryLength;
    int keyLength_ = 0;
    size_t itemLength_ = 0;
    Leaves leaves_;
    std::unordered_set<uint32_t> visited_;
};

}  // namespace

void CheckMdxFileSize(std::string_view header, uint64_t fileSize, const std::string& fileName) {
    static_assert(kMdxSizeHeaderBytes == kPageCount + 4);
    // A header too short to hold the count is let through for the parser to report.
    if (header.size() < kMdxSizeHeaderBytes) return;
    // Example: a page count of 10 requires a file of exactly 5120 bytes.
    if (uint64_t{GetU32(header, kPageCount)} * kPageSize != fileSize)
        FailDamaged(fileName, "velikost souboru neodpovídá hlavičce");
}

std::vector<TagInfo> ParseMdxImage(std::string_view image, const std::string& fileName) {
    return Parser(image, fileName, Leaves::Keys).Parse();
}

std::vector<TagInfo> ParseMdxTagDefinitions(std::string_view image, const std::string& fileName) {
    // A sound stamp already vouches for the bytes, so the trees are skipped; otherwise numeric
    // keys are decoded to check them.
    return Parser(image, fileName, ReadStamp(image) ? Leaves::NotWalked : Leaves::Checked).Parse();
}

std::vector<TagInfo> readMdxTags(const std::string& path) {
    return ParseMdxImage(ReadIndexFile(path), path);
}

std::vector<TagInfo> readMdxTagDefinitions(const std::string& path) {
    return ParseMdxTagDefinitions(ReadIndexFile(path), path);
}

}  // namespace dbf::mdx
