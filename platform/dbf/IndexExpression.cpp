/*
 * Compiles a dBase key expression into a tree of nodes by recursive descent, checking operand
 * types and text key length while parsing. The finished root goes into CompiledKey, which builds
 * each record's key. A text key is assembled by AppendText, each node appending its piece to one
 * string. A number or date key goes through Eval and NumberSortKey into 8 bytes whose byte order
 * matches numeric order. The parser also collects every field slot it meets, and these become the
 * key's Inputs.
 */
#include "platform/dbf/IndexExpression.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/dbf/DbfErrors.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/sysutils/SysUtils.h"

namespace dbf {

// Named apart from the filter parser, whose helpers have the same names.
namespace index_key {
namespace {

// kMaxKeyLength caps text keys and Str lengths. kMaxDepth bounds parentheses and function nesting,
// so very deep input fails with an error instead of deep recursion.
constexpr int kMaxKeyLength = 100;
constexpr int kMaxDepth = 100;

// Type 'C' uses text; 'N' and 'D' use number, which for a date holds its Julian day.
struct Value {
    char type = 'C';
    std::string text;
    double number = 0;
};

class Node {
  public:
    virtual ~Node() = default;
    virtual void Eval(const char* record, Value& out) const = 0;
    // A text node's value added to the end of out.
    virtual void AppendText(const char* record, std::string& out) const {
        Value value;
        Eval(record, value);
        out += value.text;
    }
    // The parser sets type and length. For 'C', length is the width the node's text always has,
    // and it adds up into the key length.
    char type = 'C';
    int length = 0;  // text length for 'C'
};

class FieldNode : public Node {
  public:
    FieldSlot slot;
    void Eval(const char* r, Value& out) const override {
        std::string_view bytes = slot.Bytes(r);
        out.type = type;
        if (type == 'C') {
            out.text.assign(bytes);
        } else if (type == 'N') {
            // A blank or unreadable number is taken as 0.
            out.number = codec::ReadNumber(bytes).value_or(0.0);
        } else {
            auto d = codec::ReadDate(bytes);
            // A blank or unreadable date is taken as day 0.
            out.number = d ? codec::JulianDay(*d) : 0.0;
        }
    }
    // Text bytes are copied straight from the record, trailing blanks included, so the piece is
    // exactly the field width.
    void AppendText(const char* r, std::string& out) const override {
        if (type == 'C')
            out.append(slot.Bytes(r));
        else
            Node::AppendText(r, out);
    }
};

class LiteralNode : public Node {
  public:
    Value value;
    void Eval(const char*, Value& out) const override { out = value; }
    void AppendText(const char*, std::string& out) const override { out += value.text; }
};

class PlusNode : public Node {
  public:
    std::unique_ptr<Node> a, b;
    // out takes the left value and the right one is joined or added to it; the parser has already
    // made both sides the same type.
    void Eval(const char* r, Value& out) const override {
        Value right;
        a->Eval(r, out);
        b->Eval(r, right);
        if (type == 'C')
            out.text += right.text;
        else
            out.number += right.number;
        out.type = type;
    }
    // Only reached for text sums, since CompiledKey uses Eval for number keys.
    void AppendText(const char* r, std::string& out) const override {
        a->AppendText(r, out);
        b->AppendText(r, out);
    }
};

class StrNode : public Node {
  public:
    std::unique_ptr<Node> arg;
    // Set by ParseFunction through dynamic_cast; a parenthesised field also counts, because
    // parentheses build no node.
    const FieldNode* field = nullptr;  // arg, when it is a number field
    int decimals = 0;
    void Eval(const char* r, Value& out) const override {
        arg->Eval(r, out);
        auto text = codec::FormatNumber(out.number, length, decimals);
        out.type = 'C';
        // A number that does not fit in length is written as length asterisks.
        out.text = text ? *text : std::string(length, '*');
    }
    void AppendText(const char* r, std::string& out) const override {
        // A field that holds the number as Str writes it is taken as it stands.
        if (field != nullptr) {
            std::string_view text = field->slot.Bytes(r);
            const size_t first = text.find_first_not_of(' ');
            // A field of only blanks becomes empty.
            text = first == std::string_view::npos
                       ? std::string_view()
                       : text.substr(first, text.find_last_not_of(' ') - first + 1);
            // The stored text is right-aligned with blanks. For example, with Str(x, 8, 2) a field
            // holding " 12.50" trims to "12.50", which gives three blanks and then "12.50".
            if (codec::IsStoredDecimalForm(text, length, decimals)) {
                out.append(static_cast<size_t>(length) - text.size(), ' ');
                out.append(text);
                return;
            }
        }
        Value number;
        arg->Eval(r, number);
        const size_t at = out.size();
        // The slot is filled with asterisks first, and refilled when formatting fails, so a number
        // too wide for the slot ends up as all asterisks.
        out.resize(at + static_cast<size_t>(length), '*');
        if (!codec::FormatNumberTo(number.number, length, decimals, out.data() + at))
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), '*');
    }
};

class UpperNode : public Node {
  public:
    std::unique_ptr<Node> arg;
    void Eval(const char* r, Value& out) const override {
        arg->Eval(r, out);
        sysutils::UpperCaseInPlace(out.text);
    }
    void AppendText(const char* r, std::string& out) const override {
        const size_t at = out.size();
        arg->AppendText(r, out);
        // Only the bytes this node appended are upper-cased, not the key built before it.
        sysutils::UpperCaseInPlace(std::span<char>(out).subspan(at));
    }
};

class Parser {
  public:
    Parser(std::string_view text, const FieldLookup& lookup) : s_(text), lookup_(lookup) {}
    const std::vector<FieldSlot>& Fields() const { return fields_; }

