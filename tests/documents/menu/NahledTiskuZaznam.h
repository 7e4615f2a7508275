// A print preview that records how a screen prepared it, for the tests of its callers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/forms/Obrazovky.h"
#include "platform/lcl/Forms.h"

namespace documents_test {

class NahledTiskuZaznam : public INahledTisku {
  public:
    lcl::TForm* Formular() override { return &form; }
    void VymazText() override { radky.clear(); }
    void PridejRadky(const std::vector<std::string>& nove) override {
        radky.insert(radky.end(), nove.begin(), nove.end());
    }
    void NastavDotazPredTiskem(const std::string& text) override { dotaz = text; }
    void NastavDatumTisku(bool zapsat) override { datumTisku = zapsat; }
    void NastavPocetKopii(int pocet) override { kopie = pocet; }
    void NastavTiskSouhrnu(bool souhrn) override { tiskSouhrnu = souhrn; }

    // Forgets the last preparation; the text gets a line that a preparation must clear.
    void Znovu() {
        radky = {"stary text"};
        dotaz.reset();
        datumTisku.reset();
        kopie.reset();
        tiskSouhrnu.reset();
    }

    lcl::TForm form;
    std::vector<std::string> radky{"stary text"};
    std::optional<std::string> dotaz;
    std::optional<bool> datumTisku;
    std::optional<int> kopie;
    std::optional<bool> tiskSouhrnu;
};

}  // namespace documents_test
