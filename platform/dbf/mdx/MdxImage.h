// The whole index file as bytes in memory: built from tags, and parsed back into tags.
// writeMdx and readMdxTags (MdxFile.h) add the file access around these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/mdx/MdxFile.h"
#include "platform/sysutils/SysUtils.h"

namespace dbf::mdx {

// The bytes of an index file for the table (its name without directory; an extension is
// dropped) holding the tags in the given order, dated today, with the stamp when one is given.
// Throws sysutils::Exception for a tag the format cannot hold.
std::string BuildMdxImage(const std::string& tableFileName, const std::vector<TagInfo>& tags,
                          sysutils::TDateTime today,
                          const std::optional<IndexStamp>& stamp = std::nullopt);

// The tags of an index file with every key, walked in the tag's order. fileName names the
// file in error messages. Throws sysutils::Exception for anything that is not a sound index
// file; never reads outside the bytes given.
std::vector<TagInfo> ParseMdxImage(std::string_view image, const std::string& fileName);
// The same checks, without collecting the keys: every tag comes back with keys empty. The trees
// of an image with a sound stamp are not walked.
std::vector<TagInfo> ParseMdxTagDefinitions(std::string_view image, const std::string& fileName);

// The header's page count must give the file's size: throws sysutils::Exception for a file of
// another size (one cut short, or one with bytes after its last page). A header too short to
// hold the count is left to the parser. The file reader checks it before it reads the file;
// the parsers above do not, so that they read every part of any bytes they are given.
void CheckMdxFileSize(std::string_view header, uint64_t fileSize, const std::string& fileName);
// Bytes of the header that CheckMdxFileSize reads.
constexpr size_t kMdxSizeHeaderBytes = 36;

}  // namespace dbf::mdx
