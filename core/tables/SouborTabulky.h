// Byte access to a table file's header that the data module does itself: writing one byte,
// reading the record count and lengths, and the file's size.
#pragma once

#include <cstdint>
#include <string>

// Header offset of the production-index flag: 1 while an .mdx file belongs to the table.
constexpr int64_t kPoziceProdukcnihoIndexu = 28;

struct THlavickaTabulky {
    uint32_t PocetZaznamu;   // offset 4
    uint16_t DelkaHlavicky;  // offset 8
    uint16_t DelkaZaznamu;   // offset 10
};

// Writes the byte at the offset of the existing file. Throws sysutils::Exception naming the file.
void ZapisBajtDoSouboru(const std::string& cesta, int64_t pozice, uint8_t hodnota);

// Reads the first 12 bytes of the file. Throws sysutils::Exception naming the file when it
// cannot be opened or is shorter than 12 bytes.
THlavickaTabulky PrectiHlavickuTabulky(const std::string& cesta);

// Size in bytes. Throws sysutils::Exception naming the file.
int64_t VelikostSouboru(const std::string& cesta);
