#include "core/tables/VymenaVeskodky.h"

#include <filesystem>

#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"

std::function<void(int krok)> PoKrokuVymenyVeskodky;

namespace {

namespace fs = std::filesystem;

const char kSlozka[] = "NovaVeskodka";
const char kZnacka[] = "NovaVeskodka.Hotovo";  // present: the staged note is complete

std::string Znacka(const std::string& adresarProgramu) { return adresarProgramu + kZnacka; }

void Krok(int krok) {
    if (PoKrokuVymenyVeskodky) PoKrokuVymenyVeskodky(krok);
}

[[noreturn]] void Selhani(const std::string& co, const std::error_code& chyba) {
    throw sysutils::Exception(co + ": " + chyba.message());
}

// Moves every staged file still there over its old one, then removes the marker and the folder.
void PresunSoubory(const std::string& adresarProgramu, bool sKroky) {
    const std::string slozka = AdresarNoveVeskodky(adresarProgramu);
    int krok = 2;
    for (const std::string& soubor : SouboryVeskodky()) {
        std::error_code chyba;
        if (fs::exists(slozka + soubor, chyba)) {
            fs::rename(slozka + soubor, adresarProgramu + soubor, chyba);
            if (chyba) Selhani("Soubor " + soubor + " nelze přesunout", chyba);
        }
        if (sKroky) Krok(krok++);
    }
    sysutils::SyncDirectory(adresarProgramu);
    std::error_code chyba;
    fs::remove(Znacka(adresarProgramu), chyba);
    if (chyba) Selhani("Soubor " + Znacka(adresarProgramu) + " nelze smazat", chyba);
    sysutils::SyncDirectory(adresarProgramu);
    if (sKroky) Krok(12);
    fs::remove_all(slozka, chyba);
}

}  // namespace

const std::vector<std::string>& SouboryVeskodky() {
    static const std::vector<std::string> soubory = {
        "DBVeskodka.dbf", "DBObalKonto.dbf", "DBAdresy.dbf",   "DBDoklad.dbf",
        "DBDoklDPH.dbf",  "DBObaly.dbf",     "DBVraceneObaly.dbf", "DBDoklad.mdx",
        "DBVraceneObaly.mdx", "DBObaly.mdx"};
    return soubory;
}

std::string AdresarNoveVeskodky(const std::string& adresarProgramu) {
    return adresarProgramu + kSlozka + "/";
}

void PripravAdresarNoveVeskodky(const std::string& adresarProgramu) {
    const std::string slozka = AdresarNoveVeskodky(adresarProgramu);
    std::error_code chyba;
    fs::remove_all(slozka, chyba);
    if (chyba) Selhani("Složku " + slozka + " nelze vyprázdnit", chyba);
    fs::create_directories(slozka, chyba);
    if (chyba) Selhani("Složku " + slozka + " nelze vytvořit", chyba);
}

void ZahodNovouVeskodku(const std::string& adresarProgramu) {
    std::error_code chyba;
    fs::remove(Znacka(adresarProgramu), chyba);
    fs::remove_all(AdresarNoveVeskodky(adresarProgramu), chyba);
}

void PrevezmiNovouVeskodku(const std::string& adresarProgramu) {
    const std::string slozka = AdresarNoveVeskodky(adresarProgramu);
    std::vector<std::string> soubory;
    for (const std::string& soubor : SouboryVeskodky()) {
        if (!fs::exists(slozka + soubor))
            throw sysutils::Exception("Soubor " + slozka + soubor + " chybí.");
        soubory.push_back(slozka + soubor);
    }
    sysutils::SyncFiles(soubory);
    sysutils::SyncDirectory(slozka);
    Krok(0);
    // From here on the new note counts: the marker tells a later start to finish the move.
    sysutils::WriteFileAtomically(Znacka(adresarProgramu), "");
    Krok(1);
    PresunSoubory(adresarProgramu, true);
}

void DokonciVymenuVeskodky(const std::string& adresarProgramu) {
    std::error_code chyba;
    if (fs::exists(Znacka(adresarProgramu), chyba)) {
        PresunSoubory(adresarProgramu, false);
    } else if (fs::exists(AdresarNoveVeskodky(adresarProgramu), chyba)) {
        fs::remove_all(AdresarNoveVeskodky(adresarProgramu), chyba);
    }
}
