#include "core/datamodule/AdresarProgramu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string UrciAdresarProgramu() {
    std::string adresar;
    if (const char* home = std::getenv("VESKODKY_HOME"); home != nullptr && *home != '\0') {
        adresar = home;
    } else {
        std::error_code error;
        const std::filesystem::path program =
            std::filesystem::read_symlink("/proc/self/exe", error);
        adresar =
            error ? std::filesystem::current_path(error).string() : program.parent_path().string();
    }
    while (adresar.size() > 1 && adresar.back() == '/') adresar.pop_back();
    if (adresar != "/") adresar += '/';
    return adresar;
}

std::string ZavadaAdresareProgramu(const std::string& adresar) {
    std::string cesta = adresar;
    while (cesta.size() > 1 && cesta.back() == '/') cesta.pop_back();
    struct stat info {};
    if (cesta.empty() || stat(cesta.c_str(), &info) != 0) {
        return "Adresář programu " + adresar + " neexistuje.";
    }
    if (!S_ISDIR(info.st_mode)) return "Adresář programu " + adresar + " není adresář.";
    // A file made and removed again shows that the program can keep its files here (a check
    // of the permission bits alone would pass for the superuser on a read-only file system).
    std::string zkouska = cesta + "/.zapis-XXXXXX";
    const int fd = mkstemp(zkouska.data());
    if (fd < 0) return "Do adresáře programu " + adresar + " nelze zapisovat.";
    close(fd);
    unlink(zkouska.c_str());
    return {};
}
