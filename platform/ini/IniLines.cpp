/*
 * Splits the text into lines that each keep their own line end, classifies each line on demand
 * with KindOf, and edits the vector in place, so Text() gives back the file with only the touched
 * lines changed. SpansOf finds every stretch a section name owns, duplicates included, and
 * SetValue, DeleteKey and EraseSection work on those spans. BlockBefore and SectionSeparator read
 * the blank and comment lines around headers to decide where new lines go and which lines leave
 * with a section. Indices come from SpansOf before any edit, so the erasing methods walk backwards
 * to keep the indices not yet used valid.
 */
#include "platform/ini/IniLines.h"

#include <algorithm>

#include "platform/sysutils/SysUtils.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t npos = std::string::npos;

bool Space(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && Space(text.front())) text.remove_prefix(1);
    while (!text.empty() && Space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

TIniLines::TIniLines(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        // A lone "\r", a lone "\n" and "\r\n" each end a line; an empty text gives no lines at
        // all.
        const size_t stop = text.find_first_of("\r\n", start);
        if (stop == npos) {
            lines_.push_back({std::string(text.substr(start)), ""});
            break;
        }
        const size_t endLength = text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
        lines_.push_back({std::string(text.substr(start, stop - start)),
                          std::string(text.substr(stop, endLength))});
        start = stop + endLength;
    }
    // Lines added later take the first line end the file uses, e.g. "\r\n"; a file with no line
    // end keeps "\n".
    for (const Line& line : lines_) {
        if (!line.end.empty()) {
            lineEnd_ = line.end;
            break;
        }
    }
    // The reader takes the comment lines that open the file, unindented, as the file's own.
    while (fileCommentEnd_ < lines_.size()) {
        std::string_view t = lines_[fileCommentEnd_].text;
        if (fileCommentEnd_ == 0 && t.starts_with(kByteOrderMark)) t.remove_prefix(3);
        // Unlike in KindOf, the line is not trimmed here, so an indented comment or a blank line
        // ends the file's comment.
        if (t.empty() || (t.front() != ';' && t.front() != '#')) break;
        ++fileCommentEnd_;
    }
}

std::string TIniLines::Text() const {
    std::string text;
    for (const Line& line : lines_) text += line.text + line.end;
    return text;
}

TIniLines::Kind TIniLines::KindOf(size_t index, std::string_view* name) const {
    std::string_view t = lines_[index].text;
    if (index == 0 && t.starts_with(kByteOrderMark)) t.remove_prefix(3);
    t = TrimSpaces(t);
    if (t.empty()) return Kind::Blank;
    if (t.front() == ';' || t.front() == '#') return Kind::Comment;
    // A "[" with no "]" is Other, so it neither starts a section nor ends the one before it.
    if (t.front() == '[') {
        const size_t close = t.find(']');
        if (close == npos) return Kind::Other;
        if (name != nullptr) *name = TrimSpaces(t.substr(1, close - 1));
        return Kind::Section;
    }
    // Spaces around the key are dropped, so "  Port = 80" names "Port", while "=5" is Other.
    const size_t equals = t.find('=');
    if (equals == npos) return Kind::Other;
    const std::string_view key = TrimSpaces(t.substr(0, equals));
    if (key.empty()) return Kind::Other;
    if (name != nullptr) *name = key;
    return Kind::Key;
}

std::vector<TIniLines::Span> TIniLines::SpansOf(std::string_view section) const {
    std::vector<Span> spans;
    size_t firstHeader = lines_.size();
    for (size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (KindOf(i, &name) != Kind::Section) continue;
        if (firstHeader == lines_.size()) firstHeader = i;
        // Any header closes the open span, whether or not it matches: "[a]", "x=1", "[A]" gives a
        // the span {0, 2} and A the span {2, end}.
        if (!spans.empty() && spans.back().end == npos) spans.back().end = i;
        if (sysutils::SameText(name, section)) spans.push_back({i, npos});
    }
    if (!spans.empty() && spans.back().end == npos) spans.back().end = lines_.size();
    if (section.empty()) spans.insert(spans.begin(), Span{npos, firstHeader});
    return spans;
}

void TIniLines::BlockBefore(size_t header, size_t& previous, size_t& blockStart) const {
    blockStart = header;
    size_t i = header;
    // Example: a key at 0, a blank at 1, ";c" at 2 and the header at 3 give blockStart 2 and
    // previous 0.
    while (i > fileCommentEnd_) {
        const Kind kind = KindOf(i - 1);
        if (kind != Kind::Blank && kind != Kind::Comment) break;
        --i;
        if (kind == Kind::Comment) blockStart = i;
    }
    previous = i > 0 ? i - 1 : npos;
}

