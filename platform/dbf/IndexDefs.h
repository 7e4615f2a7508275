// Index tag definitions of a table (the tags of its production index file).
#pragma once

#include <set>
#include <string>

namespace dbf {

enum class TIndexOption { ixUnique, ixDescending, ixCaseInsensitive };
using TIndexOptions = std::set<TIndexOption>;

// One tag: its name (the index file keeps its first 10 characters), its dBase key expression (field
// names, 'text' and "text" literals, +, Str(n[, len[, dec]]), Upper(text)) and options. Tags are
// kept ascending and not unique whatever the options say; ixCaseInsensitive upper-cases text keys.
struct TDbfIndexDef {
    std::string Name;
    std::string Expression;
    TIndexOptions Options;

    bool CaseInsensitive() const { return Options.count(TIndexOption::ixCaseInsensitive) > 0; }
};

}  // namespace dbf
