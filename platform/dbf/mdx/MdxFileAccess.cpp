#include "platform/dbf/mdx/MdxFileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sysutils/SysUtils.h"

namespace dbf::mdx {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw sysutils::Exception("Indexový soubor " + path + " nelze " + what + ": " +
                              std::strerror(error));
}

}  // namespace

std::string ReadIndexFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("otevřít", path, errno);
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Fail("číst", path, error);
        }
        data.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return data;
}

void ReplaceIndexFile(const std::string& path, std::string_view data) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) Fail("zapsat", path, errno);
    int error = 0;
    if (::fchmod(fd, 0644) != 0) error = errno;
    while (error == 0 && !data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        Fail("zapsat", path, error);
    }
}

}  // namespace dbf::mdx
