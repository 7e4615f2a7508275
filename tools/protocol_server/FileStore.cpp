/*
 * Maps names given by the client onto files in one directory. IsPlainFileName guards both lookups
 * and writes. FindServedFile and ReadWholeFile produce the GETXMLFILE body, and StoreUpload and
 * ByteSum serve SENDFILE. Failures come back as empty results or false, not as exceptions.
 */
#include "tools/protocol_server/FileStore.h"

#include <system_error>

#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"

namespace protocol_server {

namespace fs = std::filesystem;

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The three-byte string makes NUL part of the refused set, along with both slashes.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<fs::path> FindServedFile(const fs::path& dir, const std::string& name) {
    if (!IsPlainFileName(name)) return std::nullopt;
    std::error_code error;
    fs::path exact = dir / name;
    if (fs::is_regular_file(exact, error)) return exact;
    std::optional<fs::path> withExtension;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (!entry.is_regular_file(error)) continue;
        std::string found = entry.path().filename().string();
        // A case-insensitive match returns at once, while the first ".xml" match is kept only as a
        // fallback. So "Notes" finds "notes" before "notes.xml", whatever the listing order.
        if (sysutils::SameText(found, name)) return entry.path();
        if (!withExtension && sysutils::SameText(found, name + ".xml"))
            withExtension = entry.path();
    }
    return withExtension;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::string bytes;
    try {
        if (!sysutils::ReadWholeFile(path.string(), bytes)) return std::nullopt;
    } catch (const sysutils::Exception&) {
        return std::nullopt;
    }
    return bytes;
}

bool StoreUpload(const fs::path& dir, const std::string& name, const std::string& bytes) {
    if (!IsPlainFileName(name)) return false;
    std::error_code error;
    // A failure to create the directory is ignored here; the write then fails and returns false.
    fs::create_directories(dir, error);
    try {
        sysutils::WriteFileAtomically((dir / name).string(), bytes);
    } catch (const sysutils::Exception&) {
        return false;
    }
    return true;
}

uint64_t ByteSum(const std::string& bytes) {
    uint64_t sum = 0;
    // Example: "AB" sums to 65 + 66 = 131.
    for (unsigned char byte : bytes) sum += byte;
    return sum;
}

}  // namespace protocol_server
