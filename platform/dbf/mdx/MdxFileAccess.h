// Reading an index file whole, and replacing one so that a crash leaves the old or the new file.
#pragma once

#include <string>
#include <string_view>

namespace dbf::mdx {

// The file's bytes. Throws sysutils::Exception naming the file when it cannot be read.
std::string ReadIndexFile(const std::string& path);

// Writes the bytes to a temporary file beside path, flushes it and renames it over path.
// Throws sysutils::Exception naming the file; the old file is then untouched.
void ReplaceIndexFile(const std::string& path, std::string_view data);

}  // namespace dbf::mdx
