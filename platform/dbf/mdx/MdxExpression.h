// How a tag's expression and its case-insensitive option are kept in the index file: the file
// has no field for the option, so a case-insensitive tag keeps its expression as
// UPPER(expression), which is also what any dBase reader makes of it.
#pragma once

#include <string>

namespace dbf::mdx {

std::string StoredExpression(const std::string& expression, bool caseInsensitive);

struct ReadExpression {
    std::string expression;
    bool caseInsensitive = false;
};
// UPPER(...) around the whole expression, without regard to case, gives the option.
ReadExpression FromStoredExpression(const std::string& stored);

}  // namespace dbf::mdx
