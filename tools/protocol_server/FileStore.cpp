#include "tools/protocol_server/FileStore.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace protocol_server {

namespace fs = std::filesystem;

namespace {

bool SameTextAscii(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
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
        if (SameTextAscii(found, name)) return entry.path();
        if (!withExtension && SameTextAscii(found, name + ".xml")) withExtension = entry.path();
    }
    return withExtension;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

bool StoreUpload(const fs::path& dir, const std::string& name, const std::string& bytes) {
    if (!IsPlainFileName(name)) return false;
    std::error_code error;
    fs::create_directories(dir, error);
    fs::path temporary = dir / ("." + name + ".part");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, dir / name, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

uint64_t ByteSum(const std::string& bytes) {
    uint64_t sum = 0;
    for (unsigned char byte : bytes) sum += byte;
    return sum;
}

}  // namespace protocol_server
