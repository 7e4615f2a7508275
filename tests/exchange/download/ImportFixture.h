// Fixture of the import tests: a started program in a fresh directory, the download dialog,
// notes written inline, and the tables read back row by row.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/tables/VymenaVeskodky.h"
#include "exchange/download/FormNactiVesk.h"
#include "tests/core/datamodule/ProgramFixture.h"

namespace download_test {

// <name t="1">text</name>: a value element of the note.
inline std::string V(const std::string& name, const std::string& text) {
    return "<" + name + " t=\"1\">" + text + "</" + name + ">";
}

inline std::string Note(const std::string& sections) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Export>\n" + sections + "\n</Export>\n";
}

// The "Veskodky" section: a header with the number, then the documents.
inline std::string Veskodky(const std::string& documents, const std::string& number = "77") {
    return "<Veskodky><Veskodka><HlavickaVeskodky>" + V("Cislo", number) +
           "</HlavickaVeskodky><DokladyVeskodky>" + documents +
           "</DokladyVeskodky></Veskodka></Veskodky>";
}

class ImportFixture : public core_test::ProgramFixture {
  protected:
    ImportFixture() {
        Start();
        form_ = new TFormNactiVesk;
        FormNactiVesk = form_;
    }
    ~ImportFixture() override {
        delete form_;
        FormNactiVesk = nullptr;
        PoKrokuVymenyVeskodky = nullptr;
    }

    // The import as the download runs it on received bytes.
    void Import(const std::string& note) {
        struct Konec {
            ~Konec() { DataModule1->VkladaniProgramem = false; }
        } konec;
        form_->ZpracujPrijataData(note);
    }

    // Each row of the table in the order of its file: the fields' texts joined by "|".
    static std::vector<std::string> Rows(dbf::TDbf& table, const std::vector<std::string>& fields) {
        const std::string index = table.IndexName();
        table.SetIndexName("");
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row;
            for (size_t i = 0; i < fields.size(); ++i) {
                if (i > 0) row += "|";
                row += table.FieldByName(fields[i]).AsString();
            }
            rows.push_back(row);
        }
        table.SetIndexName(index);
        return rows;
    }

    // The bytes of the note's ten files.
    std::map<std::string, std::string> NoteFiles() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : SouboryVeskodky())
            files[name] = core_test::ReadFile(HomeFile(name));
        return files;
    }

    // The names of the note's files whose bytes differ from the snapshot.
    std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before) const {
        std::vector<std::string> changed;
        for (const auto& [name, bytes] : NoteFiles())
            if (before.count(name) == 0 || before.at(name) != bytes) changed.push_back(name);
        return changed;
    }

    TFormNactiVesk* form_ = nullptr;
};

}  // namespace download_test
