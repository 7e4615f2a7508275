// A list of "name=value" lines in insertion order, looked up by name without regard to
// letter case (the unit rounding list).
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TNameValueList {
  public:
    void Clear();
    int Count() const { return static_cast<int>(lines_.size()); }
    // "name=value" of line i.
    std::string Strings(int i) const;
    const std::string& Names(int i) const { return lines_.at(i).name; }
    int IndexOfName(const std::string& name) const;
    // The value of name; empty when there is none.
    std::string Values(const std::string& name) const;
    // Replaces the value of name in place, or appends a new line.
    void SetValue(const std::string& name, const std::string& value);

    bool operator==(const TNameValueList& other) const;

  private:
    struct Line {
        std::string name;
        std::string value;
    };
    std::vector<Line> lines_;
    std::unordered_map<std::string, size_t> index_;  // upper-cased name -> line
};
