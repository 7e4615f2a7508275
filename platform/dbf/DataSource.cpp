/*
 * Ties tables, data sources and links together by pointers kept on both sides. A link registers in
 * its source's links_ list, and a source registers in its table's Internal().sources list. Each
 * setter and destructor removes the old entry before adding a new one, so no side keeps a dangling
 * pointer. Notifications run over a copy of links_ and skip links removed in the meantime, so a
 * handler may attach or detach links.
 */
#include "platform/dbf/DataSource.h"

#include <algorithm>

#include "platform/dbf/DbfImpl.h"

namespace dbf {

// The dying link unregisters, so the source never calls into it.
TDataLink::~TDataLink() {
    if (source_) source_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    // The same source again changes nothing and sends no notification.
    if (source == source_) return;
    if (source_) source_->RemoveLink(this);
    source_ = source;
    if (source_) source_->AddLink(this);
}

TDbf* TDataLink::DataSet() const {
    return source_ ? source_->DataSet() : nullptr;
}

bool TDataLink::Active() const {
    TDbf* ds = DataSet();
    return ds != nullptr && ds->Active();
}

TDataSource::TDataSource(TDbf* dataSet) {
    SetDataSet(dataSet);
}

TDataSource::~TDataSource() {
    // This runs first so the table forgets this source and the links get ActiveChanged while still
    // attached.
    SetDataSet(nullptr);
    std::vector<TDataLink*> links = links_;
    links_.clear();
    // Every link's source_ is cleared before any handler runs, so a handler sees DataSource() as
    // nullptr, and a later SetDataSource or link destructor does not call back into this dying
    // source.
    for (TDataLink* link : links) link->source_ = nullptr;
    for (TDataLink* link : links) link->ActiveChanged();
}

void TDataSource::SetDataSet(TDbf* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) {
        auto& list = dataSet_->Internal().sources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->Internal().sources.push_back(this);
    NotifyActiveChanged();
}

TDataSetState TDataSource::State() const {
    return dataSet_ ? dataSet_->State() : TDataSetState::dsInactive;
}

void TDataSource::AddLink(TDataLink* link) {
    // A link already present is not added twice, so it gets each notification once.
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

template <typename F>
void TDataSource::ForEachLink(F&& f) {
    // Iterating a copy lets a handler change links_. The find skips a link removed by an earlier
    // handler in the same round.
    std::vector<TDataLink*> copy = links_;
    for (TDataLink* link : copy)
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) f(*link);
}

void TDataSource::NotifyActiveChanged() {
    ForEachLink([](TDataLink& l) { l.ActiveChanged(); });
}
void TDataSource::NotifyDataSetChanged() {
    ForEachLink([](TDataLink& l) { l.DataSetChanged(); });
}
void TDataSource::NotifyDataSetScrolled() {
    ForEachLink([](TDataLink& l) { l.DataSetScrolled(); });
}
void TDataSource::NotifyRecordChanged(TField* field) {
    ForEachLink([field](TDataLink& l) { l.RecordChanged(field); });
}
void TDataSource::NotifyStateChanged() {
    ForEachLink([](TDataLink& l) { l.StateChanged(); });
}
void TDataSource::NotifyUpdateData() {
    ForEachLink([](TDataLink& l) { l.UpdateData(); });
}

}  // namespace dbf
