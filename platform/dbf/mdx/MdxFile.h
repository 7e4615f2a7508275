// Production index file (.mdx, dBase IV multiple-index layout): writes the tags of one table
// with their sorted keys and reads the tag definitions back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/mdx/MdxStamp.h"

namespace dbf::mdx {

// One key of a tag and the 1-based record number it points to.
// keyType 'C': exactly keyLength bytes, blank-padded (already upper-cased for a
//              case-insensitive tag).
// keyType 'N': 8 bytes, the IEEE-754 double of the key value, little-endian (memcpy of a double).
// keyType 'D': 8 bytes as for 'N'; the double is the Julian day number (2451545 is 01/01/2000).
struct TagKey {
    std::string key;
    uint32_t recno = 0;
};

struct TagInfo {
    std::string name;        // tag name, at most 10 characters
    std::string expression;  // dBase index expression as given, e.g. "Str(Poradi)+';'+Kod"
    char keyType = 'C';      // 'C', 'N' or 'D'
    int keyLength = 0;       // 'C': key length in bytes; 'N' and 'D': 8
    bool descending = false;
    bool unique = false;
    bool caseInsensitive = false;  // the engine upper-cases 'C' keys; kept as UPPER(expression)
    std::vector<TagKey> keys;      // ascending by key, then by recno; every record of the table
};

// Writes (replaces) the .mdx file at path for the table file tableFileName (the name without
// directory, as the file header records it), with the stamp when one is given. Throws
// sysutils::Exception on an I/O error.
void writeMdx(const std::string& path, const std::string& tableFileName,
              const std::vector<TagInfo>& tags,
              const std::optional<IndexStamp>& stamp = std::nullopt);

// Reads the tags of the .mdx file at path: name, expression, key type and length and flags;
// keys may be left empty (the engine rebuilds them from the records). Throws
// sysutils::Exception with a clear message for a missing, truncated or malformed file and never
// reads outside the file.
std::vector<TagInfo> readMdxTags(const std::string& path);
// The same, every key checked but none kept: for a reader that rebuilds the keys itself. A file
// whose stamp is sound (MdxStamp.h) is what the engine wrote, and its trees are not walked.
std::vector<TagInfo> readMdxTagDefinitions(const std::string& path);

}  // namespace dbf::mdx
