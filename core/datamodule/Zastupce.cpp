// The desktop shortcut: "<length>#<quoted program file>" in Veskodky.lnk on the desktop.
#include <sys/stat.h>

#include <cstdio>
#include <exception>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/winapi/ShellFolders.h"

namespace {

constexpr const char* kSouborProgramu = "Veskodky";

// Only a successful stat of a directory gives true; a missing path gives false, not an error.
bool JeAdresar(const std::string& cesta) {
    struct stat info {};
    return stat(cesta.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void TDataModule1::VytvoritZastupce() {
    if (!Konfigurace.VytvoritZastupceProgramu) return;
    try {
        const std::string plocha = winapi::DesktopDirectory();
        // With no usable desktop the method ends quietly, with no log or message.
        if (plocha.empty() || !JeAdresar(plocha)) return;
        const std::string zastupce = plocha + "/Veskodky.lnk";
        struct stat info {};
        if (stat(zastupce.c_str(), &info) == 0) return;  // an existing shortcut stays as it is

        const std::string cil = "\"" + AdresarProgramu + kSouborProgramu + "\"";
        // The count is of bytes, quotes included: for AdresarProgramu "C:/P/" the target has 15
        // and the text is 15#"C:/P/Veskodky".
        const std::string obsah = std::to_string(cil.size()) + "#" + cil;
        std::FILE* file = std::fopen(zastupce.c_str(), "wb");
        if (file == nullptr) throw sysutils::Exception("Nelze vytvořit soubor " + zastupce);
        const bool zapsano = std::fwrite(obsah.data(), 1, obsah.size(), file) == obsah.size();
        // fclose runs even after a short write, so the file is closed before either throw.
        if (std::fclose(file) != 0 || !zapsano) {
            throw sysutils::Exception("Nelze zapsat soubor " + zastupce);
        }
    } catch (const std::exception& error) {
        // Open and write failures thrown above end here too: they are logged and shown, and not
        // passed on.
        ZapisDoLogu(std::string("Chyba TDataModule.VytvoritZastupce: ") + error.what());
        lcl::MessageBox(nullptr, error.what(), "Chyba při vytvářeni zástupce", lcl::MB_OK);
    }
}
