/*
 * Builds the XML text of a delivery note, either from a shape and a seed or as one fixed,
 * hand-written set of corner cases. A seeded shift-and-xor generator makes every random choice,
 * and a Writer collects the text, indenting by nesting depth, so Open and Close must be called in
 * matching pairs. GenerateNote from a shape writes the addresses, then the header and documents,
 * then the packaging types, all from one generator, so the order of the draws fixes the bytes for
 * a seed. Values are written as elements with a t kind attribute, while VAT rows and the edge
 * note's exceptions use elements without attributes.
 */
#include "tools/notegen/NoteGenerator.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace notegen {
namespace {

// A small deterministic generator (the same numbers on every platform and library).
class Random {
  public:
    // The seed is mixed by one multiply and one add in wrapping 32-bit unsigned arithmetic, so
    // equal seeds give equal states and therefore equal sequences.
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    // One shift-and-xor step on the state. Each call advances it, so an added or removed draw
    // changes every later value.
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives a value from 0 to limit-1 by taking the next state modulo limit. The limit must be
    // positive, because zero would divide by zero. Below(2) gives 0 or 1.
    int Below(int limit) { return static_cast<int>(Next() % static_cast<uint32_t>(limit)); }
    // Inclusive at both ends: Between(11, 28) is 11 + Below(18), which is 11 to 28.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // Draws an index from 0 to N-1 with Below(N) and returns a reference into the caller's array.
    template <typename T, size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[static_cast<size_t>(Below(static_cast<int>(N)))];
    }

  private:
    uint32_t state_;
};

// Escapes the four characters that would break the markup or a quoted attribute. Apostrophes, line
// breaks and multi-byte UTF-8 letters pass through byte for byte, so X"Q becomes X&quot;Q.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes the note with two-blank indentation; a value element carries the attribute the
// server puts on every value.
class Writer {
  public:
    // The attributes are pasted raw and are not escaped, so callers pass finished text such as
    // t="T". Each Open raises the depth that indents the lines after it.
    void Open(std::string_view name, std::string_view attributes = {}) {
        Indent();
        out_ += "<";
        out_ += name;
        if (!attributes.empty()) {
            out_ += " ";
            out_ += attributes;
        }
        out_ += ">\n";
        ++depth_;
    }
    void Close(std::string_view name) {
        // The depth drops before the indent is written, so the closing tag lines up with its
        // opening tag.
        --depth_;
        Indent();
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }
    // <name t="kind">text</name>
    void Value(std::string_view name, std::string_view text, std::string_view kind = "C") {
        // Only the text is escaped. The name and kind are written as given.
        Indent();
        out_ += "<";
        out_ += name;
        out_ += " t=\"";
        out_ += kind;
        out_ += "\">";
        out_ += Escaped(text);
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }
    // Kind N, written as plain decimal digits, with a minus sign when the value is negative.
    void Number(std::string_view name, long long value) { Value(name, std::to_string(value), "N"); }
    // Kind F with exactly two decimals: 20.0 prints 20.00, and 0.009 would print 0.01.
    void Amount(std::string_view name, double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", value);
        Value(name, text, "F");
    }
    // Kind D as day/month/year with zero padding: 15, 3, 2014 gives 15/03/2014. The day and month
    // are not checked.
    void Date(std::string_view name, int day, int month, int year) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
        Value(name, text, "D");
    }
    // Kind L, using the upper-case words TRUE or FALSE.
    void Flag(std::string_view name, bool on) { Value(name, on ? "TRUE" : "FALSE", "L"); }
    // An element without attributes: not a value for the reader.
    void Plain(std::string_view name, std::string_view text) {
        // Used where an element must not count as a value: the VAT row cells and the edge note's
        // children without attributes.
        Indent();
        out_ += "<";
        out_ += name;
        out_ += ">";
        out_ += Escaped(text);
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }
    // Appended with no indentation and no escaping. It is used only for the XML declaration.
    void Raw(std::string_view text) { out_ += text; }
    // Moves the finished text out. The depth is not reset.
    std::string Take() { return std::move(out_); }

  private:
    // Two blanks per level, so depth 3 gives six blanks.
    void Indent() { out_.append(static_cast<size_t>(depth_) * 2, ' '); }
    std::string out_;
    int depth_ = 0;
};

