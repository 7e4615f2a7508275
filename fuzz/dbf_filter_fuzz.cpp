// Filter parser on arbitrary text: it compiles and tests records, or reports EFilterError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/DbfErrors.h"
#include "platform/dbf/FilterExpression.h"

namespace {

// Kod C 10, Poradi N 6, Cena N 12.2, Datum D 8, Uzavren L 1.
const std::vector<dbf::FieldSlot> kFields = {{"Kod", 'C', 1, 10, 0},
                                             {"Poradi", 'N', 11, 6, 0},
                                             {"Cena", 'N', 17, 12, 2},
                                             {"Datum", 'D', 29, 8, 0},
                                             {"Uzavren", 'L', 37, 1, 0}};

// Builds a 38-byte record laid out as kFields: one byte before Kod, then Kod padded right to 10,
// Poradi and Cena padded left to 6 and 12, Datum padded to 8, and the one-byte logical flag at
// offset 37. Poradi must have at most 6 characters and cena at most 12.
std::string Record(std::string kod, std::string poradi, std::string cena, std::string datum,
                   std::string flag) {
    kod.resize(10, ' ');
    poradi.insert(0, 6 - poradi.size(), ' ');
    cena.insert(0, 12 - cena.size(), ' ');
    datum.resize(8, ' ');
    return " " + kod + poradi + cena + datum + flag;
}

// The records give the filters a plain row, negative numbers with a blank date, an all-blank row,
// and quotes, a numeric field of asterisks and a '?' logical byte.
const std::vector<std::string> kRecords = {
    Record("B1", "1", "1.50", "20240131", "T"),
    Record("B10", "-2", "-0.25", "", "F"),
    Record("", "", "", "", " "),
    Record("X\"Y'", "999999", "************", "99999999", "?"),
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Runs once, before the first input.
    sysutils::InitFormatSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Field names match case-insensitively through SameText. An unknown name gives nullopt.
    dbf::FieldLookup lookup = [](std::string_view name) -> std::optional<dbf::FieldSlot> {
        for (const auto& f : kFields)
            if (sysutils::SameText(f.name, name)) return f;
        return std::nullopt;
    };
    try {
        auto filter =
            dbf::CompileFilter(std::string_view(reinterpret_cast<const char*>(data), size), lookup);
        // The results are discarded. Only a crash or an uncaught exception counts.
        for (const std::string& record : kRecords) (void)filter->Matches(record.data());
    } catch (const dbf::EFilterError&) {
    }
    return 0;
}
