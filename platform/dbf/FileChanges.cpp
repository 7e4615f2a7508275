/*
 * Keeps one process-wide list of tables whose file changed under them, plus the program's
 * scheduler callback. AddFileChange puts each table on the list once and calls the scheduler only
 * when the list goes from empty to one entry. TakeFileChanges empties the list one table at a
 * time, collecting each table's message. DropFileChange removes a closed or destroyed table, so no
 * pointer to it stays on the list.
 */
#include "platform/dbf/FileChanges.h"

#include <algorithm>
#include <exception>

#include "platform/dbf/DbfImpl.h"

namespace dbf {

namespace {

// Function-local statics are built on first use.
std::function<void()>& Scheduler() {
    static std::function<void()> schedule;
    return schedule;
}

std::vector<TDbf*>& Pending() {
    static std::vector<TDbf*> tables;
    return tables;
}

}  // namespace

void SetFileChangeScheduler(std::function<void()> schedule) {
    Scheduler() = std::move(schedule);
}

void AddFileChange(TDbf& table) {
    std::vector<TDbf*>& pending = Pending();
    if (std::find(pending.begin(), pending.end(), &table) != pending.end()) return;
    pending.push_back(&table);
    // Only the first table of a batch asks the scheduler; later ones join the call already queued.
    if (pending.size() == 1 && Scheduler()) Scheduler()();
}

void DropFileChange(TDbf& table) {
    std::vector<TDbf*>& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), &table), pending.end());
}

std::vector<std::string> TakeFileChanges() {
    std::vector<std::string> messages;
    // One at a time from the front: a control told of one table may close or destroy another.
    while (!Pending().empty()) {
        // The table is taken off before TakeFileChange runs, so a table that finds a new change
        // during that call goes back on the list and is served in the same loop.
        TDbf* table = Pending().front();
        Pending().erase(Pending().begin());
        try {
            messages.push_back(table->Internal().TakeFileChange());
        } catch (const std::exception& e) {
            messages.push_back(e.what());
        }
    }
    return messages;
}

bool FileChangesPending() {
    return !Pending().empty();
}

}  // namespace dbf