// Word lists for names and addresses. Pick draws an index into them, so changing their order or
// length changes the generated names for a seed.
const std::array<std::string_view, 8> kSurnames = {"Novák",   "Svoboda", "Dvořák", "Černý",
                                                   "Procházka", "Kučera", "Veselý", "Horák"};
const std::array<std::string_view, 6> kTrades = {"Hospoda", "Potraviny", "Řeznictví",
                                                 "Kavárna", "Pekárna",   "Večerka"};
const std::array<std::string_view, 6> kTowns = {"Brno", "Olomouc", "Zlín",
                                                "Přerov", "Kroměříž", "Vyškov"};
const std::array<std::string_view, 6> kStreets = {"Náměstí Míru", "Husova", "Palackého",
                                                  "Žižkova", "Zahradní", "Nádražní"};
const std::array<std::string_view, 5> kPackagingNames = {"Přepravka", "Sud", "Paleta",
                                                         "Láhev", "Bedna"};
const std::array<double, 3> kVatRates = {21.0, 12.0, 0.0};

// Index 0 gives OB01 and index 39 gives OB40. The padding is two digits, so index 99 gives OB100.
std::string PackagingCode(int index) {
    char code[16];
    std::snprintf(code, sizeof code, "OB%02d", index + 1);
    return code;
}

// A date of 2026 whose text holds no "00" (such a date would be read as unset).
void DateOf2026(Writer& w, std::string_view name, Random& random) {
    // Days 11 to 28 exist in every month, and the month is 1 to 9. Each date takes two draws, the
    // day first.
    w.Date(name, random.Between(11, 28), random.Between(1, 9), 2026);
}

// Draws nothing, so the output depends only on the arguments. Index 3 gives OB04, Láhev 4, Cena
// 35.00, UrcenaCena TRUE because 3 % 3 is 0, and unit ks. Indexes divisible by 4 get an empty
// unit.
void WritePackagingType(Writer& w, int index, int company, int order) {
    w.Open("Obal");
    w.Value("Kod", PackagingCode(index));
    w.Number("Poradi", order);
    w.Value("Nazev",
            std::string(kPackagingNames[static_cast<size_t>(index) % kPackagingNames.size()]) +
                " " + std::to_string(index + 1));
    w.Amount("ProcDPH", 21);
    w.Number("IDDPH", 1);
    w.Value("PopisDPH", "Základní sazba");
    w.Amount("Cena", 20.0 + index * 5);
    w.Flag("UrcenaCena", index % 3 == 0);
    w.Value("MJ", index % 4 == 0 ? "" : "ks");
    w.Number("IDFirmy", company);
    w.Close("Obal");
}

