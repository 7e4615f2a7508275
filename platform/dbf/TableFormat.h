// The dBase table file header: version, last-update date, record count, header and record
// length, production-index flag, language byte and the 32-byte field descriptors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/FieldCodec.h"
#include "platform/dbf/FieldDefs.h"
#include "platform/dbf/RecordLayout.h"

namespace dbf::format {

constexpr int kRecordCountOffset = 4;
constexpr int kMdxFlagOffset = 28;
constexpr int kLanguageOffset = 29;
constexpr char kEndOfFile = 0x1A;
constexpr char kDeletedFlag = '*';

struct TableHeader {
    uint8_t version = 0x03;
    codec::YMD lastUpdate;
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    uint8_t mdxFlag = 0;
    uint8_t languageId = 0;
    std::vector<FieldSlot> fields;
};

// Reads and checks the header at the start of a file's bytes (the whole file or more than the
// header); fileName only goes into the messages. Throws EDbfError.
TableHeader ParseHeader(std::string_view bytes, const std::string& fileName);

// The header bytes, descriptors and the 0x0D terminator (headerLength bytes).
std::string BuildHeader(const TableHeader& header);

// The header of a new table from field definitions; throws EDbfError for a definition dBase
// cannot hold (name longer than 10 characters or repeated, width out of range, ...).
TableHeader HeaderFromDefs(const TFieldDefs& defs, uint8_t languageId);

// Bytes 1..7 of the header: the last-update date and the record count.
std::string DateAndCount(const codec::YMD& date, uint32_t recordCount);

// The definition a descriptor stands for (for TField).
TFieldDef DefOf(const FieldSlot& slot);

}  // namespace dbf::format
