#include "platform/lcl/dbcontrols/FieldLink.h"

#include "platform/lcl/ErrorReports.h"
#include "platform/lcl/dbcontrols/DisplayRecord.h"

namespace lcl {

// The control's error is its own to report: the table's operation goes on.
void TFieldLink::Notify() {
    if (changed_ && !TDisplayRecordScope::Moving(DataSet())) GuardedLater(changed_);
}

}  // namespace lcl