// ICO and DIC come from the id: id 7 gives 10000007 and CZ10000007. Names and addresses are drawn
// in a fixed order, and that order fixes every later value for the seed.
void WriteAddress(Writer& w, int id, const NoteShape& shape, Random& random) {
    w.Open("Adresa");
    w.Number("ID", id);
    w.Number("Prijem", 1);
    w.Value("ICO", std::to_string(10000000 + id));
    w.Value("DIC", "CZ" + std::to_string(10000000 + id));
    const std::string name = std::string(random.Pick(kTrades)) + " " +
                             std::string(random.Pick(kSurnames)) + " " + std::to_string(id);
    w.Value("Jmeno", name);
    w.Value("Jmeno2", "s.r.o.");
    w.Value("Ulice",
            std::string(random.Pick(kStreets)) + " " + std::to_string(random.Between(1, 99)));
    w.Value("Mesto", std::string(random.Pick(kTowns)));
    w.Value("PSC", std::to_string(random.Between(60111, 79999)));
    w.Value("Telefon", "+420 5" + std::to_string(random.Between(10000000, 99999999)));
    // Reuses the drawn name, so the branch name matches the customer.
    w.Value("KJmeno", name + " - provozovna");
    w.Value("KUlice",
            std::string(random.Pick(kStreets)) + " " + std::to_string(random.Between(1, 99)));
    w.Value("KMesto", std::string(random.Pick(kTowns)));
    w.Value("KPSC", std::to_string(random.Between(60111, 79999)));
    w.Value("Uhrada", random.Below(2) == 0 ? "Hotově" : "Převodem");
    DateOf2026(w, "DatPoslPoh", random);
    // Needs packagingTypes above zero, because both Below and the modulo divide by it.
    if (shape.accountLinesPerAddress > 0) {
        w.Open("OBALOVEKONTO");
        const int first = random.Below(shape.packagingTypes);
        for (int line = 0; line < shape.accountLinesPerAddress; ++line) {
            // Steps by 7 from a random start: with 8 types and a start of 3, the lines get types
            // 3, 2 and 1. With 7 types, every line gets the same type.
            const int type = (first + line * 7) % shape.packagingTypes;
            w.Open("Radek");
            w.Value("Kod", PackagingCode(type));
            w.Value(
                "Nazev",
                std::string(kPackagingNames[static_cast<size_t>(type) % kPackagingNames.size()]) +
                    " " + std::to_string(type + 1));
            w.Amount("ProcDPH", 21);
            w.Number("IDDPH", 1);
            w.Value("PopisDPH", "Základní sazba");
            w.Amount("Cena", 20.0 + type * 5);
            // Always equals Cena for the same type.
            w.Amount("CenaKAR", 20.0 + type * 5);
            // A whole balance from 0 to 60, written with two decimals.
            w.Amount("Zustatek", random.Between(0, 60));
            w.Amount("Vraceno", 0);
            w.Value("MJ", type % 4 == 0 ? "" : "ks");
            w.Close("Radek");
        }
        w.Close("OBALOVEKONTO");
    }
    w.Close("Adresa");
}

