// A small document table in a fresh temporary directory, for the data-aware control tests.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "platform/dbf/Dbf.h"

namespace lcl_test {

// One record to append; its seven members fill the seven columns the constructor defines, in the
// same order.
struct SampleDocument {
    int Cislo = 0;
    std::string Misto{};
    double Celkem = 0;
    double ZaObaly = 0;
    double Zaplaceno = 0;
    bool Uzavren = false;
    double Vraceno = 0;
};

class SampleTable {
  public:
    SampleTable() {
        EXPECT_TRUE(dir_.isValid());
        // The path keeps a trailing slash, the same text Directory() returns.
        Table.SetFilePath(dir_.path().toStdString() + "/");
        Table.SetTableName("DBDoklad");
        dbf::TFieldDefs& defs = Table.FieldDefs();
        defs.Add("CISLODOKL", dbf::TFieldType::ftInteger, 9);
        defs.Add("ODBERMISTO", dbf::TFieldType::ftString, 30);
        defs.Add("CELKEM", dbf::TFieldType::ftFloat, 12, 2);
        defs.Add("ZAOBALY", dbf::TFieldType::ftFloat, 12, 2);
        defs.Add("ZAPLACENO", dbf::TFieldType::ftFloat, 12, 2);
        defs.Add("UZAVREN", dbf::TFieldType::ftBoolean);
        defs.Add("VRACENO", dbf::TFieldType::ftFloat, 10, 2);
        // The table is created only after every field is defined, and it is opened before Source
        // is bound to it and before Add can append.
        Table.CreateTable();
        Table.Open();
        Source.SetDataSet(&Table);
    }
    // The body runs before any member is destroyed, so the table is detached and closed while
    // dir_, declared last and so destroyed first, still holds its files.
    ~SampleTable() {
        Source.SetDataSet(nullptr);
        if (Table.Active()) Table.Close();
    }

    // Append starts a new record, each column is set by name, and Post ends the append.
    void Add(const SampleDocument& doc) {
        Table.Append();
        Table.FieldByName("CISLODOKL").SetAsInteger(doc.Cislo);
        Table.FieldByName("ODBERMISTO").SetAsString(doc.Misto);
        Table.FieldByName("CELKEM").SetAsFloat(doc.Celkem);
        Table.FieldByName("ZAOBALY").SetAsFloat(doc.ZaObaly);
        Table.FieldByName("ZAPLACENO").SetAsFloat(doc.Zaplaceno);
        Table.FieldByName("UZAVREN").SetAsBoolean(doc.Uzavren);
        Table.FieldByName("VRACENO").SetAsFloat(doc.Vraceno);
        Table.Post();
    }

    std::string Directory() const { return dir_.path().toStdString() + "/"; }

    dbf::TDbf Table;
    dbf::TDataSource Source;

  private:
    QTemporaryDir dir_;
};

}  // namespace lcl_test
