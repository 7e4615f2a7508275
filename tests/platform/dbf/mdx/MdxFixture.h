// Rows of a small packaging table, the index tags built from them the way the table engine
// hands them over, and a fresh temporary directory per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/mdx/MdxFile.h"
#include "tests/support/TempDir.h"
#include "platform/dbf/mdx/MdxKeys.h"

namespace mdxtest {

struct Row {
    std::string kod;  // C 10
    int poradi;       // N 6 0
    int idFirmy;      // N 6 0
    double cena;      // N 12 2
    int year, month, day;
};

// A fixed seed and a linear congruential step give the same rows for every run; next(range) takes
// the bits above the lowest 8, modulo range.
inline std::vector<Row> MakeRows(size_t count) {
    std::vector<Row> rows;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (size_t i = 0; i < count; ++i) {
        Row row;
        // With count / 2 + 1 codes for count rows, codes repeat, which gives equal keys.
        row.kod = "K" + std::to_string(next(count / 2 + 1));  // repeats on purpose
        // Poradi runs from -500 to 99499, cena from -10000.00 to 10000.00, years from 1990 to
        // 2029, and days only up to 28, so every month is valid.
        row.poradi = static_cast<int>(next(100000)) - 500;
        row.idFirmy = static_cast<int>(next(5));
        row.cena = (static_cast<int>(next(2000001)) - 1000000) / 100.0;
        row.year = 1990 + static_cast<int>(next(40));
        row.month = 1 + static_cast<int>(next(12));
        row.day = 1 + static_cast<int>(next(28));
        rows.push_back(row);
    }
    return rows;
}

// Julian day number of a Gregorian date (2451545 for 1 January 2000).
inline int JulianDay(int year, int month, int day) {
    // For 1 January 2000: a = 1, y = 6799, m = 10, and 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045
    // = 2451545.
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

inline std::string CompanyKey(const Row& row) {
    char text[32];
    // Two numbers right-aligned in width 10 around a semicolon make 21 characters, the key length
    // of CompanyTag; firm 3 and order -42 give nine blanks and 3, a semicolon, then seven blanks
    // and -42.
    std::snprintf(text, sizeof text, "%10d;%10d", row.idFirmy, row.poradi);
    return text;
}

// One tag over the rows: keys in ascending order of value, equal keys by record number.
template <typename Value, typename MakeKey>
dbf::mdx::TagInfo MakeTag(const std::vector<Row>& rows, std::string name, std::string expression,
                          char keyType, int keyLength, Value value, MakeKey makeKey) {
    dbf::mdx::TagInfo tag;
    tag.name = std::move(name);
    tag.expression = std::move(expression);
    tag.keyType = keyType;
    tag.keyLength = keyLength;
    // Rows are ordered by value, not by key bytes, so numeric and date tags sort by number;
    // stable_sort keeps equal values in row order, so their record numbers (row index plus one)
    // ascend.
    std::vector<uint32_t> order(rows.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return value(rows[a]) < value(rows[b]); });
    for (uint32_t i : order) tag.keys.push_back({makeKey(rows[i]), i + 1});
    return tag;
}

inline dbf::mdx::TagInfo KodTag(const std::vector<Row>& rows) {
    // The padded code serves as both sort value and key, so codes compare byte by byte.
    auto kod = [](const Row& r) { return dbf::mdx::FitCharKey(r.kod, 10); };
    return MakeTag(rows, "Kod", "Kod", 'C', 10, kod, kod);
}

inline dbf::mdx::TagInfo PoradiTag(const std::vector<Row>& rows) {
    return MakeTag(
        rows, "Poradi", "Poradi", 'N', 8, [](const Row& r) { return r.poradi; },
        [](const Row& r) { return dbf::mdx::DoubleKeyBytes(r.poradi); });
}

inline dbf::mdx::TagInfo CenaTag(const std::vector<Row>& rows) {
    return MakeTag(
        rows, "Cena", "Cena", 'N', 8, [](const Row& r) { return r.cena; },
        [](const Row& r) { return dbf::mdx::DoubleKeyBytes(r.cena); });
}

inline dbf::mdx::TagInfo DatumTag(const std::vector<Row>& rows) {
    auto day = [](const Row& r) { return JulianDay(r.year, r.month, r.day); };
    // The key is the Julian day number encoded as a numeric key.
    return MakeTag(rows, "Datum", "Datum", 'D', 8, day,
                   [&](const Row& r) { return dbf::mdx::DoubleKeyBytes(day(r)); });
}

inline dbf::mdx::TagInfo CompanyTag(const std::vector<Row>& rows) {
    return MakeTag(rows, "IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)", 'C', 21, CompanyKey,
                   CompanyKey);
}

// The company tag comes first, so a name longer than ten letters is the first tag read back.
inline std::vector<dbf::mdx::TagInfo> AllTags(const std::vector<Row>& rows) {
    return {CompanyTag(rows), PoradiTag(rows), KodTag(rows), CenaTag(rows), DatumTag(rows)};
}

class TempDirTest : public ::testing::Test {
  protected:
    // Each test gets a new directory, removed again with all its files in TearDown.
    void SetUp() override {
        dir_ = test_support::MakeTempDir("mdx_test");
    }
    void TearDown() override { test_support::RemoveTempDir(dir_); }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

}  // namespace mdxtest
