// Shared fixture of the table engine tests: a fresh temporary directory, a small table
// definition, helpers to read a file's bytes and little-endian header fields.
#pragma once

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dbf/Dbf.h"

namespace dbftest {

inline std::string ReadBytes(const std::string& path) { return test_support::ReadFileBytes(path); }
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    test_support::WriteFileBytes(path, bytes);
}

inline uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
inline uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

class DbfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::MakeTempDir("dbftest").string();
        setenv("VESKODKY_HOME", dir_.c_str(), 1);
        sysutils::InitFormatSettings();
        sysutils::DecimalSeparator = '.';
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Kod C 10, Poradi N 6, Cena N 12.2, Datum D, Uzavren L, IDFirmy N 6, Nazev C 20.
    static void DefineGoods(dbf::TDbf& t) {
        using dbf::TFieldType;
        t.FieldDefs().Clear();
        t.FieldDefs().Add("Kod", TFieldType::ftString, 10);
        t.FieldDefs().Add("Poradi", TFieldType::ftInteger, 6);
        t.FieldDefs().Add("Cena", TFieldType::ftFloat, 12, 2);
        t.FieldDefs().Add("Datum", TFieldType::ftDate);
        t.FieldDefs().Add("Uzavren", TFieldType::ftBoolean);
        t.FieldDefs().Add("IDFirmy", TFieldType::ftInteger, 6);
        t.FieldDefs().Add("Nazev", TFieldType::ftString, 20);
    }

    struct Row {
        std::string kod;
        int poradi;
        double cena;
        int idFirmy = 0;
        std::string nazev = {};
    };

    // Creates and opens table name with the rows appended in order.
    void MakeGoods(dbf::TDbf& t, const std::string& name, const std::vector<Row>& rows) {
        t.SetFilePath(dir_);
        t.SetTableName(name);
        DefineGoods(t);
        t.CreateTable();
        t.Open();
        for (const Row& r : rows) AppendRow(t, r);
        t.First();
    }

    // Creates the empty table Goods in a new folder below the test directory and opens it,
    // each post synced or not.
    void OpenNewGoodsIn(dbf::TDbf& t, const std::string& folder, bool sync) {
        std::filesystem::create_directory(Path(folder));
        t.SetFilePath(Path(folder));
        t.SetTableName("Goods");
        DefineGoods(t);
        t.CreateTable();
        t.Open();
        t.SetSyncOnPost(sync);
    }

    static void AppendRow(dbf::TDbf& t, const Row& r) {
        t.Append();
        t.FieldByName("Kod").SetAsString(r.kod);
        t.FieldByName("Poradi").SetAsInteger(r.poradi);
        t.FieldByName("Cena").SetAsFloat(r.cena);
        t.FieldByName("IDFirmy").SetAsInteger(r.idFirmy);
        t.FieldByName("Nazev").SetAsString(r.nazev);
        t.Post();
    }

    // The values of one field over the visible records, from the first to the end.
    static std::vector<std::string> Column(dbf::TDbf& t, const std::string& field) {
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(field).AsString());
        return out;
    }

    std::string dir_;
};

}  // namespace dbftest