void WriteDocument(Writer& w, int index, const NoteShape& shape, Random& random) {
    // Indexes 5, 22, 39 and so on are credit notes, with TypDokladu 2 and JeDobropis TRUE.
    const bool creditNote = index % 17 == 5;
    // Needs at least one address. The drawn id is always one of the ids written in the address
    // section.
    const int customer = random.Between(1, shape.addresses);
    // Whole cents from -0.50 to 0.49: Below gives 0 to 99, minus 50, divided by 100.
    const double rounding = (random.Below(100) - 50) / 100.0;
    w.Open("Doklad");
    DateOf2026(w, "DatZadano", random);
    // Index 0 gives 2026000001. VarSymb repeats the same number.
    w.Number("CisloDokl", 2026000000LL + index + 1);
    w.Number("Prijem", 1);
    w.Number("Sklad", 10 + index % 3);
    w.Number("TypDokladu", creditNote ? 2 : 1);
    w.Amount("ZaokrOld", rounding);
    w.Flag("JeDobropis", creditNote);
    w.Number("IDAdresy", customer);
    // Companies alternate 1 and 2 by index.
    w.Number("IDFirmy", 1 + index % 2);
    w.Value("OdberMisto", "Provozovna " + std::to_string(customer));
    w.Number("Splatnost", 14);
    w.Value("Mena", "Kč");
    w.Value("Uhrada", random.Below(3) == 0 ? "Převodem" : "Hotově");
    w.Value("RozvTrasa", "T" + std::to_string(1 + index % 4));
    w.Number("PoradiNaTr", index + 1);
    w.Value("ICO", std::to_string(10000000 + customer));
    w.Value("DIC", "CZ" + std::to_string(10000000 + customer));
    w.Value("Jmeno", std::string(random.Pick(kTrades)) + " " + std::string(random.Pick(kSurnames)));
    w.Value("Ulice",
            std::string(random.Pick(kStreets)) + " " + std::to_string(random.Between(1, 99)));
    w.Value("Mesto", std::string(random.Pick(kTowns)));
    w.Value("PSC", std::to_string(random.Between(60111, 79999)));
    w.Value("VarSymb", std::to_string(2026000000LL + index + 1));
    w.Value("Vystavil", "Fakturace");
    DateOf2026(w, "DatumZdani", random);
    w.Number("Priznaky", 0);
    w.Number("PoslZmena", 202612150800LL + index);

    // Sums base plus tax over all VAT lines. The rounding is added only to Celkem.
    double total = 0;
    // The list carries t="T", but its rows hold cells without attributes.
    w.Open("TABDPH", "t=\"T\"");
    for (int line = 0; line < shape.vatLinesPerDocument; ++line) {
        const double rate = kVatRates[static_cast<size_t>(line) % kVatRates.size()];
        // Whole cents from 1.00 to 5000.00.
        const double base = random.Between(100, 500000) / 100.0;
        // Tax is rounded half up in cents, then converted back to crowns. Base 100.00 at 21 gives
        // 2100.5, truncated to 2100, so 21.00. Base 1.02 at 12 gives 12.74, truncated to 12, so
        // 0.12.
        const double tax = static_cast<long long>(base * rate + 0.5) / 100.0;
        total += base + tax;
        w.Open("Radek", "c=\"" + std::to_string(line + 1) + "\"");
        // A zero rate prints Osvobozeno. Other rates print the whole rate, such as Sazba 21 %.
        w.Plain("Popis", rate > 0 ? "Sazba " + std::to_string(static_cast<int>(rate)) + " %"
                                  : "Osvobozeno");
        // One buffer serves every cell. Each snprintf rewrites it before its Plain call.
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", rate);
        w.Plain("Procento", text);
        std::snprintf(text, sizeof text, "%.2f", base);
        w.Plain("Zaklad", text);
        std::snprintf(text, sizeof text, "%.2f", tax);
        w.Plain("Dan", text);
        w.Close("Radek");
    }
    w.Close("TABDPH");
    // If bases and taxes sum to 1000.00 and the rounding is -0.20, Celkem is 999.80.
    w.Amount("Celkem", total + rounding);
    // Indexes 3, 14, 25 and so on show 50.00 as paid.
    w.Amount("Zaplaceno", index % 11 == 3 ? 50 : 0);
    w.Amount("Sleva", 0);
    w.Amount("Bonus", 0);
    // Indexes divisible by 9, starting with 0, carry a note. The others get an empty value.
    w.Value("Poznamka", index % 9 == 0 ? "Vrátit prázdné přepravky" : "");
    w.Close("Doklad");
}

// Written by Raw before the root element, so it has no indentation.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Draws nothing. Only the number varies between headers.
void WriteHeaderRecord(Writer& w, int number) {
    w.Open("HlavickaVeskodky");
    w.Number("Cislo", number);
    w.Date("Datum", 15, 12, 2026);
    w.Value("Ridic", "Jan Dvořák");
    w.Value("Poznamka1", "Trasa jih");
    w.Value("Vystavil", "Expedice");
    w.Value("PHMtyp", "Nafta");
    w.Flag("Odeslano", false);
    w.Close("HlavickaVeskodky");
}

