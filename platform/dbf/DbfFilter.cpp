// The filter of a table: its text, whether it is on, and the compiled form rows are tested with.
#include "platform/dbf/DbfImpl.h"

namespace dbf {

using S = TDataSetState;

void TDbf::Impl::CompileCurrentFilter() {
    filter.reset();
    // No filter is compiled when filtering is off or the text is blank; filter stays null.
    if (!filtered || sysutils::Trim(filterText).empty()) return;
    filter = CompileFilter(filterText, Lookup());
}

void TDbf::SetFilter(const std::string& filter) {
    Impl& d = *d_;
    if (filter == d.filterText) return;
    // While inactive or unfiltered only the text is kept; it is compiled when the table opens or
    // filtering is switched on.
    if (d.state == S::dsInactive || !d.filtered) {
        d.filterText = filter;
        return;
    }
    CheckBrowseMode();
    std::string old = d.filterText;
    d.filterText = filter;
    try {
        d.CompileCurrentFilter();
    } catch (...) {
        d.filterText = old;
        d.CompileCurrentFilter();
        throw;
    }
    // The view is rebuilt and the cursor goes to the first visible record.
    d.InvalidateView();
    d.GoFirst();
    d.NotifyChanged();
}

const std::string& TDbf::Filter() const {
    return d_->filterText;
}

void TDbf::SetFiltered(bool filtered) {
    Impl& d = *d_;
    if (filtered == d.filtered) return;
    if (d.state == S::dsInactive) {
        d.filtered = filtered;
        return;
    }
    CheckBrowseMode();
    d.filtered = filtered;
    try {
        d.CompileCurrentFilter();
    } catch (...) {
        // Only switching on can fail to compile; filtering then goes back off with no compiled
        // filter.
        d.filtered = !filtered;
        d.filter.reset();
        throw;
    }
    d.InvalidateView();
    d.GoFirst();
    d.NotifyChanged();
}

bool TDbf::Filtered() const {
    return d_->filtered;
}

}  // namespace dbf
