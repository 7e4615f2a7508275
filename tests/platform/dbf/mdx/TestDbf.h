// A minimal dBase III table file of the fixture rows (KOD C10, PORADI N6, IDFIRMY N6,
// CENA N12.2, DATUM D), for the external readers that need the table beside its index.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "MdxFixture.h"

namespace mdxtest {

// Writes the header, one 32-byte descriptor per field, the 0x0D terminator, then the records and a
// closing 0x1A byte; for these five fields the header is 32 + 32 * 5 + 1 = 193 bytes and each
// record 1 + 10 + 6 + 6 + 12 + 8 = 43 bytes.
inline void WriteTestDbf(const std::string& path, const std::vector<Row>& rows) {
    struct Field {
        const char* name;
        char type;
        int width;
        int decimals;
    };
    const Field fields[] = {{"KOD", 'C', 10, 0},
                            {"PORADI", 'N', 6, 0},
                            {"IDFIRMY", 'N', 6, 0},
                            {"CENA", 'N', 12, 2},
                            {"DATUM", 'D', 8, 0}};
    const int fieldCount = sizeof fields / sizeof fields[0];
    const int headerLength = 32 + 32 * fieldCount + 1;
    int recordLength = 1;
    for (const Field& f : fields) recordLength += f.width;

    std::string header(32, '\0');
    header[0] = 0x03;
    header[1] = 124;
    header[2] = 1;
    header[3] = 2;
    // The record count here and the two lengths below are stored low byte first.
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<char>((rows.size() >> (8 * i)) & 0xFF);
    header[8] = static_cast<char>(headerLength & 0xFF);
    header[9] = static_cast<char>(headerLength >> 8);
    header[10] = static_cast<char>(recordLength & 0xFF);
    header[11] = static_cast<char>(recordLength >> 8);
    for (const Field& f : fields) {
        std::string descriptor(32, '\0');
        // The name goes at the start of the zero-filled descriptor, so the bytes after it stay
        // zero.
        descriptor.replace(0, std::string(f.name).size(), f.name);
        descriptor[11] = f.type;
        descriptor[16] = static_cast<char>(f.width);
        descriptor[17] = static_cast<char>(f.decimals);
        header += descriptor;
    }
    header += '\x0D';

    std::string records;
    for (const Row& row : rows) {
        char text[64];
        // The leading blank is the record's deletion flag, marking it not deleted.
        records += ' ';
        // Each value must fit its width for the record to stay 43 bytes; kod "A" becomes "A" and
        // nine blanks, and the date 2024, 1, 2 becomes "20240102".
        std::snprintf(text, sizeof text, "%-10s%6d%6d%12.2f%04d%02d%02d", row.kod.c_str(),
                      row.poradi, row.idFirmy, row.cena, row.year, row.month, row.day);
        records += text;
    }
    std::ofstream(path, std::ios::binary) << header << records << '\x1A';
}

}  // namespace mdxtest