    std::unique_ptr<Node> Parse() {
        auto node = ParseSum(0);
        SkipBlanks();
        // The whole text must be used; anything left after the sum fails at its position.
        if (i_ < s_.size()) Fail("nečekané \"" + std::string(1, s_[i_]) + "\"");
        return node;
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        // The position is reported from 1.
        throw EIndexError("Neplatný výraz indexu \"" + std::string(s_) + "\": " + what +
                          " na pozici " + std::to_string(i_ + 1) + ".");
    }
    void SkipBlanks() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool Accept(char c) {
        SkipBlanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Accept(c)) Fail(std::string("čeká se \"") + c + "\"");
    }

    // "+" is left-associative: a+b+c becomes Plus(Plus(a,b),c).
    std::unique_ptr<Node> ParseSum(int depth) {
        if (depth > kMaxDepth) Fail("příliš hluboké vnoření");
        auto left = ParsePrimary(depth);
        while (Accept('+')) {
            auto right = ParsePrimary(depth);
            // Both sides must have the same type, and dates cannot be added.
            if (left->type != right->type || left->type == 'D')
                Fail("\"+\" spojuje dva texty nebo dvě čísla");
            auto node = std::make_unique<PlusNode>();
            node->type = left->type;
            // For text this is the key width so far. For example, fields of width 60 and 50 make
            // 110, which exceeds 100 and fails.
            node->length = left->length + right->length;
            if (node->type == 'C' && node->length > kMaxKeyLength)
                Fail("klíč je delší než 100 bajtů");
            node->a = std::move(left);
            node->b = std::move(right);
            left = std::move(node);
        }
        return left;
    }

    int ParseIntegerArgument() {
        SkipBlanks();
        size_t start = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        // At most three digits, so stoi cannot overflow; the caller checks the range.
        if (start == i_ || i_ - start > 3) Fail("čeká se malé celé číslo");
        return std::stoi(std::string(s_.substr(start, i_ - start)));
    }

