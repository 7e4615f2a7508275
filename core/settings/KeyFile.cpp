/*
 * Finds, creates and reads the password key file. KeyFilePath picks the path from the environment.
 * LoadKey opens that path without following a symbolic link, and first creates it through
 * CreateKeyFile when asked. It then checks that the file is a regular file of exactly KeySize
 * bytes, owned by the effective user and closed to group and others, before reading it. Failures
 * throw sysutils::Exception with a Czech message.
 */
#include "core/settings/KeyFile.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/sysutils/SysErrorMessage.h"
#include "platform/sysutils/SysUtils.h"

namespace {

[[noreturn]] void Raise(const std::string& text) {
    throw sysutils::Exception(text);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Creates the missing directories of path's parent, each rwx for the user only.
void MakeParentDirectories(const std::string& path) {
    // Starts past index 0 so that an absolute path's root is skipped, and makes each prefix up to
    // a slash in turn: for /a/b/key it makes /a, then /a/b, and accepts either one when it already
    // exists.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            Raise("Adresář " + dir + " nelze vytvořit: " + sysutils::SysErrorMessage(errno));
    }
}

// Writes a fresh key beside path and links it into place, so that a key file is either
// whole or absent, and a key another process created first is kept.
void CreateKeyFile(const std::string& path) {
    MakeParentDirectories(path);
    PasswordKey key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        Raise("Nelze získat náhodný klíč.");
    std::string temporary = path + ".XXXXXX";
    // mkstemp replaces the XXXXXX in place with a unique name and opens that new file exclusively.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        Raise("Soubor klíče " + path + " nelze vytvořit: " + sysutils::SysErrorMessage(errno));
    int error = 0;
    if (::fchmod(fd, 0600) != 0 ||
        ::write(fd, key.data(), key.size()) != static_cast<ssize_t>(key.size()) || ::fsync(fd) != 0)
        error = errno;
    OPENSSL_cleanse(key.data(), key.size());
    ::close(fd);
    // link fails with EEXIST when another process linked its key first; that is not an error, and
    // that key stays. The temporary name is removed whether or not the link succeeded.
    if (error == 0 && ::link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST)
        error = errno;
    ::unlink(temporary.c_str());
    if (error != 0)
        Raise("Soubor klíče " + path + " nelze vytvořit: " + sysutils::SysErrorMessage(error));
}

}  // namespace

std::string KeyFilePath() {
    const std::string own = Environment(KeyFileVariable);
    if (!own.empty()) return own;
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty()) {
        const std::string home = Environment("HOME");
        if (home.empty()) Raise("Není známo, kde uložit klíč hesel (chybí HOME).");
        config = home + "/.config";
    }
    return config + "/Veskodky/Veskodky.key";
}

PasswordKey LoadKey(bool createIfMissing) {
    const std::string path = KeyFilePath();
    // O_NOFOLLOW refuses a symbolic link at the last component of the path.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT && createIfMissing) {
        CreateKeyFile(path);
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0)
        Raise("Soubor klíče " + path + " nelze otevřít: " + sysutils::SysErrorMessage(errno));

    struct stat st {};
    std::string problem;
    // The checks run in order and keep only the first problem. Once one is found the read is
    // skipped, and the descriptor is closed before throwing.
    if (::fstat(fd, &st) != 0)
        problem = sysutils::SysErrorMessage(errno);
    else if (!S_ISREG(st.st_mode))
        problem = "není to soubor";
    else if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        problem = "smí ho číst jen jeho vlastník";
    else if (st.st_size != static_cast<off_t>(KeySize))
        problem = "nemá délku klíče";

    PasswordKey key{};
    if (problem.empty() && ::read(fd, key.data(), key.size()) != static_cast<ssize_t>(key.size()))
        problem = "nelze ho přečíst";
    ::close(fd);
    if (!problem.empty()) {
        OPENSSL_cleanse(key.data(), key.size());
        Raise("Soubor klíče " + path + ": " + problem + ".");
    }
    return key;
}
