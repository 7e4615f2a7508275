// The companies whose transfer files the server has acknowledged for the loaded delivery note.
// Veskodky.ini keeps them in the section [Odeslano] under "Veskodka" + the note's number, each
// company as its ID and its file extension, so that an upload begun again (after a refused or
// unanswered file, or after the program was killed) sends only the others. Loading a new note
// erases the section.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/settings/Konfigurace.h"

class TOdeslaneFirmy {
  public:
    // The record of the note numbered cisloVeskodky, read from Veskodky.ini in the program
    // directory. Raises sysutils::Exception when the file cannot be read.
    TOdeslaneFirmy(const std::string& adresarProgramu, const std::string& cisloVeskodky);

    bool Obsahuje(const TAdrInfo& firma) const;
    bool JePrazdny() const { return firmy_.empty(); }
    // Adds the company; the file holds it before this returns. Raises sysutils::Exception when
    // the file cannot be written.
    void Pridej(const TAdrInfo& firma);

  private:
    std::string soubor_;
    std::string klic_;
    std::vector<std::pair<int, std::string>> firmy_;  // ID, extension
};

// Erases the records of every note: the loaded note is a new one.
void ZapomenOdeslaneFirmy(const std::string& adresarProgramu);
