/*
 * Converts between dBase header bytes and TableHeader. ParseHeader checks the fixed 32 bytes and
 * walks the 32-byte field descriptors up to the 0x0D terminator. It requires the stored header and
 * record lengths to match them, and BuildHeader lays a TableHeader out again. HeaderFromDefs makes
 * a new header from field definitions, and DefOf maps a descriptor back to one. Both follow the
 * width rules of CheckWidth, which parsing also applies.
 */
#include "platform/dbf/TableFormat.h"

#include <cstring>

#include "platform/dbf/DbfErrors.h"
#include "platform/sysutils/SysUtils.h"

namespace dbf::format {

namespace {

constexpr int kDescriptorSize = 32;
constexpr int kMaxNameLength = 10;

// Little-endian: bytes 0x41 0x01 read as 0x0141, which is 321.
uint16_t Read16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Read32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xff);
    s[at + 1] = static_cast<char>(v >> 8);
}
// Writes the least significant byte first at at..at+3, so s must already hold those bytes.
void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

[[noreturn]] void Bad(const std::string& fileName, const std::string& what) {
    throw EDbfError("Soubor " + fileName + " není platná tabulka dBase: " + what + ".");
}

// who prefixes each message, so both parse errors and definition errors name their field.
void CheckWidth(const std::string& who, char type, int width, int decimals) {
    auto bad = [&](const std::string& what) { throw EDbfError(who + ": " + what); };
    switch (type) {
        case 'C':
            if (width < 1 || width > 254) bad("šířka textu musí být 1 až 254");
            if (decimals != 0) bad("textové pole nemá desetinná místa");
            break;
        case 'N':
        case 'F':
            if (width < 1 || width > 20) bad("šířka čísla musí být 1 až 20");
            // When any decimals are given, there may be at most width - 2 of them: width 5 takes
            // up to 3, and width 2 takes none.
            if (decimals < 0 || (decimals > 0 && decimals > width - 2))
                bad("desetinná místa se nevejdou do šířky");
            break;
        case 'D':
            if (width != 8) bad("šířka data musí být 8");
            break;
        case 'L':
            if (width != 1) bad("šířka logického pole musí být 1");
            break;
        default:
            bad(std::string("nepodporovaný typ pole '") + type + "'");
    }
}

}  // namespace

TableHeader ParseHeader(std::string_view bytes, const std::string& fileName) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 32)
        Bad(fileName, "soubor je příliš krátký (" + std::to_string(bytes.size()) + " bajtů)");
    TableHeader h;
    h.version = p[0];
    // dBase III and IV tables with 32-byte field descriptors, with or without a memo file.
    if (h.version != 0x03 && h.version != 0x83 && h.version != 0x8B)
        Bad(fileName, "neznámý bajt verze " + std::to_string(h.version));
    // Byte 1 holds the year minus 1900, so byte value y gives year 1900 + y.
    h.lastUpdate = {1900 + p[1], p[2], p[3]};
    h.recordCount = Read32(p + 4);
    h.headerLength = Read16(p + 8);
    h.recordLength = Read16(p + 10);
    h.mdxFlag = p[kMdxFlagOffset];
    h.languageId = p[kLanguageOffset];
    // The header needs at least 65 bytes: the 32-byte fixed part, one descriptor and the
    // terminator.
    if (h.headerLength < 32 + kDescriptorSize + 1)
        Bad(fileName, "délka hlavičky " + std::to_string(h.headerLength) + " je příliš malá");
    // This keeps every descriptor read within the given bytes.
    if (h.headerLength > bytes.size())
        Bad(fileName,
            "délka hlavičky " + std::to_string(h.headerLength) + " přesahuje konec souboru");
    // Field offsets start at 1, leaving the record's first byte before the first field.
    int offset = 1;
    size_t at = 32;
    while (true) {
        // The terminator counts only inside headerLength, and a descriptor must fit there whole.
        if (at < h.headerLength && p[at] == 0x0D) break;
        if (at + kDescriptorSize > h.headerLength) Bad(fileName, "seznam polí není ukončen");
        const unsigned char* d = p + at;
        FieldSlot f;
        size_t len = 0;
        while (len < 11 && d[len] != 0) ++len;
        if (len == 0 || len > kMaxNameLength)
            Bad(fileName, "neplatné jméno pole na bajtu " + std::to_string(at));
        f.name.assign(reinterpret_cast<const char*>(d), len);
        // Space and control bytes are refused, while bytes of 128 and above pass.
        for (char c : f.name)
            if (static_cast<unsigned char>(c) <= 32)
                Bad(fileName, "neplatné jméno pole na bajtu " + std::to_string(at));
        f.type = static_cast<char>(d[11]);
        f.width = d[16];
        f.decimals = d[17];
        f.offset = offset;
        try {
            // The decimals byte of a 'C' field is not checked and is cleared below.
            CheckWidth("pole " + f.name, f.type, f.width, f.type == 'C' ? 0 : f.decimals);
        } catch (const EDbfError& e) {
            // The error is rewrapped so the message names the file.
            Bad(fileName, e.Message());
        }
        if (f.type == 'C') f.decimals = 0;
        offset += f.width;
        h.fields.push_back(std::move(f));
        at += kDescriptorSize;
    }
    if (h.fields.empty()) Bad(fileName, "nemá žádná pole");
    // The header must end right after the terminator: three fields put the terminator at 128, so
    // headerLength must be 129.
    if (h.headerLength != at + 1)
        Bad(fileName, "délka hlavičky " + std::to_string(h.headerLength) +
                          " neodpovídá počtu popisů polí " + std::to_string(h.fields.size()) +
                          " (" + std::to_string(at + 1) + ")");
    // Record length is 1 plus the widths, so widths 10, 8 and 1 need 20.
    if (offset != h.recordLength)
        Bad(fileName, "délka záznamu " + std::to_string(h.recordLength) + " neodpovídá polím (" +
                          std::to_string(offset) + ")");
    return h;
}

