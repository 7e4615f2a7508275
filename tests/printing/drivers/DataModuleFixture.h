// An empty data module in DataModule1 whose program directory is a test's directory; the log
// is opened by the first line written to it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "core/datamodule/DataModule1.h"

class DataModuleFixture {
  public:
    explicit DataModuleFixture(const std::string& programDirectory) {
        DataModule1 = new TDataModule1;
        DataModule1->AdresarProgramu = programDirectory;
    }
    ~DataModuleFixture() {
        delete DataModule1;
        DataModule1 = nullptr;
    }
    DataModuleFixture(const DataModuleFixture&) = delete;
    DataModuleFixture& operator=(const DataModuleFixture&) = delete;

    std::string Log() const {
        std::ifstream file(DataModule1->AdresarProgramu + "Veskodky.Log", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};
