// Field definitions of a table: what CreateTable writes and what Open reads back.
#pragma once

#include <string>
#include <vector>

namespace dbf {

// Kinds of field. Created as: ftString -> C w; ftInteger and ftLargeint -> N w.0;
// ftFloat -> N w.d; ftDate -> D 8; ftBoolean -> L 1.
// Read back as: C -> ftString; N w.0 -> ftInteger when w < 10, else ftLargeint;
// N w.d (d > 0) and F -> ftFloat; D -> ftDate; L -> ftBoolean.
enum class TFieldType { ftUnknown, ftString, ftInteger, ftLargeint, ftFloat, ftDate, ftBoolean };

struct TFieldDef {
    std::string Name;  // at most 10 characters
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;       // width in bytes (ignored for ftDate and ftBoolean)
    int Precision = 0;  // decimals of ftFloat
};

class TFieldDefs {
  public:
    void Clear() { defs_.clear(); }
    void Add(const std::string& name, TFieldType dataType, int size = 0, int precision = 0) {
        defs_.push_back(TFieldDef{name, dataType, size, precision});
    }
    int Count() const { return static_cast<int>(defs_.size()); }
    const TFieldDef& operator[](int index) const { return defs_.at(index); }
    const std::vector<TFieldDef>& Items() const { return defs_; }

  private:
    std::vector<TFieldDef> defs_;
};

}  // namespace dbf
