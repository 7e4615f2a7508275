/*
 * Builds and tears down the program's forms, wires them to the main menu and the shared screen
 * table Obrazovky, then hands those steps to HlavniProgram. VytvorFormulare creates each form into
 * its global pointer. OdkazyHlavnihoMenu copies the current pointers into the menu's links.
 * ZrusFormulare clears Obrazovky and frees the forms in reverse order. After a configuration
 * download, the callback installed by InstalujSluzby recreates three grid forms and gives the menu
 * fresh links, since the links it held point at the freed forms.
 */
#include "app/Program.h"

#include "core/app/HlavniProgram.h"
#include "core/app/Main.h"
#include "core/app/ZobrazeniFormulare.h"
#include "core/forms/Obrazovky.h"
#include "documents/calculator/CalculatorInstall.h"
#include "documents/cash/PrijemHotForm.h"
#include "documents/list/DokladForm.h"
#include "documents/menu/DetailDoklForm.h"
#include "documents/menu/MenuDokladForm.h"
#include "documents/newdoc/NovyDoklForm.h"
#include "documents/packaging/ObaloveKontoForm.h"
#include "documents/packaging/PackagingRulesInstall.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/settings/NactiNastavForm.h"
#include "exchange/transfers/PrenosForm.h"
#include "exchange/upload/PosliDataForm.h"
#include "printing/preview/TiskForm.h"
#include "printing/summaries/SouhrnyVeskodky.h"

namespace {

// Deletes the form and nulls the caller's pointer, so a later nullptr check or a second call does
// not touch a freed object.
template <typename T>
void Zrus(T*& formular) {
    delete formular;
    formular = nullptr;
}

// After a configuration download: the grid forms anew, with the new column layouts, and the
// main menu pointed at the new document list.
void ObnovFormulareMrizek() {
    // Each form is freed before its replacement is created, so the old and new instances never
    // coexist.
    Zrus(DokladForm);
    DokladForm = new TDokladForm;
    Zrus(VraceneObalyForm);
    VraceneObalyForm = new TVraceneObalyForm;
    Zrus(ObaloveKontoForm);
    ObaloveKontoForm = new TObaloveKontoForm;
    if (FrmMainVesk != nullptr) FrmMainVesk->NastavOdkazy(OdkazyHlavnihoMenu());
}

}  // namespace

void InstalujSluzby() {
    InstallCalculatorDialog();
    InstallPackagingRules();
    // Installed before HlavniProgram runs, so a download during the run can already rebuild the
    // grids.
    Obrazovky.ObnovFormulareMrizek = ObnovFormulareMrizek;
}

void VytvorFormulare() {
    DokladForm = new TDokladForm;
    MenuDokladForm = new TMenuDokladForm;
    PrenosForm = new TPrenosForm;
    DetailDoklForm = new TDetailDoklForm;
    VraceneObalyForm = new TVraceneObalyForm;
    PrijemHotForm = new TPrijemHotForm;
    ObaloveKontoForm = new TObaloveKontoForm;
    FormNactiVesk = new TFormNactiVesk;
    PosliDataForm = new TPosliDataForm;
    NactiNastavForm = new TNactiNastavForm;
    TiskForm = new TTiskForm;
    NovyDoklForm = new TNovyDoklForm;
    // The lambda reads DokladForm when it is called, not now, so it shows whichever list form was
    // created last.
    Obrazovky.ZobrazSeznamDokladu = [] { ZobrazFormular(*DokladForm); };
    Obrazovky.NahledTisku = TiskForm;
}

void ZrusFormulare() {
    // Cleared first so no callback in Obrazovky can reach a form while the forms are being freed.
    Obrazovky = {};
    Zrus(NovyDoklForm);
    Zrus(TiskForm);
    Zrus(NactiNastavForm);
    Zrus(PosliDataForm);
    Zrus(FormNactiVesk);
    Zrus(ObaloveKontoForm);
    Zrus(PrijemHotForm);
    Zrus(VraceneObalyForm);
    Zrus(DetailDoklForm);
    Zrus(PrenosForm);
    Zrus(MenuDokladForm);
    Zrus(DokladForm);
}

MainMenuLinks OdkazyHlavnihoMenu() {
    MainMenuLinks odkazy;
    odkazy.DokladForm = DokladForm;
    odkazy.NovyDoklForm = NovyDoklForm;
    // The lambdas read NovyDoklForm and TiskForm at call time, while the plain pointer fields keep
    // the values they have now.
    odkazy.NastavTypNovehoDokladu = [](int typ) { NovyDoklForm->TypNovehoDokladu = typ; };
    odkazy.TiskForm = TiskForm;
    odkazy.PripravTiskSouhrnu = [](int kopie, bool souhrn, const std::vector<std::string>& radky) {
        TiskForm->PripravTiskSouhrnu(kopie, souhrn, radky);
    };
    PripojSouhrny(odkazy);
    odkazy.PrenosForm = PrenosForm;
    odkazy.NactiNastavForm = NactiNastavForm;
    return odkazy;
}

int SpustProgram(int argc, char** argv) {
    InstalujSluzby();
    return HlavniProgram(argc, argv, {VytvorFormulare, OdkazyHlavnihoMenu, ZrusFormulare});
}