std::string BuildHeader(const TableHeader& h) {
    // Expects a headerLength of at least 33 plus 32 per field; bytes not set stay zero.
    std::string s(h.headerLength, '\0');
    s[0] = static_cast<char>(h.version);
    std::string dc = DateAndCount(h.lastUpdate, h.recordCount);
    std::memcpy(&s[1], dc.data(), dc.size());
    Put16(s, 8, h.headerLength);
    Put16(s, 10, h.recordLength);
    s[kMdxFlagOffset] = static_cast<char>(h.mdxFlag);
    s[kLanguageOffset] = static_cast<char>(h.languageId);
    size_t at = 32;
    for (const FieldSlot& f : h.fields) {
        // Names are cut to 10 bytes, and byte 10 of the descriptor stays zero to end the name.
        std::memcpy(&s[at], f.name.data(), std::min<size_t>(f.name.size(), kMaxNameLength));
        s[at + 11] = f.type;
        s[at + 16] = static_cast<char>(f.width);
        s[at + 17] = static_cast<char>(f.decimals);
        at += kDescriptorSize;
    }
    s[at] = 0x0D;
    return s;
}

TableHeader HeaderFromDefs(const TFieldDefs& defs, uint8_t languageId) {
    if (defs.Count() == 0) throw EDbfError("Tabulku bez polí nelze vytvořit.");
    if (defs.Count() > 255) throw EDbfError("Tabulka může mít nejvýše 255 polí.");
    TableHeader h;
    h.languageId = languageId;
    int offset = 1;
    for (const TFieldDef& def : defs.Items()) {
        std::string who = "Pole \"" + def.Name + "\"";
        if (def.Name.empty() || def.Name.size() > kMaxNameLength)
            throw EDbfError(who + ": jméno pole má 1 až 10 znaků.");
        for (char c : def.Name)
            if (static_cast<unsigned char>(c) <= 32)
                throw EDbfError(who + ": neplatné jméno pole.");
        // Names count as repeats when SameText matches them, so case does not tell them apart.
        for (const FieldSlot& other : h.fields)
            if (sysutils::SameText(other.name, def.Name))
                throw EDbfError(who + " je definováno dvakrát.");
        FieldSlot f;
        f.name = def.Name;
        switch (def.DataType) {
            case TFieldType::ftString:
                f.type = 'C';
                f.width = def.Size;
                break;
            // Integer kinds become 'N' with no decimals; only ftFloat carries Precision.
            case TFieldType::ftInteger:
            case TFieldType::ftLargeint:
                f.type = 'N';
                f.width = def.Size;
                break;
            case TFieldType::ftFloat:
                f.type = 'N';
                f.width = def.Size;
                f.decimals = def.Precision;
                break;
            case TFieldType::ftDate:
                f.type = 'D';
                f.width = 8;
                break;
            case TFieldType::ftBoolean:
                f.type = 'L';
                f.width = 1;
                break;
            default:
                throw EDbfError(who + ": nepodporovaný typ pole.");
        }
        CheckWidth(who, f.type, f.width, f.decimals);
        f.offset = offset;
        offset += f.width;
        h.fields.push_back(std::move(f));
    }
    if (offset > 65535) throw EDbfError("Záznam je delší než 65535 bajtů.");
    h.recordLength = static_cast<uint16_t>(offset);
    // The length is 33 plus 32 per field: three fields give 129, and 255 fields give 8193.
    h.headerLength = static_cast<uint16_t>(32 + kDescriptorSize * h.fields.size() + 1);
    return h;
}

std::string DateAndCount(const codec::YMD& date, uint32_t recordCount) {
    std::string s(7, '\0');
    // Only the low 8 bits of year - 1900 are kept.
    s[0] = static_cast<char>((date.year - 1900) & 0xff);
    s[1] = static_cast<char>(date.month);
    s[2] = static_cast<char>(date.day);
    // Index 3 here is header byte 4 (kRecordCountOffset), since the string goes in at byte 1.
    Put32(s, 3, recordCount);
    return s;
}

TFieldDef DefOf(const FieldSlot& slot) {
    TFieldDef def;
    def.Name = slot.name;
    def.Size = slot.width;
    def.Precision = slot.decimals;
    switch (slot.type) {
        case 'C':
            def.DataType = TFieldType::ftString;
            break;
        case 'D':
            def.DataType = TFieldType::ftDate;
            break;
        case 'L':
            def.DataType = TFieldType::ftBoolean;
            break;
        default:
            // Decimals or type 'F' give ftFloat; otherwise width decides, so 'N' of width 9 is
            // ftInteger and width 10 is ftLargeint.
            def.DataType = slot.decimals > 0 || slot.type == 'F' ? TFieldType::ftFloat
                           : slot.width < 10                     ? TFieldType::ftInteger
                                                                 : TFieldType::ftLargeint;
    }
    return def;
}

}  // namespace dbf::format
