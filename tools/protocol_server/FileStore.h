// The server's files: notes and settings answered by GETXMLFILE, uploads taken by SENDFILE.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace protocol_server {

// A name the client may use: not empty, no directory part, not "." or "..", no NUL.
bool IsPlainFileName(const std::string& name);

// The file for a requested name in the directory: the exact name, else the same name in any
// letter case, else that name with ".xml" in any letter case.
std::optional<std::filesystem::path> FindServedFile(const std::filesystem::path& dir,
                                                    const std::string& name);

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes the bytes under the name in the directory through a temporary file, so that a
// reader never sees half a file. False when it cannot be written.
bool StoreUpload(const std::filesystem::path& dir, const std::string& name,
                 const std::string& bytes);

// Every byte as an unsigned value added to a 64-bit sum.
uint64_t ByteSum(const std::string& bytes);

}  // namespace protocol_server
