// Byte layout of a dBase IV production index file (.mdx): file header, tag table, tag headers
// and B-tree nodes. Offsets are from the start of the structure they belong to; all numbers
// are little-endian. The file is addressed in 512-byte pages; a node takes one block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbf::mdx::layout {

constexpr size_t kPageSize = 512;
constexpr uint16_t kPagesPerBlock = 2;
constexpr size_t kBlockSize = kPageSize * kPagesPerBlock;

// File header (pages 0 to 3, together with the tag table).
constexpr size_t kHeaderPages = 4;
constexpr size_t kVersion = 0;    // 1 byte, 2
constexpr size_t kCreated = 1;    // 3 bytes YY MM DD, YY = year - 1900
constexpr size_t kTableName = 4;  // 16 bytes, the table's name without extension
constexpr size_t kTableNameLength = 16;
constexpr size_t kPagesPerBlockAt = 20;   // 2 bytes
constexpr size_t kBlockSizeAt = 22;       // 2 bytes, block size in bytes
constexpr size_t kProductionFlag = 24;    // 1 byte, 1
constexpr size_t kTagSlotsAt = 25;        // 1 byte, 48
constexpr size_t kTagEntryLengthAt = 26;  // 1 byte, 32
constexpr size_t kTagsInUse = 28;         // 2 bytes
constexpr size_t kPageCount = 32;         // 4 bytes, pages in the file
constexpr size_t kFirstFreePage = 36;     // 4 bytes
constexpr size_t kFreeBlocks = 40;        // 4 bytes
constexpr size_t kUpdated = 44;           // 3 bytes YY MM DD
// The engine's stamp (MdxStamp.h) in the header's otherwise unused bytes: "IXS1", the record
// count (4 bytes), the key inputs' hash (8 bytes), the hash of the rest of the file (8 bytes).
constexpr size_t kStampAt = 48;
constexpr size_t kStampLength = 24;
constexpr uint8_t kVersionByte = 2;
constexpr uint8_t kTagSlots = 48;
constexpr size_t kMaxTags = 47;

// Tag table: one entry per tag from offset 544.
constexpr size_t kTagTable = 544;
constexpr size_t kTagEntryLength = 32;
constexpr size_t kEntryHeaderPage = 0;  // 4 bytes, page of the tag header
constexpr size_t kEntryName = 4;        // 11 bytes, NUL padded
constexpr size_t kEntryNameLength = 11;
constexpr size_t kEntryKeyFormat = 15;  // 1 byte
constexpr size_t kEntryLeftTag = 16;    // 1 byte, tags ordered by name as a binary tree:
constexpr size_t kEntryRightTag = 17;   //   1-based numbers of the tags before and after,
constexpr size_t kEntryParentTag = 18;  //   and of the parent; 0 = none
constexpr size_t kEntryMarker = 19;     // 1 byte, 2
constexpr size_t kEntryKeyType = 20;    // 1 byte, 'C', 'N' or 'D'
constexpr size_t kEntryMinimumLength = 21;
constexpr size_t kMaxTagNameLength = 10;

// Tag header: one block at the page the tag table names.
constexpr size_t kTagRootPage = 0;        // 4 bytes
constexpr size_t kTagPages = 4;           // 4 bytes, pages the tag's nodes take
constexpr size_t kTagKeyFormat = 8;       // 1 byte, kFormat* bits
constexpr size_t kTagKeyType = 9;         // 1 byte
constexpr size_t kTagMarker = 11;         // 1 byte, 0x1B
constexpr size_t kTagKeyLength = 12;      // 2 bytes
constexpr size_t kTagMaxKeys = 14;        // 2 bytes, keys one node holds
constexpr size_t kTagSecondKeyType = 16;  // 2 bytes, 1 for date keys, else 0
constexpr size_t kTagItemLength = 18;     // 2 bytes, record or page number plus key, 4-aligned
constexpr size_t kTagSerial = 20;         // 1 byte
constexpr size_t kTagUnique = 23;         // 1 byte
constexpr size_t kTagExpression = 24;     // up to 220 bytes, NUL terminated
constexpr size_t kMaxExpressionLength = 220;
constexpr size_t kTagHasFilter = 245;    // 1 byte
constexpr size_t kTagHasKeys = 246;      // 1 byte
constexpr size_t kTagFirstLeaf = 248;    // 4 bytes, page of the leftmost leaf
constexpr size_t kTagLastLeaf = 252;     // 4 bytes, page of the rightmost leaf
constexpr size_t kTagUpdated = 257;      // 3 bytes YY MM DD
constexpr size_t kTagSingleField = 480;  // 1 byte, 1 when the expression is one field name
constexpr uint8_t kFormatBase = 0x10;
constexpr uint8_t kFormatDescending = 0x08;
constexpr uint8_t kFormatUnique = 0x40;
constexpr uint8_t kTagMarkerByte = 0x1B;

// Node: key count, a spare number, then the items: 4 bytes (record number in a leaf, child
// page in an interior node) followed by the key. An interior node with n keys has n + 1
// children: the last child's page follows the n items. A leaf has 0 there.
constexpr size_t kNodeKeyCount = 0;  // 4 bytes
constexpr size_t kNodeItems = 8;

// File keys: characters blank padded; numbers in 12 bytes of decimal digits; dates as the
// 8-byte double of the Julian day number.
constexpr int kNumericKeyLength = 12;
constexpr int kDateKeyLength = 8;
constexpr int kMaxCharKeyLength = 100;

inline size_t ItemLength(int keyLength) {
    return (static_cast<size_t>(keyLength) + 4 + 3) / 4 * 4;
}
inline size_t MaxKeysPerNode(size_t itemLength) {
    return (kBlockSize - 12) / itemLength;
}

}  // namespace dbf::mdx::layout
