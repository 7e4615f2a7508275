// The lines of an ini file as they stand, edited in place, so that a file the program writes
// keeps its layout: a changed value keeps its line, a new key goes after the last key of its
// section, a new section goes at the end after as many blank lines as the file puts between its
// sections; comments, blank lines, unreadable lines and line ends stay where they are. Lines are
// told apart as the ini reader does: "[name]" a section, ";" or "#" a comment, "key=value" a key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TIniLines {
  public:
    explicit TIniLines(std::string_view text);

    std::string Text() const;

    // Section and key names compare without regard to ASCII letter case.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // False when there was nothing to remove.
    bool DeleteKey(std::string_view section, std::string_view key);
    // The section's header, keys and own comment, and the blank lines that set it apart.
    bool EraseSection(std::string_view section);

  private:
    enum class Kind { Blank, Comment, Section, Key, Other };
    struct Line {
        std::string text;
        std::string end;  // "\r\n", "\n", "\r", or empty for a last line without one
    };
    // Where a section stands: its header (npos for the keys above the first header) and the
    // end of its lines (the next header or the end of the file).
    struct Span {
        size_t header;
        size_t end;
    };

    Kind KindOf(size_t index, std::string_view* name = nullptr) const;
    std::vector<Span> SpansOf(std::string_view section) const;
    // The last line before the header that is neither blank nor the header's own comment
    // (npos when there is none), and the first line of that comment (the header without one).
    void BlockBefore(size_t header, size_t& previous, size_t& blockStart) const;
    size_t SectionSeparator() const;
    void Insert(size_t index, std::string text);

    std::vector<Line> lines_;
    std::string lineEnd_ = "\n";
    size_t fileCommentEnd_ = 0;  // the comment lines at the very top belong to the file
};
