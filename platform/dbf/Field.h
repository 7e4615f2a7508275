// One field of an open table: its definition and typed access to its value in the current
// record (the edit buffer while the table is in edit or insert state).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <string_view>

#include "platform/dbf/FieldDefs.h"
#include "platform/sysutils/SysUtils.h"

namespace dbf {

class TDbf;

// Reading a field of a table without a current record gives a blank value; writing needs the
// edit or insert state. Conversions follow the class library: texts of numbers and dates use
// the process-wide format settings (FloatToStr, StrToFloat, DateToStr, StrToDate).
class TField {
  public:
    TField(TDbf& dataSet, const TFieldDef& def, char dbfType, int offset);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    int Size() const { return size_; }  // width in the record, in bytes
    int Precision() const { return precision_; }
    char DbfType() const { return dbfType_; }  // 'C', 'N', 'F', 'D', 'L'
    TDbf& DataSet() const { return dataSet_; }

    // Free integer for the caller (the grids keep a column width here); kept across reopening
    // the table as long as the table has a field of this name.
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // True for a blank field (all blanks in the file).
    bool IsNull() const;
    // Text: C without trailing blanks; numbers IntToStr or FloatToStr; D DateToStr;
    // L "True"/"False"; a blank field gives "".
    std::string AsString() const;
    int AsInteger() const;  // EConvertError when the value is not a whole number in range
    int64_t AsLargeInt() const;
    double AsFloat() const;                  // a blank number is 0
    bool AsBoolean() const;                  // L: T/t/Y/y; a blank L field is false
    sysutils::TDateTime AsDateTime() const;  // D: the date; N: the number; blank gives 0

    // Setters. C keeps whole UTF-8 characters of at most Size() bytes, padded with blanks (a
    // longer text ends before the first character past the limit; bytes that make no character
    // are stored as U+FFFD, a character cut off at the text's end is dropped); N is written
    // right-aligned with Precision() decimals, and a value that does not fit the width raises
    // EDbfError; "" clears the field.
    void SetAsString(std::string_view value);
    void SetAsInteger(int value) { SetAsLargeInt(value); }
    void SetAsLargeInt(int64_t value);
    void SetAsFloat(double value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(sysutils::TDateTime value);
    void Clear();  // blank field
    // A number field from text already in the form it stores (codec::IsStoredDecimalForm for
    // its width and decimals), such as "12.50" for two decimals: the bytes SetAsFloat writes
    // for its value, without reading and formatting it. False, nothing written, for any other.
    bool SetAsStoredNumberText(std::string_view text);

    // Engine use: the field's bytes in the current buffer and its place in the record.
    std::string_view RawValue() const;
    int Offset() const { return offset_; }
    void Redefine(const TFieldDef& def, char dbfType, int offset);

  private:
    void WriteRaw(std::string_view bytes);
    bool IsWholeNumber() const;

    TDbf& dataSet_;
    std::string name_;
    TFieldType type_ = TFieldType::ftUnknown;
    char dbfType_ = 'C';
    int size_ = 0;
    int precision_ = 0;
    int offset_ = 0;
    int tag_ = 0;
};

}  // namespace dbf
