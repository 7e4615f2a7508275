// Reading a whole file, and replacing one so that a power loss leaves either the old or the new
// contents: written to a temporary file in the same directory, flushed to storage, then renamed.
#pragma once

#include <string>
#include <string_view>

namespace sysutils {

// Reads the whole file into data. Returns false when the file does not exist; any other
// failure throws sysutils::Exception naming the file.
bool ReadWholeFile(const std::string& path, std::string& data);

// Replaces (or creates) the file at path with data. An existing file keeps its permission
// bits; a new one gets rw-r--r--. Throws sysutils::Exception naming the file on failure, and
// then the old file is untouched.
void WriteFileAtomically(const std::string& path, std::string_view data);

// Flushes the file's contents to storage. Throws sysutils::Exception naming the file.
void SyncFile(const std::string& path);

// Flushes the directory's entries (creations, renames, removals) to storage. Throws
// sysutils::Exception naming the directory.
void SyncDirectory(const std::string& directory);

}  // namespace sysutils