// The hand-written corner cases. Each block says what the reader must make of it.
std::string EdgeNote(int number) {
    // No generator is used, so the seed has no effect on the edge note.
    Writer w;
    w.Raw(kDeclaration);
    w.Open("Export");
    w.Open("Adresy");

    // Customer 1: two account lines of B1, a code with a double quote, a 10-byte ICO cut
    // inside a two-byte letter, a date with "00", and a line break inside a note.
    w.Open("Adresa");
    w.Number("ID", 1);
    w.Value("Jmeno", "Řeznictví U Nováků & syn");
    // Nine ASCII digits plus Č, which takes two bytes in UTF-8, make 11 bytes, so a 10-byte limit
    // ends in the middle of Č.
    w.Value("ICO", "123456789Č");
    w.Value("KJmeno", "Sklad \"Na Rohu\"");
    w.Value("Pozn1", "první řádek\ndruhý řádek");
    w.Date("DatPoslPoh", 15, 3, 2014);
    w.Open("ObaloveKonto");
    // Four lines in this order, each with an empty unit. X"Q appears in the text as X&quot;Q.
    for (const char* code : {"B1", "B1", "K2", "X\"Q"}) {
        w.Open("Radek");
        w.Value("Kod", code);
        w.Value("Nazev", std::string("Obal ") + code);
        w.Amount("CenaKAR", 30);
        w.Amount("Zustatek", 12);
        w.Value("MJ", "");
        w.Close("Radek");
    }
    // A line whose last child carries no attribute is not stored.
    w.Open("Radek");
    w.Value("Kod", "ZZ");
    w.Plain("Poznamka", "bez atributu");
    w.Close("Radek");
    w.Close("ObaloveKonto");
    w.Close("Adresa");

    // Customer 2: its account comes before its ID, so the lines carry AdresaID 0.
    w.Open("Adresa");
    // A third spelling of the account element, after OBALOVEKONTO and ObaloveKonto.
    w.Open("obalovekonto");
    w.Open("Radek");
    w.Value("Kod", "B1");
    w.Amount("CenaKAR", 30);
    w.Close("Radek");
    w.Close("obalovekonto");
    w.Number("ID", 2);
    w.Value("Jmeno", "Hospoda Na Mýtě");
    // 01/01/2005 holds 00 in its year.
    w.Date("DatPoslPoh", 1, 1, 2005);
    w.Close("Adresa");

    // Customer 3: no account lines; a blank-separated number.
    w.Open("Adresa");
    // A lower-case id written through Value with kind N. JMENO below is all upper case.
    w.Value("id", "3", "N");
    // TRUE is given under kind N, not L.
    w.Value("Prijem", "TRUE", "N");
    w.Value("JMENO", "Kavárna Černá kočka");
    w.Close("Adresa");

    // Not an address: no child carries an attribute.
    w.Open("Adresa");
    w.Plain("ID", "4");
    w.Plain("Jmeno", "Nikdo");
    w.Close("Adresa");
    w.Close("Adresy");

    // Section names are case-sensitive: this one is never read.
    w.Open("adresy");
    w.Open("Adresa");
    w.Number("ID", 99);
    w.Close("Adresa");
    w.Close("adresy");

    w.Open("Veskodky");
    w.Open("Veskodka");
    w.Open("HlavickaVeskodky");
    // Number 1234 gives "1 234": 1234 / 1000 is 1, and 1000 + 234 is 1234, whose last three digits
    // are 234. Number 5 gives "0 005".
    w.Value("Cislo",
            std::to_string(number / 1000) + " " + std::to_string(1000 + number % 1000).substr(1),
            "N");
    w.Date("Datum", 15, 12, 2026);
    w.Value("Ridic", "Jan Dvořák");
    // yes under kind L, where the writer's own flags use only TRUE or FALSE.
    w.Value("Odeslano", "yes", "L");
    w.Close("HlavickaVeskodky");
    w.Open("DokladyVeskodky");

    // 0: credit note, rounding 0.30, VAT lines 21 %, 0 %, 0 %.
    w.Open("Doklad");
    w.Date("DatZadano", 15, 3, 2026);
    w.Number("CisloDokl", 2026000101);
    w.Number("Prijem", 1);
    w.Number("Sklad", 10);
    w.Number("TypDokladu", 2);
    w.Amount("ZaokrOld", 0.30);
    w.Flag("JeDobropis", true);
    w.Number("IDAdresy", 1);
    w.Number("IDFirmy", 1);
    w.Open("TabDPH", "t=\"T\"");
    // Each row is Procento, Zaklad, Dan. 100.00 + 21.00 + 50.00 + 20.00 is 191.00, and rounding
    // 0.30 gives the Celkem of 191.30 below.
    const std::array<std::array<const char*, 3>, 3> lines = {{
        {"21", "100.00", "21.00"}, {"0", "50.00", "0"}, {"0", "20.00", "0"}}};
    int order = 1;
    for (const auto& line : lines) {
        // The post-increment numbers the rows 1, 2 and 3.
        w.Open("Radek", "c=\"" + std::to_string(order++) + "\"");
        w.Plain("Procento", line[0]);
        w.Plain("Zaklad", line[1]);
        w.Plain("Dan", line[2]);
        w.Close("Radek");
    }
    w.Close("TabDPH");
    w.Amount("Celkem", 191.30);
    w.Amount("Zaplaceno", 10);
    w.Amount("Sleva", 5);
    w.Amount("Bonus", 2);
    // A CR LF pair inside the note, alongside customer 1's bare LF.
    w.Value("Poznamka", "dobropis\r\nna vrácené zboží");
    w.Close("Doklad");

    // 1: ordinary document after the credit note; rounding 0.009 changes no VAT line.
    w.Open("Doklad");
    w.Date("DatZadano", 16, 3, 2026);
    w.Number("CisloDokl", 2026000102);
    w.Number("Prijem", 1);
    w.Value("Sklad", "1 0", "N");  // a small whole number loses its blanks
    w.Number("TypDokladu", 1);
    // A lower-case name with three decimals, written as given through Value. Amount would have
    // printed 0.01.
    w.Value("zaokrold", "0.009", "F");
    w.Number("IDAdresy", 2);
    w.Number("IDFirmy", 2);
    // A lower-case list name, with one row that has no Dan.
    w.Open("tabdph", "t=\"T\"");
    w.Open("Radek", "c=\"1\"");
    w.Plain("Procento", "0");
    w.Plain("Zaklad", "80.00");
    w.Close("Radek");
    w.Close("tabdph");
    w.Amount("Celkem", 80.01);
    // From here the values do not fit their kinds: TRUE and 12.5 under N, abc under F, 31 February
    // and an all-zero date under D, and lower-case true under L.
    w.Value("Splatnost", "TRUE", "N");
    w.Value("Tisky", "12.5", "N");
    w.Value("Kurs", "abc", "F");
    w.Value("DatumObj", "31/02/2026", "D");
    w.Value("DatumZdani", "00/00/0000", "D");
    w.Value("Uzavren", "true", "L");
    w.Close("Doklad");

    // 2: no customer: no returned-packaging rows, although lines with AdresaID 0 exist.
    w.Open("Doklad");
    // No IDAdresy, Prijem or Sklad.
    w.Date("DatZadano", 17, 3, 2026);
    w.Number("CisloDokl", 2026000103);
    w.Number("TypDokladu", 1);
    w.Number("IDFirmy", 1);
    w.Amount("Celkem", 10);
    w.Close("Doklad");

    // 3: JeDobropis after the VAT list: amounts negative, VAT lines not.
    w.Open("Doklad");
    w.Date("DatZadano", 18, 3, 2026);
    w.Number("CisloDokl", 2026000104);
    w.Number("TypDokladu", 2);
    w.Number("IDAdresy", 3);
    w.Number("IDFirmy", 1);
    w.Open("TABDPH", "t=\"T\"");
    w.Open("Radek", "c=\"1\"");
    w.Plain("Procento", "21");
    w.Plain("Zaklad", "10");
    w.Plain("Dan", "2.10");
    w.Close("Radek");
    w.Close("TABDPH");
    // The flag is written after TABDPH. Celkem 12.10 is base 10 plus tax 2.10.
    w.Flag("JeDobropis", true);
    w.Amount("Celkem", 12.10);
    w.Close("Doklad");

    // 4: a VAT list without attributes is not read.
    w.Open("Doklad");
    w.Date("DatZadano", 19, 3, 2026);
    w.Number("CisloDokl", 2026000105);
    w.Number("TypDokladu", 1);
    w.Number("IDAdresy", 1);
    w.Number("IDFirmy", 2);
    // Opened without attributes, unlike every other VAT list.
    w.Open("TABDPH");
    w.Open("Radek", "c=\"1\"");
    w.Plain("Procento", "21");
    w.Close("Radek");
    w.Close("TABDPH");
    w.Amount("Celkem", 5);
    w.Close("Doklad");

    // Not a document: its values carry no attribute.
    w.Open("Doklad");
    w.Plain("CisloDokl", "2026000106");
    w.Plain("Celkem", "1");
    w.Close("Doklad");
    w.Close("DokladyVeskodky");
    w.Close("Veskodka");
    w.Close("Veskodky");

    w.Open("VratneObaly");
    // A local record for the type rows below.
    struct Type {
        const char* code;
        int order;
        int company;
        const char* unit;
    };
    // B1 appears twice, with companies 0 and 2, orders 1 and 5, and units empty and ks. X"Q has
    // company -1.
    for (const Type& t : {Type{"B1", 1, 0, ""}, Type{"B1", 5, 2, "ks"}, Type{"K2", 2, 1, "ks"},
                          Type{"X\"Q", 3, -1, "kg"}}) {
        w.Open("Obal");
        w.Value("Kod", t.code);
        w.Number("Poradi", t.order);
        w.Value("Nazev", std::string("Typ ") + t.code);
        w.Amount("Cena", 30);
        w.Value("MJ", t.unit);
        w.Number("IDFirmy", t.company);
        w.Close("Obal");
    }
    // Its last child carries no attribute: discarded.
    w.Open("Obal");
    w.Value("Kod", "ZZ");
    w.Number("IDFirmy", 0);
    w.Plain("Poznamka", "bez atributu");
    w.Close("Obal");
    w.Close("VratneObaly");
    w.Close("Export");
    // The returned text begins with the declaration written by Raw.
    return w.Take();
}

}  // namespace

