/*
 * Reads and writes one field's bytes in the current record, converting between the stored types C,
 * N, F, D and L and C++ values. Getters take RawValue, a view of size_ bytes at offset_ in the
 * dataset's read buffer, and decode it with the codec helpers, choosing the decoding by dbfType_.
 * Setters format a value to the field's width and pass it to WriteRaw, which copies it into the
 * write buffer, pads it with blanks and then calls the dataset's FieldChanged. A setter may pass
 * its work to another, such as SetAsBoolean on a number field going through SetAsLargeInt. Date
 * fields refuse integer and boolean conversions, and logical fields refuse dates.
 */
#include "platform/dbf/Field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/dbf/DbfImpl.h"
#include "platform/dbf/FieldCodec.h"

namespace dbf {

namespace {

// Being noreturn lets the switch cases that call it end without break or return.
[[noreturn]] void CannotConvert(const TField& f, const char* what) {
    throw sysutils::EConvertError("Pole \"" + f.FieldName() + "\" nelze číst ani zapsat " + what +
                                  ".");
}

// Without characters of code 32 or below at both ends, as Trim does.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

// Accepts one leading '+', which from_chars does not, and rejects empty text or characters left
// over: " 42 " gives 42, while "4x" and "+" throw; the error quotes the untrimmed text.
int64_t ParseInteger(std::string_view text) {
    std::string_view v = Trimmed(text);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int64_t value = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
        throw sysutils::InvalidInteger(text);
    return value;
}

// The widest number field the file format can describe.
constexpr int kMaxNumberWidth = 255;

}  // namespace

TField::TField(TDbf& dataSet, const TFieldDef& def, char dbfType, int offset)
    : dataSet_(dataSet) {
    Redefine(def, dbfType, offset);
}

// tag_ is not reset here, which is how a caller's tag stays when the field is redefined.
void TField::Redefine(const TFieldDef& def, char dbfType, int offset) {
    name_ = def.Name;
    type_ = def.DataType;
    size_ = def.Size;
    precision_ = def.Precision;
    dbfType_ = dbfType;
    offset_ = offset;
}

// The view points into the dataset's buffer; nothing is copied.
std::string_view TField::RawValue() const {
    return std::string_view(dataSet_.Internal().ReadBuffer() + offset_, static_cast<size_t>(size_));
}

void TField::WriteRaw(std::string_view bytes) {
    char* field = dataSet_.Internal().WriteBuffer(*this) + offset_;
    const size_t width = static_cast<size_t>(size_);
    // A text keeps whole characters: a cut at the width never splits one.
    std::string repaired;
    // WholeUtf8 may return a view into repaired, so repaired is declared before bytes is used.
    if (dbfType_ == 'C') bytes = sysutils::WholeUtf8(bytes, width, repaired);
    // Longer text is cut at the width and shorter text is padded: width 5 and "ab" give "ab"
    // followed by three blanks.
    const size_t used = std::min(bytes.size(), width);
    std::copy_n(bytes.data(), used, field);
    std::fill_n(field + used, width - used, ' ');
    dataSet_.Internal().FieldChanged(*this);
}

bool TField::IsWholeNumber() const {
    return type_ == TFieldType::ftInteger || type_ == TFieldType::ftLargeint;
}

bool TField::IsNull() const {
    std::string_view raw = RawValue();
    // For L and D, a field counts as null whenever its codec reads no value, not only when it is
    // blank.
    if (dbfType_ == 'L') return !codec::ReadLogical(raw).has_value();
    if (dbfType_ == 'D') return !codec::ReadDate(raw).has_value();
    return codec::IsBlank(raw);
}

std::string TField::AsString() const {
    std::string_view raw = RawValue();
    switch (dbfType_) {
        case 'C':
            return std::string(codec::TrimTrailingBlanks(raw));
        case 'D': {
            auto d = codec::ReadDate(raw);
            return d ? sysutils::DateToStr(sysutils::EncodeDate(d->year, d->month, d->day)) : "";
        }
        case 'L': {
            auto b = codec::ReadLogical(raw);
            return b ? (*b ? "True" : "False") : "";
        }
        default: {
            auto v = codec::ReadNumber(raw);
            if (!v) return "";
            // Whole-number types go through AsLargeInt, so the value is rounded: a stored 12.6
            // gives "13".
            if (IsWholeNumber()) return sysutils::IntToStr(AsLargeInt());
            return sysutils::FloatToStr(*v);
        }
    }
}

int64_t TField::AsLargeInt() const {
    std::string_view raw = RawValue();
    switch (dbfType_) {
        case 'C':
            // A blank text gives 0, while other text must be a whole number, or InvalidInteger is
            // thrown.
            return codec::IsBlank(raw) ? 0 : ParseInteger(AsString());
        case 'L':
            return AsBoolean() ? 1 : 0;
        case 'D':
            CannotConvert(*this, "jako celé číslo");
        default: {
            // The value is rounded to the nearest whole number; the bound keeps the cast inside
            // the int64 range, and the negated test also rejects NaN.
            double v = std::round(codec::ReadNumber(raw).value_or(0.0));
            if (!(std::fabs(v) < 9.2e18))
                throw sysutils::EConvertError("Hodnota pole \"" + name_ + "\" je mimo rozsah.");
            return static_cast<int64_t>(v);
        }
    }
}

int TField::AsInteger() const {
    int64_t v = AsLargeInt();
    // The 64-bit value is checked against int before narrowing, so 3000000000 throws instead of
    // wrapping.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw sysutils::EConvertError("Hodnota " + std::to_string(v) + " pole \"" + name_ +
                                      "\" je mimo rozsah celého čísla.");
    return static_cast<int>(v);
}

