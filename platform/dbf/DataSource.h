// TDataSource joins a table to the controls that show it: it forwards the table's
// notifications to every TDataLink attached to it.
#pragma once

#include <vector>

namespace dbf {

class TDbf;
class TDataSource;
class TField;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Observer of a data source. A control derives from it, overrides what it needs and calls
// SetDataSource (which itself notifies nothing: the control shows the table's state then).
// Notifications are held back while the table's controls are disabled (DisableControls);
// EnableControls then sends one DataSetChanged. A notification may call back into the table.
class TDataLink {
  public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    TDbf* DataSet() const;  // the source's table, or nullptr
    bool Active() const;    // the source has a table and it is open

    // The table was opened or closed, or the source got another table.
    virtual void ActiveChanged() {}
    // Rows, order, filter or range changed: show everything anew.
    virtual void DataSetChanged() {}
    // The current record moved to another record.
    virtual void DataSetScrolled() {}
    // A value of the current record changed (field), or the whole record (nullptr).
    virtual void RecordChanged(TField* field) { (void)field; }
    // The table's state changed (browse, edit, insert, inactive).
    virtual void StateChanged() {}
    // A post is about to run (also the one a move or CheckBrowseMode makes): write a pending
    // edit of the control into its field now.
    virtual void UpdateData() {}

  private:
    friend class TDataSource;
    TDataSource* source_ = nullptr;
};

class TDataSource {
  public:
    explicit TDataSource(TDbf* dataSet = nullptr);
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDbf* DataSet() const { return dataSet_; }
    void SetDataSet(TDbf* dataSet);
    TDataSetState State() const;  // dsInactive without a table

    // Engine use: the table calls these; each goes to every attached link.
    void NotifyActiveChanged();
    void NotifyDataSetChanged();
    void NotifyDataSetScrolled();
    void NotifyRecordChanged(TField* field);
    void NotifyStateChanged();
    void NotifyUpdateData();

  private:
    friend class TDataLink;
    friend class TDbf;
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    template <typename F>
    void ForEachLink(F&& f);

    TDbf* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
};

}  // namespace dbf
