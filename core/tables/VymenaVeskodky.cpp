/*
 * Swaps in a new set of ten table and index files, so that a crash leaves either the old set or a
 * move the next start completes. The files are staged in a subfolder and synced. Creating an empty
 * marker then commits them; each staged file is renamed over its old one, and finally the marker
 * and the folder are removed. DokonciVymenuVeskodky redoes the move when the marker survives and
 * drops the folder when it does not.
 */
#include "core/tables/VymenaVeskodky.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysErrorMessage.h"
#include "platform/sysutils/SysUtils.h"

// When set, this is called with steps during PrevezmiNovouVeskodku: 0 after syncing, 1 after the
// marker, 2 to 11 for the ten files, and 12 once the marker is gone.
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
    throw sysutils::Exception(co + ": " + sysutils::SysErrorMessage(chyba.value()));
}

// Only the marker's name counts, so it is created empty in place: the directory sync makes it
// durable, and a file without contents has none to sync.
void ZapisZnacku(const std::string& adresarProgramu) {
    const std::string znacka = Znacka(adresarProgramu);
    const int fd = ::open(znacka.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw sysutils::Exception("Soubor " + znacka +
                                  " nelze zapsat: " + sysutils::SysErrorMessage(errno));
    ::close(fd);
    sysutils::SyncDirectory(adresarProgramu);
}

// Moves every staged file still there over its old one, then removes the marker and the folder.
// The old files are held in stare.
void PresunSoubory(const std::string& adresarProgramu, bool sKroky, TNahrazeneSoubory& stare) {
    const std::string slozka = AdresarNoveVeskodky(adresarProgramu);
    int krok = 2;
    // A file already moved is no longer in the folder and is skipped, so a rerun after a crash
    // moves only what is left.
    for (const std::string& soubor : SouboryVeskodky()) {
        std::error_code chyba;
        if (fs::exists(slozka + soubor, chyba)) {
            // The old file is opened before the rename, so it is still held after it is replaced.
            stare.Podrz(adresarProgramu + soubor);
            fs::rename(slozka + soubor, adresarProgramu + soubor, chyba);
            if (chyba) Selhani("Soubor " + soubor + " nelze přesunout", chyba);
        }
        if (sKroky) Krok(krok++);
    }
    // The renames are made durable before the marker goes; otherwise a crash could lose renames
    // with no marker left to redo them.
    sysutils::SyncDirectory(adresarProgramu);
    std::error_code chyba;
    fs::remove(Znacka(adresarProgramu), chyba);
    if (chyba) Selhani("Soubor " + Znacka(adresarProgramu) + " nelze smazat", chyba);
    sysutils::SyncDirectory(adresarProgramu);
    if (sKroky) Krok(12);
    fs::remove_all(slozka, chyba);
}

}  // namespace

TNahrazeneSoubory::TNahrazeneSoubory() { fds_.fill(-1); }

TNahrazeneSoubory::~TNahrazeneSoubory() { Uvolni(); }

// The source is left with no descriptors, so its destructor closes nothing.
TNahrazeneSoubory::TNahrazeneSoubory(TNahrazeneSoubory&& jine) noexcept
    : fds_(jine.fds_), pocet_(jine.pocet_) {
    jine.fds_.fill(-1);
    jine.pocet_ = 0;
}

void TNahrazeneSoubory::Podrz(const std::string& cesta) {
    // Once every slot is used, further files are not held; O_NOFOLLOW stops a symbolic link from
    // being opened.
    if (pocet_ == fds_.size()) return;
    // One that cannot be opened is simply freed by its move.
    const int fd = ::open(cesta.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) fds_[pocet_++] = fd;
}

void TNahrazeneSoubory::Uvolni() {
    if (pocet_ == 0) return;
    // The lambda copies the array, so it stays valid after fds_ is reset below. If no thread can
    // be started, the files are closed here instead.
    auto zavri = [fds = fds_] {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    };
    try {
        std::thread(zavri).detach();
    } catch (const std::system_error&) {
        zavri();
    }
    fds_.fill(-1);
    pocet_ = 0;
}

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

TNahrazeneSoubory PrevezmiNovouVeskodku(const std::string& adresarProgramu) {
    const std::string slozka = AdresarNoveVeskodky(adresarProgramu);
    std::vector<std::string> soubory;
    for (const std::string& soubor : SouboryVeskodky()) {
        std::error_code chyba;
        // Every file must be staged; a missing one throws before the marker exists, and the old
        // set stays untouched.
        if (!fs::exists(slozka + soubor, chyba)) {
            if (chyba) Selhani("Soubor " + slozka + soubor + " nelze najít", chyba);
            throw sysutils::Exception("Soubor " + slozka + soubor + " chybí.");
        }
        soubory.push_back(slozka + soubor);
    }
    // Contents and names are flushed before the marker is written, so a committed set is complete
    // on disk.
    sysutils::SyncFiles(soubory);
    sysutils::SyncDirectory(slozka);
    Krok(0);
    // From here on the new note counts: the marker tells a later start to finish the move.
    ZapisZnacku(adresarProgramu);
    Krok(1);
    TNahrazeneSoubory stare;
    PresunSoubory(adresarProgramu, true, stare);
    return stare;
}

void DokonciVymenuVeskodky(const std::string& adresarProgramu) {
    std::error_code chyba;
    // Errors from exists are ignored and treated as absence.
    if (fs::exists(Znacka(adresarProgramu), chyba)) {
        TNahrazeneSoubory stare;
        PresunSoubory(adresarProgramu, false, stare);
    } else if (fs::exists(AdresarNoveVeskodky(adresarProgramu), chyba)) {
        fs::remove_all(AdresarNoveVeskodky(adresarProgramu), chyba);
    }
}
