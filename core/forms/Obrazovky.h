// Screens of later subsystems that earlier ones open. The program entry (and each test
// fixture) fills Obrazovky once the forms exist; an unset entry is left out by its caller.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lcl {
class TForm;
}

// The print preview (TTiskForm) as the screens below the printing subsystem prepare it.
class INahledTisku {
  public:
    virtual ~INahledTisku() = default;
    virtual lcl::TForm* Formular() = 0;
    virtual void VymazText() = 0;                                        // Memo1.Lines.Clear
    virtual void PridejRadky(const std::vector<std::string>& radky) = 0;  // Memo1.Lines.Add
    virtual void NastavDotazPredTiskem(const std::string& dotaz) = 0;    // DotazPredTiskem
    virtual void NastavDatumTisku(bool zapsat) = 0;                      // NastavDatumTisku
    virtual void NastavPocetKopii(int pocet) = 0;                        // NastavPocetKopii
    virtual void NastavTiskSouhrnu(bool souhrn) = 0;                     // TiskSouhrnu
};

struct TObrazovky {
    INahledTisku* NahledTisku = nullptr;
    // Shows the document list (DokladForm) after a delivery note was loaded.
    std::function<void()> ZobrazSeznamDokladu;
    // Frees the three grid forms (DokladForm, VraceneObalyForm, ObaloveKontoForm) and creates
    // them anew, so that they take the column layouts of a new configuration.
    std::function<void()> ObnovFormulareMrizek;
};

extern TObrazovky Obrazovky;