double TField::AsFloat() const {
    std::string_view raw = RawValue();
    switch (dbfType_) {
        case 'C':
            return codec::IsBlank(raw) ? 0.0 : sysutils::StrToFloat(sysutils::Trim(AsString()));
        case 'L':
            return AsBoolean() ? 1.0 : 0.0;
        case 'D':
            // A date gives the TDateTime number of its day.
            return AsDateTime();
        default:
            return codec::ReadNumber(raw).value_or(0.0);
    }
}

bool TField::AsBoolean() const {
    std::string_view raw = RawValue();
    switch (dbfType_) {
        case 'L':
            return codec::ReadLogical(raw).value_or(false);
        case 'C': {
            std::string t = sysutils::Trim(AsString());
            // Only the first character decides: "yes" and "1" give true, and "no" or an empty text
            // give false.
            return !t.empty() &&
                   (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y' || t[0] == '1');
        }
        case 'D':
            CannotConvert(*this, "jako logickou hodnotu");
        default:
            return codec::ReadNumber(raw).value_or(0.0) != 0.0;
    }
}

sysutils::TDateTime TField::AsDateTime() const {
    std::string_view raw = RawValue();
    switch (dbfType_) {
        case 'D': {
            auto d = codec::ReadDate(raw);
            // A blank or unreadable date gives 0.
            return d ? sysutils::EncodeDate(d->year, d->month, d->day) : 0.0;
        }
        case 'C':
            return codec::IsBlank(raw) ? 0.0 : sysutils::StrToDate(sysutils::Trim(AsString()));
        case 'L':
            CannotConvert(*this, "jako datum");
        default:
            return codec::ReadNumber(raw).value_or(0.0);
    }
}

void TField::SetAsString(std::string_view value) {
    if (dbfType_ == 'C') {
        WriteRaw(value);
        return;
    }
    // Outside C, surrounding blanks are trimmed, and a text that is only blanks clears the field
    // rather than failing.
    const std::string_view t = Trimmed(value);
    if (t.empty()) {
        Clear();
        return;
    }
    switch (dbfType_) {
        case 'D':
            SetAsDateTime(sysutils::StrToDate(t));
            break;
        case 'L': {
            // The words are compared ignoring case; anything else throws, quoting the untrimmed
            // value.
            if (sysutils::SameText(t, "T") || sysutils::SameText(t, "TRUE") ||
                sysutils::SameText(t, "Y") || sysutils::SameText(t, "YES"))
                SetAsBoolean(true);
            else if (sysutils::SameText(t, "F") || sysutils::SameText(t, "FALSE") ||
                     sysutils::SameText(t, "N") || sysutils::SameText(t, "NO"))
                SetAsBoolean(false);
            else
                throw sysutils::EConvertError("'" + std::string(value) +
                                              "' není platná logická hodnota.");
            break;
        }
        default:
            // Integer types parse strictly with ParseInteger; other numbers use StrToFloat with
            // the process-wide format settings.
            if (IsWholeNumber())
                SetAsLargeInt(ParseInteger(t));
            else
                SetAsFloat(sysutils::StrToFloat(t));
    }
}

void TField::SetAsLargeInt(int64_t value) {
    switch (dbfType_) {
        case 'C':
            WriteRaw(std::to_string(value));
            break;
        case 'L':
            SetAsBoolean(value != 0);
            break;
        case 'D':
            CannotConvert(*this, "jako celé číslo");
        default: {
            // size_ is checked against the buffer's length before formatting, so the text never
            // runs past it; fields without decimals use the integer format, while the others
            // format the value as a double with precision_ decimals.
            char text[kMaxNumberWidth];
            const bool fits =
                size_ <= kMaxNumberWidth &&
                (precision_ == 0 ? codec::FormatIntegerTo(value, size_, text)
                                 : codec::FormatNumberTo(static_cast<double>(value), size_,
                                                         precision_, text));
            if (!fits)
                throw EDbfError("Hodnota " + std::to_string(value) + " se nevejde do pole \"" +
                                name_ + "\" (šířka " + std::to_string(size_) + ").");
            // Exactly size_ bytes are written, so WriteRaw adds no padding.
            WriteRaw(std::string_view(text, static_cast<size_t>(size_)));
        }
    }
}

void TField::SetAsFloat(double value) {
    switch (dbfType_) {
        case 'C':
            WriteRaw(sysutils::FloatToStr(value));
            break;
        case 'L':
            SetAsBoolean(value != 0);
            break;
        case 'D':
            SetAsDateTime(value);
            break;
        default: {
            char text[kMaxNumberWidth];
            // A width over the buffer or a value the format cannot fit raises EDbfError, and the
            // field is left unchanged.
            if (size_ > kMaxNumberWidth || !codec::FormatNumberTo(value, size_, precision_, text))
                throw EDbfError("Hodnota " + sysutils::FloatToStr(value) +
                                " se nevejde do pole \"" + name_ + "\" (šířka " +
                                std::to_string(size_) + ", desetinných míst " +
                                std::to_string(precision_) + ").");
            WriteRaw(std::string_view(text, static_cast<size_t>(size_)));
        }
    }
}

void TField::SetAsBoolean(bool value) {
    switch (dbfType_) {
        case 'L':
        case 'C':
            // L and C fields both store the single letter T or F.
            WriteRaw(value ? "T" : "F");
            break;
        case 'D':
            CannotConvert(*this, "jako logickou hodnotu");
        default:
            // A number field stores 1 or 0, which still throws if its width cannot hold that
            // number.
            SetAsLargeInt(value ? 1 : 0);
    }
}

void TField::SetAsDateTime(sysutils::TDateTime value) {
    switch (dbfType_) {
        case 'D': {
            codec::YMD d;
            sysutils::DecodeDate(value, d.year, d.month, d.day);
            // Years outside 1 to 9999 are rejected before anything is written.
            if (d.year < 1 || d.year > 9999)
                throw EDbfError("Datum pro pole \"" + name_ + "\" je mimo rozsah.");
            WriteRaw(codec::FormatDate(d));
            break;
        }
        case 'C':
            WriteRaw(sysutils::DateTimeToStr(value));
            break;
        case 'L':
            CannotConvert(*this, "jako datum");
        default:
            // Number fields store the TDateTime as its numeric value.
            SetAsFloat(value);
    }
}

// Every check comes before anything is written, so false leaves the field untouched.
bool TField::SetAsStoredNumberText(std::string_view text) {
    if ((dbfType_ != 'N' && dbfType_ != 'F') || size_ > kMaxNumberWidth ||
        !codec::IsStoredDecimalForm(text, size_, precision_))
        return false;
    char aligned[kMaxNumberWidth];
    // The text is right-aligned with blanks: for width 6, "12.50" is stored with one blank in
    // front.
    const size_t pad = static_cast<size_t>(size_) - text.size();
    std::fill_n(aligned, pad, ' ');
    std::copy(text.begin(), text.end(), aligned + pad);
    WriteRaw(std::string_view(aligned, static_cast<size_t>(size_)));
    return true;
}

void TField::Clear() {
    // WriteRaw pads the empty text to the full width, so the field becomes all blanks.
    WriteRaw(std::string());
}

}  // namespace dbf
