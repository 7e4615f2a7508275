#include "platform/lcl/dbcontrols/DisplayRecord.h"

#include <map>

#include "platform/dbf/Dbf.h"
#include "platform/dbf/FileChanges.h"

namespace lcl {
namespace {

std::map<const dbf::TDbf*, int>& MovingTables() {
    static std::map<const dbf::TDbf*, int> tables;
    return tables;
}

}  // namespace

TDisplayRecordScope::TDisplayRecordScope(dbf::TDbf* dataSet) : dataSet_(dataSet) {}

TDisplayRecordScope::~TDisplayRecordScope() {
    if (!moved_) return;
    try {
        if (dataSet_->Active() && savedLost_) {
            dbf::ReturnToLostRecord(*dataSet_);
        } else if (dataSet_->Active() && savedRecNo_ > 0) {
            dataSet_->SetRecNo(savedRecNo_);
            // Bof and Eof as they were: a move that cannot go on sets them without moving.
            if (savedBof_ && dataSet_->RecNo() == 1) dataSet_->MoveBy(-1);
            if (savedEof_ && dataSet_->RecNo() == dataSet_->RecordCount()) dataSet_->MoveBy(1);
        }
        dataSet_->EnableControls();
    } catch (...) {
        // Putting a browsed table back on a row it came from does not fail; nothing to report.
    }
    auto& tables = MovingTables();
    if (--tables[dataSet_] == 0) tables.erase(dataSet_);
}

bool TDisplayRecordScope::MoveTo(int row) {
    if (!dataSet_ || !dataSet_->Active() || row < 0) return false;
    if (dataSet_->RecNo() == row + 1) return true;
    if (dataSet_->State() != dbf::TDataSetState::dsBrowse) return false;
    if (row >= dataSet_->RecordCount()) return false;
    if (!moved_) {
        savedRecNo_ = dataSet_->RecNo();
        savedLost_ = dbf::CurrentRecordLost(*dataSet_);
        savedBof_ = dataSet_->Bof();
        savedEof_ = dataSet_->Eof();
        ++MovingTables()[dataSet_];
        dataSet_->DisableControls();
        moved_ = true;
    }
    try {
        dataSet_->SetRecNo(row + 1);
    } catch (...) {
        return false;
    }
    return dataSet_->RecNo() == row + 1;
}

bool TDisplayRecordScope::Moving(const dbf::TDbf* dataSet) {
    return MovingTables().count(dataSet) != 0;
}

}  // namespace lcl
