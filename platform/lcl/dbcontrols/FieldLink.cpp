#include "platform/lcl/dbcontrols/FieldLink.h"

#include "platform/lcl/dbcontrols/DisplayRecord.h"

namespace lcl {

void TFieldLink::Notify() {
    if (changed_ && !TDisplayRecordScope::Moving(DataSet())) changed_();
}

}  // namespace lcl
