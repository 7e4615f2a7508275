/*
 * Names the transfer file from a note number and the company's extension, and writes that file
 * line by line through a memory buffer. The constructor creates or empties the file. Radek and
 * Prvek append one indented line ending in CR LF to buffer_, and write it out through Vyprazdni
 * once 64 KiB have gathered. Zavri writes the rest and closes the file. The destructor only
 * closes, so bytes still buffered reach the file only through Zavri. Every write or close error
 * raises through Selhani with the path and the system message.
 */
#include "exchange/upload/SouborPrenosu.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sysutils/SysErrorMessage.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// This is the flush threshold. The constructor reserves 1024 bytes above it, so a line appended
// just below the threshold usually fits without the string growing.
constexpr size_t VelikostBufferu = 64 * 1024;
constexpr std::string_view KonecRadku = "\r\n";

bool PriponaJeBezpecna(std::string_view pripona) {
    // Any "..", even inside as in "a..b", is refused.
    if (pripona.find("..") != std::string_view::npos) return false;
    for (unsigned char znak : pripona) {
        // This refuses bytes below 0x20 (NUL, TAB, CR, LF), DEL and both slashes. Bytes from 0x80
        // up pass, so a UTF-8 extension is accepted.
        if (znak < 0x20 || znak == 0x7F || znak == '/' || znak == '\\') return false;
    }
    return true;
}

}  // namespace

std::string JmenoSouboruKOdeslani(const std::string& cisloVeskodky, const TAdrInfo& firma) {
    if (!PriponaJeBezpecna(firma.PriponaOdeslaneVeskodky)) {
        throw sysutils::Exception("Neplatná přípona souboru k odeslání u firmy " +
                                  sysutils::IntToStr(firma.ID) + ".");
    }
    // For example, "123" and "xml" give "Vesk123.xml".
    return "Vesk" + cisloVeskodky + "." + firma.PriponaOdeslaneVeskodky;
}

// Quotes are left as they stand, so the result fits element text only. For example, "a<b" gives
// "a&lt;b".
std::string XmlHodnota(std::string_view hodnota) {
    std::string text;
    text.reserve(hodnota.size());
    for (char znak : hodnota) {
        switch (znak) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            default:
                text += znak;
        }
    }
    return text;
}

TSouborPrenosu::TSouborPrenosu(const std::string& cesta) : cesta_(cesta) {
    // O_TRUNC drops any earlier content, and O_CLOEXEC keeps the descriptor out of child
    // processes.
    fd_ = ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw sysutils::Exception("Soubor " + cesta +
                                  " nelze vytvořit: " + sysutils::SysErrorMessage(errno));
    }
    buffer_.reserve(VelikostBufferu + 1024);
}

TSouborPrenosu::~TSouborPrenosu() {
    if (fd_ >= 0) ::close(fd_);
}

void TSouborPrenosu::Radek(int mezery, std::string_view text) {
    buffer_.append(static_cast<size_t>(mezery), ' ');
    buffer_ += text;
    buffer_ += KonecRadku;
    // The size is checked after the whole line, so the buffer can pass 64 KiB by one line, and a
    // longer line is written whole.
    if (buffer_.size() >= VelikostBufferu) Vyprazdni();
}

void TSouborPrenosu::Prvek(int mezery, std::string_view jmeno, std::string_view hodnota) {
    // A text of an older table may end in half a character or hold bytes that make none.
    std::string opravena;
    // opravena is passed as storage for the result and lives until the method ends, as long as
    // hodnota is used.
    hodnota = sysutils::WholeUtf8(hodnota, std::string_view::npos, opravena);
    buffer_.append(static_cast<size_t>(mezery), ' ');
    buffer_ += '<';
    buffer_ += jmeno;
    buffer_ += '>';
    // Without any &, < or >, the value is appended without building a temporary string.
    if (hodnota.find_first_of("&<>") == std::string_view::npos) {
        buffer_ += hodnota;
    } else {
        buffer_ += XmlHodnota(hodnota);
    }
    buffer_ += "</";
    buffer_ += jmeno;
    buffer_ += '>';
    buffer_ += KonecRadku;
    if (buffer_.size() >= VelikostBufferu) Vyprazdni();
}

void TSouborPrenosu::Zavri() {
    if (fd_ < 0) return;
    // If this throws, fd_ is still open, and the destructor closes it.
    Vyprazdni();
    const int fd = fd_;
    // fd_ is cleared before close, so a failing close, which throws, leaves nothing for the
    // destructor, and a second Zavri returns at once.
    fd_ = -1;
    if (::close(fd) != 0) Selhani(errno);
}

void TSouborPrenosu::Vyprazdni() {
    std::string_view zbyva = buffer_;
    while (!zbyva.empty()) {
        // write may take only part of the bytes, so the loop moves past what was written and
        // retries the rest.
        const ssize_t zapsano = ::write(fd_, zbyva.data(), zbyva.size());
        if (zapsano < 0) {
            if (errno == EINTR) continue;
            // Selhani never returns, so a negative count never reaches remove_prefix.
            Selhani(errno);
        }
        zbyva.remove_prefix(static_cast<size_t>(zapsano));
    }
    // The buffer is cleared only after every byte is written. When a write throws, it keeps its
    // content.
    buffer_.clear();
}

void TSouborPrenosu::Selhani(int chyba) const {
    throw sysutils::Exception("Soubor " + cesta_ +
                              " nelze zapsat: " + sysutils::SysErrorMessage(chyba));
}
