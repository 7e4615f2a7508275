/*
 * Keeps the lines in a vector, plus a map from each upper-cased name to its position. Lookups
 * therefore ignore letter case, while each line keeps its name as first given.
 */
#include "core/settings/NameValueList.h"

#include "platform/sysutils/SysUtils.h"

void TNameValueList::Clear() {
    lines_.clear();
    index_.clear();
}

std::string TNameValueList::Strings(int i) const {
    // at throws std::out_of_range for a position outside the list.
    const Line& line = lines_.at(i);
    return line.name + "=" + line.value;
}

int TNameValueList::IndexOfName(const std::string& name) const {
    const auto found = index_.find(sysutils::UpperCase(name));
    return found == index_.end() ? -1 : static_cast<int>(found->second);
}

std::string TNameValueList::Values(const std::string& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : lines_[i].value;
}

void TNameValueList::SetValue(const std::string& name, const std::string& value) {
    // emplace inserts only for a new name, so setting kg and then KG leaves one line named kg
    // holding the second value.
    const auto [found, added] = index_.emplace(sysutils::UpperCase(name), lines_.size());
    if (added)
        lines_.push_back({name, value});
    else
        lines_[found->second].value = value;
}

bool TNameValueList::operator==(const TNameValueList& other) const {
    if (lines_.size() != other.lines_.size()) return false;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].name != other.lines_[i].name || lines_[i].value != other.lines_[i].value)
            return false;
    return true;
}
