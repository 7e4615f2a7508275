/*
 * Builds an index file image from tag definitions and writes it. BuildMdxImage validates every tag
 * first. ImageBuilder then appends each tag's header block and a B-tree built bottom up from the
 * keys in the order given. The tag table, file header and optional stamp are filled in once every
 * block exists. The image grows a block (two 512-byte pages) at a time, so the page count written
 * to the header matches its size. The stamp comes last because its hash covers every other byte.
 */
#include <algorithm>
#include <cctype>

#include "platform/dbf/mdx/MdxBytes.h"
#include "platform/dbf/mdx/MdxExpression.h"
#include "platform/dbf/mdx/MdxFileAccess.h"
#include "platform/dbf/mdx/MdxImage.h"
#include "platform/dbf/mdx/MdxKeys.h"
#include "platform/dbf/mdx/MdxLayout.h"
#include "platform/dbf/mdx/MdxStamp.h"
#include "platform/sysutils/FileIO.h"

namespace dbf::mdx {

namespace {

using namespace layout;

[[noreturn]] void Refuse(const TagInfo& tag, const std::string& why) {
    throw sysutils::Exception("Index " + tag.name + " nelze uložit: " + why);
}

// A character key is stored at its own length (1 to 100), a number takes 12 bytes and a date 8;
// any other type is refused.
int FileKeyLength(const TagInfo& tag) {
    switch (tag.keyType) {
        case 'C':
            if (tag.keyLength < 1 || tag.keyLength > kMaxCharKeyLength)
                Refuse(tag, "délka klíče " + std::to_string(tag.keyLength) + ".");
            return tag.keyLength;
        case 'N':
            return kNumericKeyLength;
        case 'D':
            return kDateKeyLength;
        default:
            Refuse(tag, std::string("typ klíče '") + tag.keyType + "'.");
    }
}

std::string FileKey(const TagInfo& tag, const TagKey& key) {
    switch (tag.keyType) {
        case 'C':
            return FitCharKey(key.key, tag.keyLength);
        case 'N':
            // The engine keeps numbers as 8-byte doubles, while the file takes the decimal digit
            // form.
            return EncodeNumericKey(DoubleFromKeyBytes(key.key));
        default:
            // The round trip throws when the engine key is not 8 bytes long.
            return DoubleKeyBytes(DoubleFromKeyBytes(key.key));  // the file keeps the double
    }
}

std::string StoredTagName(const std::string& name) {
    return name.substr(0, std::min(name.size(), kMaxTagNameLength));
}

bool IsSingleFieldName(const std::string& expression) {
    // True for a non-empty run of letters, digits and underscores that does not start with a
    // digit.
    if (expression.empty() || std::isdigit(static_cast<unsigned char>(expression[0]))) return false;
    return std::all_of(expression.begin(), expression.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

void PutDate(std::string& image, size_t at, sysutils::TDateTime day) {
    int year = 0, month = 0, dayOfMonth = 0;
    sysutils::DecodeDate(day, year, month, dayOfMonth);
    // YY is year - 1900, clamped to fit one byte.
    image[at] = static_cast<char>(std::clamp(year - 1900, 0, 255));
    image[at + 1] = static_cast<char>(month);
    image[at + 2] = static_cast<char>(dayOfMonth);
}

void Validate(const std::vector<TagInfo>& tags) {
    if (tags.size() > kMaxTags)
        throw sysutils::Exception("Indexový soubor pojme nejvýše 47 indexů.");
    std::vector<std::string> names;
    for (const TagInfo& tag : tags) {
        if (tag.name.empty()) Refuse(tag, "chybí jméno.");
        if (tag.expression.empty() ||
            StoredExpression(tag.expression, tag.caseInsensitive).size() > kMaxExpressionLength)
            Refuse(tag, "výraz musí mít 1 až 220 znaků.");
        if (tag.expression.find('\0') != std::string::npos) Refuse(tag, "výraz obsahuje NUL.");
        FileKeyLength(tag);
        // Names are compared after cutting to 10 characters and upper-casing. So 'CUSTOMERNAME1'
        // and 'customername2' both become 'CUSTOMERNA' and are refused as duplicates.
        names.push_back(sysutils::UpperCase(StoredTagName(tag.name)));
    }
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end())
        throw sysutils::Exception("Dva indexy mají stejné jméno (prvních 10 znaků).");
}

// The tag table orders the tags by name as a binary search tree, inserted in tag order.
void PutTagTree(std::string& image, const std::vector<std::string>& names) {
    // Tag 0 is the root, and each later tag descends by plain string comparison of stored names
    // until it finds a free slot. Numbers are 1-based, so 0 means none. Example: names B, A, C
    // give B left 2 and right 3, and give A and C parent 1. Each number fits a byte because
    // Validate allows at most 47 tags.
    std::vector<uint8_t> left(names.size()), right(names.size()), parent(names.size());
    for (size_t tag = 1; tag < names.size(); ++tag) {
        size_t at = 0;
        for (;;) {
            auto& next = names[tag] < names[at] ? left[at] : right[at];
            if (next == 0) {
                next = static_cast<uint8_t>(tag + 1);
                parent[tag] = static_cast<uint8_t>(at + 1);
                break;
            }
            at = next - 1u;
        }
    }
    for (size_t tag = 0; tag < names.size(); ++tag) {
        const size_t entry = kTagTable + tag * kTagEntryLength;
        image[entry + kEntryLeftTag] = static_cast<char>(left[tag]);
        image[entry + kEntryRightTag] = static_cast<char>(right[tag]);
        image[entry + kEntryParentTag] = static_cast<char>(parent[tag]);
    }
}

class ImageBuilder {
  public:
    explicit ImageBuilder(sysutils::TDateTime today) : today_(today) {
        // Starts with the four zeroed pages of file header and tag table.
        image_.assign(kHeaderPages * kPageSize, '\0');
    }

    std::string& image() { return image_; }
    uint32_t pages() const { return static_cast<uint32_t>(image_.size() / kPageSize); }

    uint32_t AllocateBlock() {
        // Each block is appended zeroed, so unused fields and key padding stay 0; the block's
        // first page number is returned.
        const uint32_t page = pages();
        image_.resize(image_.size() + kBlockSize, '\0');
        return page;
    }

    // Writes the tag's header and B-tree; returns the page of its header.
    uint32_t AddTag(const TagInfo& tag) {
        const int keyLength = FileKeyLength(tag);
        const size_t itemLength = ItemLength(keyLength);
        const size_t maxKeys = MaxKeysPerNode(itemLength);
        const uint32_t headerPage = AllocateBlock();
        // Pages from here on hold the tag's nodes, and their count goes into the header.
        const uint32_t firstNodePage = pages();

        // Leaves come first, then one level of parents at a time until a single node, the root,
        // remains. With no keys there is one empty leaf, which is root, first leaf and last leaf
        // at once.
        std::vector<Child> level = BuildLeaves(tag, itemLength, maxKeys);
        const uint32_t firstLeaf = level.front().page;
        const uint32_t lastLeaf = level.back().page;
        while (level.size() > 1) level = BuildParents(level, itemLength, maxKeys);

        const size_t at = headerPage * kPageSize;
        uint8_t format = kFormatBase;
        if (tag.descending) format |= kFormatDescending;
        if (tag.unique) format |= kFormatUnique;
        PutU32(image_, at + kTagRootPage, level.front().page);
        PutU32(image_, at + kTagPages, pages() - firstNodePage);
        image_[at + kTagKeyFormat] = static_cast<char>(format);
        image_[at + kTagKeyType] = tag.keyType;
        image_[at + kTagMarker] = static_cast<char>(kTagMarkerByte);
        PutU16(image_, at + kTagKeyLength, static_cast<uint16_t>(keyLength));
        PutU16(image_, at + kTagMaxKeys, static_cast<uint16_t>(maxKeys));
        PutU16(image_, at + kTagSecondKeyType, tag.keyType == 'D' ? 1 : 0);
        PutU16(image_, at + kTagItemLength, static_cast<uint16_t>(itemLength));
        image_[at + kTagSerial] = 1;
        image_[at + kTagUnique] = tag.unique ? 1 : 0;
        const std::string expression = StoredExpression(tag.expression, tag.caseInsensitive);
        // At most 220 bytes go into a zeroed field that reaches offset 245, so the stored
        // expression stays NUL terminated.
        image_.replace(at + kTagExpression, expression.size(), expression);
        image_[at + kTagHasKeys] = tag.keys.empty() ? 0 : 1;
        PutU32(image_, at + kTagFirstLeaf, firstLeaf);
        PutU32(image_, at + kTagLastLeaf, lastLeaf);
        PutDate(image_, at + kTagUpdated, today_);
        // The check uses the stored form of the expression.
        image_[at + kTagSingleField] = IsSingleFieldName(expression) ? 1 : 0;
        return headerPage;
    }

  private:
    // A built node and the file-form last key of the subtree under it, which its parent uses as
    // that child's separator key.
    struct Child {
        uint32_t page;
        std::string lastKey;
    };

    // Splits count items into the fewest nodes of at most capacity, as evenly as possible.
    static std::vector<size_t> NodeSizes(size_t count, size_t capacity) {
        // Example: 127 keys with capacity 63 need 3 nodes sized 43, 42 and 42; 0 keys still give
        // one empty node.
        const size_t nodes = std::max<size_t>(1, (count + capacity - 1) / capacity);
        std::vector<size_t> sizes(nodes, count / nodes);
        for (size_t i = 0; i < count % nodes; ++i) ++sizes[i];
        return sizes;
    }

    std::vector<Child> BuildLeaves(const TagInfo& tag, size_t itemLength, size_t maxKeys) {
        std::vector<Child> leaves;
        size_t next = 0;
        // Keys go in the given order; each item is the record number followed by the file key.
        for (size_t count : NodeSizes(tag.keys.size(), maxKeys)) {
            const uint32_t page = AllocateBlock();
            const size_t at = page * kPageSize;
            PutU32(image_, at + kNodeKeyCount, static_cast<uint32_t>(count));
            std::string key;
            for (size_t i = 0; i < count; ++i, ++next) {
                const size_t item = at + kNodeItems + i * itemLength;
                PutU32(image_, item, tag.keys[next].recno);
                key = FileKey(tag, tag.keys[next]);
                image_.replace(item + 4, key.size(), key);
            }
            // An empty leaf records an empty last key.
            leaves.push_back({page, key});
        }
        return leaves;
    }

    std::vector<Child> BuildParents(const std::vector<Child>& children, size_t itemLength,
                                    size_t maxKeys) {
        std::vector<Child> parents;
        size_t next = 0;
        // A node with n keys has n + 1 children, hence a capacity of maxKeys + 1.
        for (size_t count : NodeSizes(children.size(), maxKeys + 1)) {
            const uint32_t page = AllocateBlock();
            const size_t at = page * kPageSize;
            // Each child but the last gets an item holding its page and last key. The last child's
            // page goes after the items, where a non-zero page tells the reader the node is
            // interior. MaxKeysPerNode leaves 12 bytes, so these 4 bytes always fit in the block.
            const size_t keys = count - 1;
            PutU32(image_, at + kNodeKeyCount, static_cast<uint32_t>(keys));
            for (size_t i = 0; i < keys; ++i) {
                const Child& child = children[next + i];
                const size_t item = at + kNodeItems + i * itemLength;
                PutU32(image_, item, child.page);
                image_.replace(item + 4, child.lastKey.size(), child.lastKey);
            }
            const Child& lastChild = children[next + keys];
            PutU32(image_, at + kNodeItems + keys * itemLength, lastChild.page);
            // The parent's last key is its last child's, so it bounds the whole subtree.
            parents.push_back({page, lastChild.lastKey});
            next += count;
        }
        return parents;
    }

    sysutils::TDateTime today_;
    std::string image_;
};

std::string TableNameWithoutExtension(const std::string& tableFileName) {
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    std::string name = tableFileName.substr(tableFileName.find_last_of("/\\") + 1);
    const size_t dot = name.find_last_of('.');
    // The test dot > 0 keeps a name that starts with a dot whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.size() > kTableNameLength) name.resize(kTableNameLength);
    return name;
}

}  // namespace

std::string BuildMdxImage(const std::string& tableFileName, const std::vector<TagInfo>& tags,
                          sysutils::TDateTime today, const std::optional<IndexStamp>& stamp) {
    // Validation runs before any block is built, so a bad tag throws before anything is written.
    Validate(tags);
    ImageBuilder builder(today);
    std::vector<std::string> names;
    for (size_t i = 0; i < tags.size(); ++i) {
        const TagInfo& tag = tags[i];
        const uint32_t headerPage = builder.AddTag(tag);
        std::string& image = builder.image();
        const size_t entry = kTagTable + i * kTagEntryLength;
        names.push_back(StoredTagName(tag.name));
        PutU32(image, entry + kEntryHeaderPage, headerPage);
        image.replace(entry + kEntryName, names.back().size(), names.back());
        image[entry + kEntryKeyFormat] = static_cast<char>(kFormatBase);
        image[entry + kEntryMarker] = 2;
        image[entry + kEntryKeyType] = tag.keyType;
    }
    std::string& image = builder.image();
    // The name tree can be built only once every name is known.
    PutTagTree(image, names);

    const std::string tableName = TableNameWithoutExtension(tableFileName);
    image[kVersion] = static_cast<char>(kVersionByte);
    PutDate(image, kCreated, today);
    image.replace(kTableName, tableName.size(), tableName);
    PutU16(image, kPagesPerBlockAt, kPagesPerBlock);
    PutU16(image, kBlockSizeAt, static_cast<uint16_t>(kBlockSize));
    image[kProductionFlag] = 1;
    image[kTagSlotsAt] = static_cast<char>(kTagSlots);
    image[kTagEntryLengthAt] = static_cast<char>(kTagEntryLength);
    PutU16(image, kTagsInUse, static_cast<uint16_t>(tags.size()));
    // Written after all tags so that it counts every block; CheckMdxFileSize compares it with the
    // file size.
    PutU32(image, kPageCount, builder.pages());
    PutU32(image, kFirstFreePage, 0);
    PutU32(image, kFreeBlocks, 0);
    PutDate(image, kUpdated, today);
    // Comes last, since the stamp's hash covers every byte written above.
    if (stamp) PutStamp(image, *stamp);
    return image;
}

void writeMdx(const std::string& path, const std::string& tableFileName,
              const std::vector<TagInfo>& tags, const std::optional<IndexStamp>& stamp) {
    // The whole image is built in memory before the file is replaced, so a refused tag leaves the
    // old file as it was.
    ReplaceIndexFile(path, BuildMdxImage(tableFileName, tags, sysutils::Date(), stamp));
}

}  // namespace dbf::mdx
