// Appending the kinds of line every print text is made of: the left indent on every non-empty
// line, values right-aligned to the line width, rule lines and wrapped text.
#pragma once

#include <string>
#include <vector>

class TDataModule1;

namespace tisk {

// Adds the text to the list; a text holding CR LF becomes several lines.
void PridejText(std::vector<std::string>& radky, const std::string& text);

class TiskovyText {
  public:
    // Indent and width are those of the data module at this moment.
    TiskovyText(std::vector<std::string>& radky, TDataModule1& modul);

    void Text(const std::string& text);  // indent + text
    void Prazdny(int pocet = 1);         // empty lines, without indent
    // Indent + the text padded on the left with blanks to the line width.
    void Vpravo(const std::string& text);
    // Indent + label + the value padded on the left to the line width less k.
    void Hodnota(const std::string& popis, const std::string& hodnota, long long k);
    void Cara(char znak);                    // indent + a line width of the character
    void Zalomeny(const std::string& text);  // the wrapped text, one or more lines
    // Indent + text, where the text may hold CR LF (the part after it has no indent).
    void TextSeZlomem(const std::string& text);

    int Sirka() const { return sirka_; }
    // The line width less k, kept within the range of the width's type.
    int SirkaBez(long long k) const;

  private:
    std::vector<std::string>& radky_;
    TDataModule1& modul_;
    std::string odsazeni_;
    int sirka_;
};

}  // namespace tisk