    std::unique_ptr<Node> ParsePrimary(int depth) {
        SkipBlanks();
        if (i_ >= s_.size()) Fail("nečekaný konec výrazu");
        char c = s_[i_];
        if (c == '(') {
            ++i_;
            auto node = ParseSum(depth + 1);
            Expect(')');
            return node;
        }
        if (c == '\'' || c == '"') {
            // A literal ends at the next quote of its own kind, so it can hold the other quote
            // character but never its own.
            size_t end = s_.find(c, i_ + 1);
            if (end == std::string_view::npos) Fail("neukončený text");
            auto node = std::make_unique<LiteralNode>();
            node->type = node->value.type = 'C';
            node->value.text = std::string(s_.substr(i_ + 1, end - i_ - 1));
            node->length = static_cast<int>(node->value.text.size());
            i_ = end + 1;
            return node;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t start = i_;
            // Digits and dots are taken greedily; ParseDecimal then accepts or rejects the run. A
            // number literal keeps length 0.
            while (i_ < s_.size() &&
                   (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
                ++i_;
            auto value = codec::ParseDecimal(s_.substr(start, i_ - start));
            if (!value) Fail("neplatné číslo");
            auto node = std::make_unique<LiteralNode>();
            node->type = node->value.type = 'N';
            node->value.number = *value;
            return node;
        }
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_')
            Fail(std::string("nečekané \"") + c + "\"");
        size_t start = i_;
        while (i_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
            ++i_;
        std::string name(s_.substr(start, i_ - start));
        SkipBlanks();
        // A name followed by "(" is a function call, and blanks may stand between them.
        if (i_ < s_.size() && s_[i_] == '(') {
            ++i_;
            return ParseFunction(name, depth);
        }
        auto slot = lookup_(name);
        if (!slot) Fail("neznámé pole \"" + name + "\"");
        // Each mention is recorded, so a field named twice appears twice in Inputs.
        fields_.push_back(*slot);
        auto node = std::make_unique<FieldNode>();
        node->slot = *slot;
        // 'N' and 'F' fields become number nodes and 'D' fields date nodes. Any other type, such
        // as logical, cannot be part of a key.
        switch (slot->type) {
            case 'C':
                node->type = 'C';
                node->length = slot->width;
                break;
            case 'N':
            case 'F':
                node->type = 'N';
                break;
            case 'D':
                node->type = 'D';
                break;
            default:
                Fail("pole \"" + name + "\" nemůže být součástí klíče");
        }
        return node;
    }

    std::unique_ptr<Node> ParseFunction(const std::string& name, int depth) {
        // The argument is parsed before the function name is checked, so an unknown function is
        // reported after its argument.
        auto arg = ParseSum(depth + 1);
        if (sysutils::SameText(name, "Upper")) {
            if (arg->type != 'C') Fail("Upper potřebuje text");
            Expect(')');
            auto node = std::make_unique<UpperNode>();
            node->type = 'C';
            node->length = arg->length;
            node->arg = std::move(arg);
            return node;
        }
        if (sysutils::SameText(name, "Str")) {
            if (arg->type != 'N') Fail("Str potřebuje číslo");
            auto node = std::make_unique<StrNode>();
            node->type = 'C';
            // Without arguments Str is 10 wide with no decimals. Str(x, 8, 2) gives width 8 with 2
            // decimals, and decimals must stay below the width.
            node->length = 10;
            if (Accept(',')) {
                node->length = ParseIntegerArgument();
                if (Accept(',')) node->decimals = ParseIntegerArgument();
            }
            if (node->length < 1 || node->length > kMaxKeyLength) Fail("délka je mimo rozsah");
            if (node->decimals >= node->length) Fail("příliš mnoho desetinných míst");
            Expect(')');
            node->field = dynamic_cast<const FieldNode*>(arg.get());
            node->arg = std::move(arg);
            return node;
        }
        // Fail never returns, so no return statement follows.
        Fail("neznámá funkce \"" + name + "\"");
    }

    // s_ views the caller's text and lookup_ refers to the caller's lookup. The parser lives only
    // inside CompileKeyExpression, which keeps both alive.
    std::string_view s_;
    const FieldLookup& lookup_;
    size_t i_ = 0;
    std::vector<FieldSlot> fields_;
};

class CompiledKey : public KeyExpression {
  public:
    CompiledKey(std::unique_ptr<Node> root, bool caseInsensitive, std::vector<FieldSlot> inputs)
        : root_(std::move(root)), upper_(caseInsensitive) {
        keyType_ = root_->type;
        // Number and date keys are always the 8 bytes of NumberSortKey.
        keyLength_ = keyType_ == 'C' ? root_->length : 8;
        inputs_ = std::move(inputs);
    }
    std::string Evaluate(const char* record) const override {
        if (keyType_ != 'C') {
            Value v;
            root_->Eval(record, v);
            return NumberSortKey(v.number);
        }
        std::string key;
        key.reserve(static_cast<size_t>(keyLength_));
        root_->AppendText(record, key);
        // Keeps the key at exactly keyLength_ bytes, padding with blanks.
        key.resize(static_cast<size_t>(keyLength_), ' ');
        // A case-insensitive tag upper-cases the whole finished key, literals included.
        if (upper_) sysutils::UpperCaseInPlace(key);
        return key;
    }

  private:
    std::unique_ptr<Node> root_;
    bool upper_;
};

}  // namespace
}  // namespace index_key

std::unique_ptr<KeyExpression> CompileKeyExpression(std::string_view text,
                                                    const FieldLookup& lookup,
                                                    bool caseInsensitive) {
    index_key::Parser parser(text, lookup);
    auto root = parser.Parse();
    // A text key of width 0, such as a lone '' literal, is rejected. Number keys also have length
    // 0, but they are 8 bytes wide.
    if (root->type == 'C' && root->length == 0)
        throw EIndexError("Neplatný výraz indexu \"" + std::string(text) + "\": prázdný klíč.");
    return std::make_unique<index_key::CompiledKey>(std::move(root), caseInsensitive,
                                                    parser.Fields());
}

std::string NumberSortKey(double value) {
    // -0 compares equal to 0, and the assignment turns it into +0, so both give one key.
    if (value == 0) value = 0;  // -0 sorts as 0
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative values have all bits inverted and others get the sign bit set, and the bytes are
    // written high byte first. For example, 1.0 (0x3FF0...) becomes 0xBFF0..., -1.0 (0xBFF0...)
    // becomes 0x400F..., and 0 becomes 0x8000..., so byte order follows numeric order.
    bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
    std::string key(8, '\0');
    for (int i = 7; i >= 0; --i) {
        key[i] = static_cast<char>(bits & 0xff);
        bits >>= 8;
    }
    return key;
}

double SortKeyNumber(std::string_view key) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 8 && i < key.size(); ++i)
        bits = (bits << 8) | static_cast<unsigned char>(key[i]);
    // Undoes NumberSortKey. A set top bit marks a value that was not negative, so that bit is
    // cleared; otherwise every bit is inverted back.
    bits = (bits & 0x8000000000000000ull) ? bits & ~0x8000000000000000ull : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace dbf
