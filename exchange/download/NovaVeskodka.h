// The tables of the data module while an import fills a new note: pointed at the staging
// folder, written without a sync per post and without notifying their controls. Prevezmi
// makes the new files durable and swaps them in; without it, the destructor drops them and
// reopens the previous note's files untouched (a swap that failed once its marker was written
// is finished instead).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sysutils/FileIO.h"

class TDataModule1;
namespace dbf {
class TDbf;
}

class TNovaVeskodka {
  public:
    // Empties the staging folder, creates the seven tables there with their indexes and
    // opens them. Errors pass on (the previous note's files are not touched).
    explicit TNovaVeskodka(TDataModule1& dm);
    ~TNovaVeskodka();
    TNovaVeskodka(const TNovaVeskodka&) = delete;
    TNovaVeskodka& operator=(const TNovaVeskodka&) = delete;

    // Closes the tables, swaps the new files in, checks each file (ZkontrolujSoubory) and
    // opens the tables on them.
    void Prevezmi();

  private:
    // Unless swapped in: drops the staged files and reopens the previous ones. Never throws.
    void Zahod();
    // The controls of the tables hear their changes again.
    void UvolniVse();

    TDataModule1& dm_;
    // The staged files are synced once, when they are complete.
    std::optional<sysutils::DeferredSync> bezSynchronizace_{std::in_place};
    std::vector<dbf::TDbf*> zmrazene_;
    bool prevzato_ = false;
};
