// Reading rows other than the current one. The table offers its field values for the current
// record only, so a control that draws several rows puts the table on each row in turn and
// back again. While it does, the data-aware controls of this layer ignore the table's
// notifications, and the table's controls are disabled so that others get only one
// DataSetChanged at the end. Outside the browse state the table is never moved.
#pragma once

namespace dbf {
class TDbf;
}

namespace lcl {

class TDisplayRecordScope {
  public:
    explicit TDisplayRecordScope(dbf::TDbf* dataSet);
    ~TDisplayRecordScope();
    TDisplayRecordScope(const TDisplayRecordScope&) = delete;
    TDisplayRecordScope& operator=(const TDisplayRecordScope&) = delete;

    // Puts the table on the visible row (0-based); true when its fields now show that row.
    bool MoveTo(int row);

    // True while a scope moves this table: notifications then come from the scope, not from a
    // real change.
    static bool Moving(const dbf::TDbf* dataSet);

  private:
    dbf::TDbf* dataSet_;
    bool moved_ = false;
    int savedRecNo_ = 0;
    bool savedLost_ = false;  // no current record: a change of its file took it
    bool savedBof_ = false;
    bool savedEof_ = false;
};

}  // namespace lcl
