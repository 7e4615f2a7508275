#include "platform/dbf/mdx/MdxFileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dbf/mdx/MdxImage.h"
#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"

namespace dbf::mdx {

namespace {

// The first bytes of a regular file and its size; false when they cannot be had (the whole
// read below then reports why).
bool ReadHeader(const std::string& path, std::string& header, uint64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (read) {
        size = static_cast<uint64_t>(info.st_size);
        header.assign(kMdxSizeHeaderBytes, '\0');
        const ssize_t got = ::pread(fd, header.data(), header.size(), 0);
        read = got >= 0;
        header.resize(read ? static_cast<size_t>(got) : 0);
    }
    ::close(fd);
    return read;
}

}  // namespace

std::string ReadIndexFile(const std::string& path) {
    // A file whose size does not fit its header is refused before the rest is read: a tail of
    // any length costs nothing.
    std::string header;
    uint64_t size = UINT64_MAX;
    if (ReadHeader(path, header, size)) CheckMdxFileSize(header, size, path);
    std::string data;
    if (!sysutils::ReadWholeFile(path, data, size))
        throw sysutils::Exception("Indexový soubor " + path + " neexistuje.");
    return data;
}

void ReplaceIndexFile(const std::string& path, std::string_view data) {
    sysutils::WriteFileAtomically(path, data);
}

}  // namespace dbf::mdx
