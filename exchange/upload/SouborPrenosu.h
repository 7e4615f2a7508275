// The transfer file being written: its name, the check of the company's extension, and the
// line writer (leading blanks, a fixed text or an element with its escaped value, CR LF).
#pragma once

#include <string>
#include <string_view>

#include "core/settings/Konfigurace.h"

// "Vesk" + the note number + "." + the company's extension. Raises sysutils::Exception when
// the extension holds a path separator, "..", or a control character (TAB and NUL included):
// such a name could leave the program directory or break the upload request.
std::string JmenoSouboruKOdeslani(const std::string& cisloVeskodky, const TAdrInfo& firma);

// The value with &, < and > written as the predefined entity references.
std::string XmlHodnota(std::string_view hodnota);

class TSouborPrenosu {
  public:
    // Creates (replaces) the file. Raises sysutils::Exception when it cannot.
    explicit TSouborPrenosu(const std::string& cesta);
    ~TSouborPrenosu();  // closes the file when Zavri did not
    TSouborPrenosu(const TSouborPrenosu&) = delete;
    TSouborPrenosu& operator=(const TSouborPrenosu&) = delete;

    // The blanks, the text as it stands, CR LF.
    void Radek(int mezery, std::string_view text);
    // The blanks, <jmeno>, the escaped value as whole UTF-8 characters (sysutils::WholeUtf8),
    // </jmeno>, CR LF.
    void Prvek(int mezery, std::string_view jmeno, std::string_view hodnota);
    // Writes what is buffered and closes the file. Raises sysutils::Exception when the bytes
    // do not reach the file.
    void Zavri();

  private:
    void Vyprazdni();
    [[noreturn]] void Selhani(int chyba) const;

    std::string cesta_;
    int fd_ = -1;
    std::string buffer_;
};
