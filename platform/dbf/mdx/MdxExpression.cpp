/*
 * Wraps a case-insensitive tag's expression in UPPER( ) when stored and recognizes that wrapper
 * when read back. The wrapper is taken off only when its parenthesis closes at the very end, so
 * UPPER(A)+B stays as stored.
 */
#include "platform/dbf/mdx/MdxExpression.h"

#include "platform/sysutils/SysUtils.h"

namespace dbf::mdx {

namespace {

constexpr char kUpper[] = "UPPER(";
constexpr size_t kUpperLength = sizeof kUpper - 1;

// The position of the parenthesis that closes the one before from, outside quotes.
size_t ClosingParenthesis(const std::string& text, size_t from) {
    // depth 1 stands for the opening parenthesis just before from, and parentheses inside quotes
    // do not count.
    int depth = 1;
    char quote = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

std::string StoredExpression(const std::string& expression, bool caseInsensitive) {
    return caseInsensitive ? kUpper + expression + ")" : expression;
}

ReadExpression FromStoredExpression(const std::string& stored) {
    const std::string text = sysutils::Trim(stored);
    // The text needs at least one character inside the parentheses.
    if (text.size() > kUpperLength + 1 &&
        sysutils::SameText(text.substr(0, kUpperLength), kUpper) &&
        ClosingParenthesis(text, kUpperLength) == text.size() - 1)
        return {text.substr(kUpperLength, text.size() - kUpperLength - 1), true};
    // A non-match returns stored untrimmed.
    return {stored, false};
}

}  // namespace dbf::mdx