// Values follow the field order: Small is 12 documents, 3 VAT lines, 6 addresses, 3 account lines
// and 8 packaging types. Edge gets the all-zero default, because EdgeNote uses no shape.
NoteShape ShapeOf(NoteKind kind) {
    switch (kind) {
        case NoteKind::Small: return {12, 3, 6, 3, 8};
        case NoteKind::Large: return {2000, 5, 5000, 4, 40};
        case NoteKind::Edge: break;
    }
    return {};
}

// Exact, case-sensitive names. Any other name gives no kind.
std::optional<NoteKind> KindFromName(const std::string& name) {
    if (name == "small") return NoteKind::Small;
    if (name == "edge") return NoteKind::Edge;
    if (name == "large") return NoteKind::Large;
    return std::nullopt;
}

std::string GenerateNote(NoteKind kind, uint32_t seed, int number) {
    // The edge note ignores the seed. The other kinds go through their shape.
    if (kind == NoteKind::Edge) return EdgeNote(number);
    return GenerateNote(ShapeOf(kind), seed, number);
}

// One generator serves the addresses first and then the documents. The header and packaging types
// draw nothing, so changing the address or account-line count changes every document for the same
// seed.
std::string GenerateNote(const NoteShape& shape, uint32_t seed, int number) {
    Random random(seed);
    Writer w;
    w.Raw(kDeclaration);
    w.Open("Export");
    w.Open("Adresy");
    for (int id = 1; id <= shape.addresses; ++id) WriteAddress(w, id, shape, random);
    w.Close("Adresy");
    w.Open("Veskodky");
    w.Open("Veskodka");
    WriteHeaderRecord(w, number);
    w.Open("DokladyVeskodky");
    for (int i = 0; i < shape.documents; ++i) WriteDocument(w, i, shape, random);
    w.Close("DokladyVeskodky");
    w.Close("Veskodka");
    w.Close("Veskodky");
    // Types 0 to 3 get companies 0, 2, 1 and 2, and orders 1 to 4.
    w.Open("VratneObaly");
    // Every fourth type belongs to every company, the others to companies 1 and 2 in turn.
    for (int i = 0; i < shape.packagingTypes; ++i)
        WritePackagingType(w, i, i % 4 == 0 ? 0 : 1 + i % 2, i + 1);
    w.Close("VratneObaly");
    w.Close("Export");
    return w.Take();
}

}  // namespace notegen
