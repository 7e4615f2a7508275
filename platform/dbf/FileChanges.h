// Tables whose file was cut short, or written anew shorter, under them while they were open.
// A table finds it inside a read of a record the file lost (the read then fails), before a post
// or delete writes, or when a move finds the file shorter than its records (every move looks
// at the file's size). The table is put on a list and the program is asked, through its
// scheduler, to call TakeFileChanges once the current event is over: each table on the list
// then takes the records its file still holds (a current record the file lost leaves it without
// one) and tells its controls to show everything anew. A table that is edited, posted, closed
// or packed first takes them at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dbf {

class TDbf;

// The program's way to run TakeFileChanges soon, outside any table operation (a queued call
// of its event loop); called once for each batch of changes. Without one, tables take their
// file's records only when they are next edited, posted, closed or packed.
void SetFileChangeScheduler(std::function<void()> schedule);

// Serves every table on the list. Returns what tells the driver of each change (the error of
// a read of a lost record), and the error of any control that failed to show its table anew.
std::vector<std::string> TakeFileChanges();
// A table is on the list.
bool FileChangesPending();

// A change of the file took the table's current record: the table has none until it is moved.
bool CurrentRecordLost(const TDbf& table);
// Puts such a table back without a current record, for a control that moved it only to read
// its rows.
void ReturnToLostRecord(TDbf& table);

// Engine use: a table that found its file changed, and one that is closed or destroyed.
void AddFileChange(TDbf& table);
void DropFileChange(TDbf& table);

}  // namespace dbf
