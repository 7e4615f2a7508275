/*
 * Reads and writes table-file header bytes with plain POSIX calls. Every failure becomes a
 * sysutils::Exception through Chyba, carrying the file's path and the system error text.
 */
#include "core/tables/SouborTabulky.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sysutils/SysErrorMessage.h"
#include "platform/sysutils/SysUtils.h"

namespace {

[[noreturn]] void Chyba(const std::string& cesta, const std::string& co, int chyba) {
    throw sysutils::Exception("Soubor " + cesta + " nelze " + co + ": " +
                              sysutils::SysErrorMessage(chyba));
}

}  // namespace

void ZapisBajtDoSouboru(const std::string& cesta, int64_t pozice, uint8_t hodnota) {
    const int fd = ::open(cesta.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) Chyba(cesta, "otevřít", errno);
    ssize_t zapsano;
    do {
        // pwrite writes at the offset without moving a file position; a call broken by a signal is
        // repeated.
        zapsano = ::pwrite(fd, &hodnota, 1, pozice);
    } while (zapsano < 0 && errno == EINTR);
    // A write of zero bytes sets no errno of its own, so it is reported as EIO.
    const int chyba = zapsano == 1 ? 0 : (zapsano < 0 ? errno : EIO);
    ::close(fd);
    if (chyba != 0) Chyba(cesta, "zapsat", chyba);
}

THlavickaTabulky PrectiHlavickuTabulky(const std::string& cesta) {
    const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Chyba(cesta, "otevřít", errno);
    unsigned char b[12];
    size_t precteno = 0;
    int chyba = 0;
    // Reads until 12 bytes are in, the file ends (n == 0), or a read fails; short reads continue
    // where they stopped.
    while (precteno < sizeof b) {
        const ssize_t n = ::read(fd, b + precteno, sizeof b - precteno);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) chyba = errno;
        if (n <= 0) break;
        precteno += static_cast<size_t>(n);
    }
    ::close(fd);
    if (chyba != 0) Chyba(cesta, "číst", chyba);
    if (precteno < sizeof b)
        throw sysutils::Exception("Soubor " + cesta + " je kratší než hlavička tabulky.");
    THlavickaTabulky h;
    // The fields are little-endian. b[7] is widened first, so a top byte of 128 or more does not
    // shift into an int's sign bit; bytes 10 27 00 00 (hex) give 10000.
    h.PocetZaznamu = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<uint32_t>(b[7]) << 24);
    h.DelkaHlavicky = static_cast<uint16_t>(b[8] | (b[9] << 8));
    h.DelkaZaznamu = static_cast<uint16_t>(b[10] | (b[11] << 8));
    return h;
}

int64_t VelikostSouboru(const std::string& cesta) {
    struct stat st {};
    if (::stat(cesta.c_str(), &st) != 0) Chyba(cesta, "najít", errno);
    return static_cast<int64_t>(st.st_size);
}
