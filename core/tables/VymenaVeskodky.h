// Replacing the ten files of a delivery note (seven tables, three production indexes) as one.
// The new files are made in a staging folder beside the old ones, synced, and moved in under a
// durable marker; a process killed at any moment leaves the old note or the new one complete,
// and the next start (DokonciVymenuVeskodky) finishes or drops what was begun.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// The seven table files and the three index files, by name.
const std::vector<std::string>& SouboryVeskodky();

// adresarProgramu + "NovaVeskodka/": where the new note's files are made.
std::string AdresarNoveVeskodky(const std::string& adresarProgramu);

// Empties (or creates) the staging folder. Errors pass on.
void PripravAdresarNoveVeskodky(const std::string& adresarProgramu);

// The old files that a swap replaced, held open so that the moves do not wait while the file
// system frees their blocks. Letting them go (Uvolni, or the end of the object) closes them on
// a thread of their own, where the blocks are freed.
class TNahrazeneSoubory {
  public:
    TNahrazeneSoubory();
    ~TNahrazeneSoubory();
    TNahrazeneSoubory(TNahrazeneSoubory&& jine) noexcept;
    TNahrazeneSoubory(const TNahrazeneSoubory&) = delete;
    TNahrazeneSoubory& operator=(const TNahrazeneSoubory&) = delete;
    TNahrazeneSoubory& operator=(TNahrazeneSoubory&&) = delete;

    // Holds the file at cesta, before it is replaced.
    void Podrz(const std::string& cesta);
    void Uvolni();

  private:
    std::array<int, 10> fds_;
    size_t pocet_ = 0;
};

// Syncs the ten staged files, writes the marker, moves every file over its old one, then
// removes the marker and the folder. A missing staged file raises sysutils::Exception before
// anything old is touched. Returns the replaced files, for the caller to let go once the new
// note is open.
[[nodiscard]] TNahrazeneSoubory PrevezmiNovouVeskodku(const std::string& adresarProgramu);

// At start, before the tables open, and when an import is dropped: with the marker present the
// move is finished; otherwise the staging folder (of an interrupted or failed import) is
// removed and the old note stays. Errors of finishing the move pass on.
void DokonciVymenuVeskodky(const std::string& adresarProgramu);

// Tests stop the process at a step of PrevezmiNovouVeskodku: 0 once the staged files are
// synced, 1 after the marker is written,
// 2 + i after the i-th file is moved, 12 after the marker is removed.
extern std::function<void(int krok)> PoKrokuVymenyVeskodky;
