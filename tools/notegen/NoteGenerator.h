// Delivery notes of our own for tests, benchmarks and trials: the XML the server sends for
// "GETXMLFILE: Veskodka" + number, generated from a seed so that every run gives the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace notegen {

enum class NoteKind {
    Small,  // a few customers, documents and packaging types
    Edge,   // the reading rules' corner cases: signs, rounding, widths, names, bad values
    Large,  // the benchmark note: 2,000 documents x 5 VAT lines, 5,000 customers x 4 lines
};

struct NoteShape {
    int documents = 0;
    int vatLinesPerDocument = 0;
    int addresses = 0;
    int accountLinesPerAddress = 0;
    int packagingTypes = 0;
};

// The sizes of the small and large notes (the edge note is written by hand).
NoteShape ShapeOf(NoteKind kind);

std::optional<NoteKind> KindFromName(const std::string& name);  // "small", "edge", "large"

// The note's XML in UTF-8; number is the header's Cislo.
std::string GenerateNote(NoteKind kind, uint32_t seed, int number);

// A note of the given shape (documents spread over the customers and the two companies).
std::string GenerateNote(const NoteShape& shape, uint32_t seed, int number);

}  // namespace notegen
