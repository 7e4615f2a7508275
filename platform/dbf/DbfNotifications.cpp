// The table's state and what the attached controls are told, held back while they are disabled.
#include <algorithm>

#include "platform/dbf/DbfImpl.h"

namespace dbf {

using S = TDataSetState;

void TDbf::Impl::SetState(TDataSetState s) {
    if (state == s) return;
    state = s;
    NotifyState();
}

// Callbacks run over a copy of the list, and a source that an earlier callback removed is skipped;
// nothing is sent while controls are disabled or none is attached.
template <typename F>
void TDbf::Impl::Notify(F&& f) {
    if (disableCount > 0 || sources.empty()) return;
    std::vector<TDataSource*> copy = sources;
    for (TDataSource* source : copy)
        if (std::find(sources.begin(), sources.end(), source) != sources.end()) f(*source);
}

void TDbf::Impl::NotifyActive() {
    Notify([](TDataSource& s) { s.NotifyActiveChanged(); });
}
void TDbf::Impl::NotifyChanged() {
    Notify([](TDataSource& s) { s.NotifyDataSetChanged(); });
}
void TDbf::Impl::NotifyScrolled() {
    Notify([](TDataSource& s) { s.NotifyDataSetScrolled(); });
}
void TDbf::Impl::NotifyState() {
    Notify([](TDataSource& s) { s.NotifyStateChanged(); });
}
void TDbf::Impl::NotifyRecord(TField* field) {
    Notify([field](TDataSource& s) { s.NotifyRecordChanged(field); });
}
void TDbf::Impl::NotifyUpdateData() {
    Notify([](TDataSource& s) { s.NotifyUpdateData(); });
}

void TDbf::DisableControls() {
    // Only the outermost call records the state, so EnableControls compares against the state at
    // the first DisableControls.
    if (d_->disableCount++ == 0) d_->disableState = d_->state;
}

void TDbf::EnableControls() {
    Impl& d = *d_;
    // An EnableControls without a matching DisableControls does nothing, and inner ones only count
    // down.
    if (d.disableCount == 0 || --d.disableCount > 0) return;
    bool wasActive = d.disableState != S::dsInactive;
    // When the table was opened or closed while disabled, only the active-change notice is sent.
    if (wasActive != Active()) {
        d.NotifyActive();
        return;
    }
    if (d.disableState != d.state) d.NotifyState();
    if (Active()) d.NotifyChanged();
}

bool TDbf::ControlsDisabled() const {
    return d_->disableCount > 0;
}

}  // namespace dbf