size_t TIniLines::SectionSeparator() const {
    size_t separator = 1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (KindOf(i) != Kind::Section) continue;
        size_t previous = npos, blockStart = i;
        BlockBefore(i, previous, blockStart);
        if (previous != npos && previous >= fileCommentEnd_) {
            // Only blank lines lie between previous and blockStart, so this counts them; the last
            // such header in the file sets the value.
            separator = blockStart - previous - 1;
        }
    }
    return separator;
}

void TIniLines::Insert(size_t index, std::string text) {
    // A last line without a line end gets one first, so the new line does not join it.
    if (index > 0 && lines_[index - 1].end.empty()) lines_[index - 1].end = lineEnd_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                  Line{std::move(text), lineEnd_});
}

void TIniLines::SetValue(std::string_view section, std::string_view key,
                         std::string_view value) {
    const std::vector<Span> spans = SpansOf(section);
    bool found = false;
    // Every matching key in every span of the section gets the value, so duplicates stay equal.
    for (const Span& span : spans) {
        for (size_t i = span.header == npos ? 0 : span.header + 1; i < span.end; ++i) {
            std::string_view name;
            if (KindOf(i, &name) != Kind::Key || !sysutils::SameText(name, key)) continue;
            // The key and the blanks around "=" stay as the file wrote them.
            std::string& text = lines_[i].text;
            // All after the blanks that follow the first "=" is replaced, so "k = old ;x" becomes
            // "k = new".
            size_t valueStart = text.find('=') + 1;
            while (valueStart < text.size() && Space(text[valueStart])) ++valueStart;
            text.replace(valueStart, npos, value);
            found = true;
        }
    }
    if (found) return;
    const std::string line = std::string(key) + "=" + std::string(value);
    if (!spans.empty()) {
        const Span& span = spans.front();
        // A missing key goes into the first span only, after its last key line, or right after the
        // header or the file's comment when it has no keys.
        size_t at = span.header == npos ? fileCommentEnd_ : span.header + 1;
        for (size_t i = at; i < span.end; ++i)
            if (KindOf(i) == Kind::Key) at = i + 1;
        Insert(at, line);
        return;
    }
    // For a new section, blank lines already at the end count toward the separator: with a
    // separator of 1 and a file ending in a key line, one blank line is added; an empty file gets
    // none.
    size_t trailingBlanks = 0;
    while (trailingBlanks < lines_.size() &&
           KindOf(lines_.size() - 1 - trailingBlanks) == Kind::Blank)
        ++trailingBlanks;
    if (trailingBlanks < lines_.size()) {
        const size_t separator = SectionSeparator();
        for (size_t n = trailingBlanks; n < separator; ++n) Insert(lines_.size(), "");
    }
    Insert(lines_.size(), "[" + std::string(section) + "]");
    Insert(lines_.size(), line);
}

bool TIniLines::DeleteKey(std::string_view section, std::string_view key) {
    bool removed = false;
    const std::vector<Span> spans = SpansOf(section);
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        const size_t first = span->header == npos ? 0 : span->header + 1;
        // Backwards within and across spans, so erasing line i never moves a line still to be
        // checked.
        for (size_t i = span->end; i-- > first;) {
            std::string_view name;
            if (KindOf(i, &name) == Kind::Key && sysutils::SameText(name, key)) {
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return removed;
}

bool TIniLines::EraseSection(std::string_view section) {
    bool removed = false;
    const std::vector<Span> spans = SpansOf(section);
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        if (span->header == npos) continue;  // the keys above every header have no header
        size_t last = span->header;
        // Comments and blanks after the last key or unreadable line stay, since BlockBefore treats
        // them as the next header's own comment.
        for (size_t i = span->header + 1; i < span->end; ++i) {
            const Kind kind = KindOf(i);
            if (kind == Kind::Key || kind == Kind::Other) last = i;
        }
        size_t previous = npos, first = span->header;
        BlockBefore(span->header, previous, first);
        if (previous != npos) {
            first = previous + 1;  // the blank lines before it go with it
        } else {
            // At the top of the file: the blank lines after it go instead.
            while (last + 1 < lines_.size() && KindOf(last + 1) == Kind::Blank) ++last;
        }
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                     lines_.begin() + static_cast<std::ptrdiff_t>(last + 1));
        removed = true;
    }
    return removed;
}
