/*
 * Compiles a filter text into a tree of CompiledFilter nodes that test a raw record buffer.
 * Tokenize splits the text into tokens and always ends with an End token. Parser then descends
 * recursively: "or" over "and" over factors, where a factor is "not", a parenthesised group or a
 * comparison. Field names are resolved once through the lookup. Each comparison gets a text,
 * number or logical mode from its field's type, and constants are converted at compile time.
 * Comparisons of two constants are folded to a fixed result. Errors throw EFilterError with a
 * Czech message and a 1-based position.
 */
#include "platform/dbf/FilterExpression.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/dbf/DbfErrors.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/sysutils/SysUtils.h"

namespace dbf {

namespace {

// Caps the nesting of parentheses and "not" so the recursive parser cannot exhaust the stack.
constexpr int kMaxDepth = 100;

enum class Tok { End, LParen, RParen, Op, Ident, Number, Text };
enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier, number text or the literal's content
    CmpOp op = CmpOp::Eq;
    // Used in error messages to point at the offending token.
    size_t pos = 0;  // 1-based position in the filter text
};

[[noreturn]] void Fail(std::string_view filter, size_t pos, const std::string& what) {
    throw EFilterError("Neplatný filtr \"" + std::string(filter) + "\": " + what + " na pozici " +
                       std::to_string(pos) + ".");
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (true) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        Token t;
        t.pos = i + 1;
        if (i >= s.size()) {
            // The End token is always last, which lets Peek and Take rely on at least one token
            // existing.
            out.push_back(t);
            return out;
        }
        char c = s[i];
        if (c == '(' || c == ')') {
            t.kind = c == '(' ? Tok::LParen : Tok::RParen;
            ++i;
        } else if (c == '=' || c == '<' || c == '>') {
            t.kind = Tok::Op;
            char n = i + 1 < s.size() ? s[i + 1] : '\0';
            if (c == '=') {
                t.op = CmpOp::Eq;
                i += 1;
            } else if (c == '<' && n == '>') {
                t.op = CmpOp::Ne;
                i += 2;
            } else if (n == '=') {
                t.op = c == '<' ? CmpOp::Le : CmpOp::Ge;
                i += 2;
            } else {
                t.op = c == '<' ? CmpOp::Lt : CmpOp::Gt;
                i += 1;
            }
        } else if (c == '"' || c == '\'') {
            t.kind = Tok::Text;
            ++i;
            while (true) {
                if (i >= s.size()) Fail(s, t.pos, "neukončený text");
                if (s[i] == c) {
                    // A doubled quote inside a literal stands for one quote character: 'it''s'
                    // reads as it's.
                    if (i + 1 < s.size() && s[i + 1] == c) {
                        t.text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += s[i++];
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
                   c == '+') {
            // A sign starts a number token, so a lone "-" or "+" reaches ParseDecimal and fails
            // there.
            t.kind = Tok::Number;
            size_t start = i;
            if (c == '-' || c == '+') ++i;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'))
                ++i;
            // The exponent is taken only when digits follow it. In "1e" the 'e' is left over and
            // rejected just below.
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                size_t j = i + 1;
                if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
                if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
                    i = j;
                    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
                }
            }
            t.text = std::string(s.substr(start, i - start));
            // ParseDecimal rejects malformed runs such as "1.2.3". Later code relies on this check
            // having passed.
            if (!codec::ParseDecimal(t.text)) Fail(s, t.pos, "neplatné číslo \"" + t.text + "\"");
            // Letters right after a number, as in "12abc", are an error rather than a number
            // followed by a name.
            if (i < s.size() && (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_'))
                Fail(s, i + 1, "neplatné číslo");
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = Tok::Ident;
            size_t start = i;
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
                ++i;
            t.text = std::string(s.substr(start, i - start));
        } else {
            Fail(s, t.pos, std::string("nečekaný znak '") + c + "'");
        }
        out.push_back(std::move(t));
    }
}

// ---- Evaluation tree ----

class Node : public CompiledFilter {};

class AndNode : public Node {
  public:
    std::vector<std::unique_ptr<Node>> items;
    // Stops at the first item that does not match.
    bool Matches(const char* r) const override {
        for (auto& n : items)
            if (!n->Matches(r)) return false;
        return true;
    }
};

class OrNode : public Node {
  public:
    std::vector<std::unique_ptr<Node>> items;
    // Stops at the first item that matches.
    bool Matches(const char* r) const override {
        for (auto& n : items)
            if (n->Matches(r)) return true;
        return false;
    }
};

class NotNode : public Node {
  public:
    std::unique_ptr<Node> item;
    bool Matches(const char* r) const override { return !item->Matches(r); }
};

// Turns the -1, 0 or 1 from Compare3 into the result for the operator.
bool Apply(CmpOp op, int cmp) {
    switch (op) {
        case CmpOp::Eq:
            return cmp == 0;
        case CmpOp::Ne:
            return cmp != 0;
        case CmpOp::Lt:
            return cmp < 0;
        case CmpOp::Gt:
            return cmp > 0;
        case CmpOp::Le:
            return cmp <= 0;
        case CmpOp::Ge:
            return cmp >= 0;
    }
    return false;
}

template <typename T>
int Compare3(const T& a, const T& b) {
    // Needs only operator< on T.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// One side of a comparison: a field of the record or a constant.
struct Side {
    bool isField = false;
    FieldSlot slot;
    // Date constants are compared as text. Fixed-width YYYYMMDD digits sort in date order.
    std::string text;  // constant text (trailing blanks removed) or date "YYYYMMDD"
    double number = 0;
};

enum class Mode { Text, Number, Logical };

class CompareNode : public Node {
  public:
    CmpOp op = CmpOp::Eq;
    Mode mode = Mode::Text;
    Side left, right;

    bool Matches(const char* r) const override {
        switch (mode) {
            case Mode::Text:
                return Apply(op, Compare3(TextOf(left, r), TextOf(right, r)));
            case Mode::Number:
                return Apply(op, Compare3(NumberOf(left, r), NumberOf(right, r)));
            case Mode::Logical:
                return Apply(op, Compare3(LogicalOf(left, r), LogicalOf(right, r)));
        }
        return false;
    }

  private:
    static std::string_view TextOf(const Side& s, const char* r) {
        // Trailing blanks of the field are dropped, so a field holding "ab  " equals the constant
        // "ab".
        return s.isField ? codec::TrimTrailingBlanks(s.slot.Bytes(r)) : std::string_view(s.text);
    }
    static double NumberOf(const Side& s, const char* r) {
        // A blank or unreadable number field compares as 0.
        return s.isField ? codec::ReadNumber(s.slot.Bytes(r)).value_or(0.0) : s.number;
    }
    static int LogicalOf(const Side& s, const char* r) {
        // A null logical field compares as false. Constants hold 1 or 0 in number.
        return s.isField ? (codec::ReadLogical(s.slot.Bytes(r)).value_or(false) ? 1 : 0)
                         : static_cast<int>(s.number);
    }
};

// Used when the operands swap places: "5 < x" becomes "x > 5".
CmpOp Mirror(CmpOp op) {
    switch (op) {
        case CmpOp::Lt:
            return CmpOp::Gt;
        case CmpOp::Gt:
            return CmpOp::Lt;
        case CmpOp::Le:
            return CmpOp::Ge;
        case CmpOp::Ge:
            return CmpOp::Le;
        default:
            return op;
    }
}

class ConstNode : public Node {
  public:
    bool value = false;
    bool Matches(const char*) const override { return value; }
};

// ---- Parser ----

class Parser {
  public:
    // Tokenizing happens in the constructor, so a lexical error throws before any parsing.
    Parser(std::string_view text, const FieldLookup& lookup)
        : text_(text), lookup_(lookup), tokens_(Tokenize(text)) {}

    std::unique_ptr<Node> Parse() {
        auto node = ParseOr(0);
        // Tokens left over after a full expression, such as a stray ")", are an error.
        if (Peek().kind != Tok::End)
            Fail(text_, Peek().pos, "nečekané \"" + Describe(Peek()) + "\"");
        return node;
    }

  private:
    const Token& Peek() const { return tokens_[pos_]; }
    // Take never moves past the End token, so repeated calls at the end keep returning it.
    Token Take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool IsKeyword(const Token& t, const char* word) const {
        // Keywords match in any case: "AND", "and" and "And" are the same.
        return t.kind == Tok::Ident && sysutils::SameText(t.text, word);
    }
    static std::string Describe(const Token& t) {
        switch (t.kind) {
            case Tok::End:
                return "konec textu";
            case Tok::LParen:
                return "(";
            case Tok::RParen:
                return ")";
            case Tok::Op:
                return "operátor";
            case Tok::Text:
                return "\"" + t.text + "\"";
            default:
                return t.text;
        }
    }

    void CheckDepth(int depth) const {
        if (depth > kMaxDepth) Fail(text_, Peek().pos, "příliš hluboké vnoření");
    }

    // "or" binds loosest: "a=1 or b=2 and c=3" parses as a=1 or (b=2 and c=3). A single item is
    // returned without an OrNode.
    std::unique_ptr<Node> ParseOr(int depth) {
        CheckDepth(depth);
        auto first = ParseAnd(depth);
        if (!IsKeyword(Peek(), "or")) return first;
        auto node = std::make_unique<OrNode>();
        node->items.push_back(std::move(first));
        while (IsKeyword(Peek(), "or")) {
            Take();
            node->items.push_back(ParseAnd(depth));
        }
        return node;
    }

    std::unique_ptr<Node> ParseAnd(int depth) {
        // The depth check for this level happens inside ParseFactor.
        auto first = ParseFactor(depth);
        if (!IsKeyword(Peek(), "and")) return first;
        auto node = std::make_unique<AndNode>();
        node->items.push_back(std::move(first));
        while (IsKeyword(Peek(), "and")) {
            Take();
            node->items.push_back(ParseFactor(depth));
        }
        return node;
    }

    std::unique_ptr<Node> ParseFactor(int depth) {
        CheckDepth(depth);
        if (IsKeyword(Peek(), "not")) {
            Take();
            auto node = std::make_unique<NotNode>();
            // Each "not" adds a level, so a long "not not ..." chain also reaches kMaxDepth.
            node->item = ParseFactor(depth + 1);
            return node;
        }
        if (Peek().kind == Tok::LParen) {
            Take();
            auto node = ParseOr(depth + 1);
            if (Peek().kind != Tok::RParen)
                Fail(text_, Peek().pos, "místo \"" + Describe(Peek()) + "\" se čeká \")\"");
            Take();
            return node;
        }
        return ParseComparison();
    }

    struct RawSide {
        Token token;
        std::optional<FieldSlot> field;
    };

    RawSide ParseOperand() {
        Token t = Take();
        RawSide side{t, std::nullopt};
        if (t.kind == Tok::Ident) {
            // The keywords cannot be used as field names.
            if (IsKeyword(t, "and") || IsKeyword(t, "or") || IsKeyword(t, "not"))
                Fail(text_, t.pos, "místo \"" + t.text + "\" se čeká pole nebo hodnota");
            side.field = lookup_(t.text);
            if (!side.field) Fail(text_, t.pos, "neznámé pole \"" + t.text + "\"");
        } else if (t.kind != Tok::Number && t.kind != Tok::Text) {
            Fail(text_, t.pos, "místo \"" + Describe(t) + "\" se čeká pole nebo hodnota");
        }
        return side;
    }

    std::unique_ptr<Node> ParseComparison() {
        RawSide left = ParseOperand();
        Token op = Take();
        if (op.kind != Tok::Op)
            Fail(text_, op.pos, "místo \"" + Describe(op) + "\" se čeká operátor porovnání");
        RawSide right = ParseOperand();
        CmpOp cmp = op.op;
        // A constant on the left is moved to the right so the code below always has a field on the
        // left.
        if (!left.field && right.field) {
            std::swap(left, right);
            cmp = Mirror(cmp);
        }
        auto node = std::make_unique<CompareNode>();
        node->op = cmp;
        // Neither side is a field, so the result is known now.
        if (!left.field) return ConstantComparison(left.token, right.token, cmp);

        const FieldSlot& f = *left.field;
        node->left.isField = true;
        node->left.slot = f;
        if (right.field) {
            const FieldSlot& g = *right.field;
            node->right.isField = true;
            node->right.slot = g;
            // Fields that IsNumeric reports compare as numbers with each other. Any other pair
            // must have the same type letter.
            char a = f.IsNumeric() ? 'N' : f.type, b = g.IsNumeric() ? 'N' : g.type;
            if (a != b)
                Fail(text_, op.pos, "pole \"" + f.name + "\" a \"" + g.name + "\" nelze porovnat");
            node->mode = a == 'N' ? Mode::Number : a == 'L' ? Mode::Logical : Mode::Text;
            return node;
        }
        const Token& v = right.token;
        Side& c = node->right;
        switch (f.type) {
            case 'C':
                if (v.kind != Tok::Text)
                    Fail(text_, v.pos,
                         "pole \"" + f.name + "\" obsahuje text, hodnota se píše v uvozovkách");
                node->mode = Mode::Text;
                // The constant is trimmed the same way TextOf trims the field.
                c.text = std::string(codec::TrimTrailingBlanks(v.text));
                break;
            case 'N':
            case 'F': {
                auto n = NumberValue(v);
                if (!n)
                    Fail(text_, v.pos, "\"" + v.text + "\" není číslo pro pole \"" + f.name + "\"");
                node->mode = Mode::Number;
                c.number = *n;
                break;
            }
            case 'D': {
                auto d = DateValue(v);
                if (!d)
                    Fail(text_, v.pos, "\"" + v.text + "\" není datum pro pole \"" + f.name + "\"");
                // Date fields compare as text against the YYYYMMDD form, or against "" for an
                // empty constant.
                node->mode = Mode::Text;
                c.text = *d;
                break;
            }
            case 'L': {
                // A logical constant must be quoted text; a bare number is refused.
                auto b = v.kind == Tok::Text ? LogicalValue(v.text) : std::nullopt;
                if (!b)
                    Fail(text_, v.pos,
                         "\"" + v.text + "\" není logická hodnota pro pole \"" + f.name + "\"");
                node->mode = Mode::Logical;
                c.number = *b ? 1 : 0;
                break;
            }
            default:
                // Field types without a case here cannot be compared with a constant.
                Fail(text_, left.token.pos, "pole \"" + f.name + "\" nelze porovnat");
        }
        return node;
    }

    std::unique_ptr<Node> ConstantComparison(const Token& a, const Token& b, CmpOp op) {
        auto node = std::make_unique<ConstNode>();
        if (a.kind == Tok::Number && b.kind == Tok::Number) {
            // Both tokens already passed ParseDecimal in Tokenize, so the dereferences have
            // values. "1 < 2" compiles to a node that always matches.
            node->value =
                Apply(op, Compare3(*codec::ParseDecimal(a.text), *codec::ParseDecimal(b.text)));
        } else if (a.kind == Tok::Text && b.kind == Tok::Text) {
            node->value = Apply(
                op, Compare3(codec::TrimTrailingBlanks(a.text), codec::TrimTrailingBlanks(b.text)));
        } else {
            Fail(text_, b.pos, "číslo a text nelze porovnat");
        }
        return node;
    }

    // A quoted number is tried with "." first, then with the locale separator: with ',' as
    // separator, '1,5' gives 1.5.
    static std::optional<double> NumberValue(const Token& v) {
        if (v.kind == Tok::Number) return codec::ParseDecimal(v.text);
        std::string t = sysutils::Trim(v.text);
        if (auto n = codec::ParseDecimal(t)) return n;
        return codec::ParseDecimal(t, sysutils::DecimalSeparator);
    }

    static std::optional<std::string> DateValue(const Token& v) {
        if (v.kind != Tok::Text) return std::nullopt;
        std::string t = sysutils::Trim(v.text);
        // An empty quoted date gives "", which matches blank date fields once their blanks are
        // trimmed.
        if (t.empty()) return std::string();
        // YYYYMMDD text is kept as is. Any other text is read as a locale date and re-encoded as
        // YYYYMMDD.
        if (codec::ReadDate(t)) return t;
        sysutils::TDateTime dt;
        if (!sysutils::TryStrToDate(t, dt)) return std::nullopt;
        codec::YMD d;
        sysutils::DecodeDate(dt, d.year, d.month, d.day);
        return codec::FormatDate(d);
    }

    static std::optional<bool> LogicalValue(const std::string& text) {
        std::string t = sysutils::UpperCase(sysutils::Trim(text));
        if (t == "T" || t == "Y" || t == "TRUE" || t == "YES") return true;
        if (t == "F" || t == "N" || t == "FALSE" || t == "NO") return false;
        return std::nullopt;
    }

    std::string_view text_;
    // Held by reference, so the lookup must outlive the parser; CompileFilter keeps both within
    // one call.
    const FieldLookup& lookup_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<CompiledFilter> CompileFilter(std::string_view text, const FieldLookup& lookup) {
    Parser parser(text, lookup);
    // Any syntax or type error throws EFilterError; no partial filter is returned.
    return parser.Parse();
}

}  // namespace dbf
