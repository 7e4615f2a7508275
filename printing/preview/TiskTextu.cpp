/*
 * Vytiskni shows the hour-glass and picks a path: the Bluetooth library when BTPrinter is set or
 * ZpusobTisku is 0, otherwise the PrintCE label library. Each path loops over the copies and stops
 * at the first failure, showing it in a box owned by vlastnik_. Exceptions are logged and shown
 * with a place marker, "1" for Bluetooth and "2" for labels. The label path loads a fresh TPrintCE
 * on every pass.
 */
#include "printing/preview/TiskTextu.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/Screen.h"
#include "platform/sysutils/SysUtils.h"
#include "printing/drivers/BTPrinterConnect.h"
#include "printing/drivers/PrintCE.h"
#include "printing/drivers/TextoveRadky.h"

namespace {

const char* const kChybaTisku = "Při tisku došlo k chybě: ";
const char* const kTiskPrerusen =
    "\r\nTisk bude přerušen.\r\nZkontrolujte doklad a podle potřeby vytiskněte znovu.";
const char* const kModelStitku = "MZ220";

// Restores the normal cursor before a box appears, while the hour-glass from Vytiskni is still in
// scope.
void NormalniKurzor() {
    lcl::Screen.SetCursor(lcl::crDefault);
}

// The name is compared in upper case, so "mz220" also matches.
bool JeModelStitku() {
    return sysutils::UpperCase(DataModule1->Konfigurace.JmenoTiskarny) == kModelStitku;
}

void OznamVyjimku(const std::string& misto, const std::exception& chyba) {
    NormalniKurzor();
    DataModule1->ZapisDoLogu("Chyba TTiskForm.Vytiskni " + misto + ": " + chyba.what());
    lcl::MessageBox(nullptr, std::string("Vytiskni: ") + chyba.what(), "Tisk",
                    lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
}

}  // namespace

TTiskTextu::TTiskTextu(QWidget* vlastnik, std::vector<std::string> radky, int pocetKopii)
    : vlastnik_(vlastnik), radky_(std::move(radky)), pocetKopii_(pocetKopii) {}

void TTiskTextu::Vytiskni() {
    lcl::THourGlass hodiny;
    const TKonfigurace& konfigurace = DataModule1->Konfigurace;
    if (konfigurace.BTPrinter || konfigurace.ZpusobTisku == 0) {
        VytiskniBluetooth();
    } else {
        VytiskniStitek();
    }
}

void TTiskTextu::VytiskniBluetooth() {
    std::unique_ptr<TBTPrinterConnect> tisk;
    try {
        tisk = std::make_unique<TBTPrinterConnect>();
        // A non-empty DLLError right after construction is logged and shown, and no copy is
        // printed.
        if (!tisk->DLLError().empty()) {
            const std::string zprava = kChybaTisku + tisk->DLLError();
            DataModule1->ZapisDoLogu(zprava);
            lcl::MessageBox(vlastnik_, zprava, kTiskDokladu, lcl::MB_OK | lcl::MB_ICONSTOP);
            return;
        }
        for (int kopie = 1; kopie <= pocetKopii_; ++kopie) {
            // A failed copy is shown but not logged, unlike on the label path, and the remaining
            // copies are skipped.
            if (!tisk->PrinterText(radky_)) {
                lcl::MessageBox(vlastnik_, kChybaTisku + tisk->ErrorMessage() + kTiskPrerusen,
                                kTiskDokladu, lcl::MB_OK | lcl::MB_ICONSTOP);
                break;
            }
        }
    } catch (const std::exception& chyba) {
        OznamVyjimku("1", chyba);
    }
}

void TTiskTextu::VytiskniStitek() {
    try {
        for (int kopie = 1; kopie <= pocetKopii_; ++kopie) {
            // Cleared on every pass so an error from an earlier copy is never reported again. With
            // 3 copies on an MZ220, the loop runs once and the label carries a quantity of 3.
            chybaStitku_.clear();
            if (!VytiskniPrintCE()) {
                // A refusal that VytiskniPrintCE has already shown leaves chybaStitku_ empty, so
                // this log entry and box carry only the fixed texts.
                DataModule1->ZapisDoLogu(kChybaTisku + chybaStitku_);
                lcl::MessageBox(vlastnik_, kChybaTisku + chybaStitku_ + kTiskPrerusen, kTiskDokladu,
                                lcl::MB_OK | lcl::MB_ICONSTOP);
                break;
            }
            // The label carries the copies as its quantity.
            if (JeModelStitku()) break;
        }
    } catch (const std::exception& chyba) {
        OznamVyjimku("2", chyba);
    }
}

bool TTiskTextu::VytiskniPrintCE() {
    if (!JeModelStitku()) {
        NormalniKurzor();
        lcl::MessageBox(vlastnik_,
                        "Tisk není na systému Win CE podporován.\r\n"
                        "Nechte si od správce nastavit parametr BTPrinter na True.",
                        kTiskDokladu, lcl::MB_OK | lcl::MB_ICONSTOP);
        return false;
    }
    // The library is loaded from the program's directory. Its load error is taken at once, so the
    // later GetError holds only print errors.
    TPrintCE tiskarna(DataModule1->AdresarProgramu + "PrintCE.dll");
    const std::string chyba = tiskarna.GetError();
    if (!chyba.empty()) {
        NormalniKurzor();
        lcl::MessageBox(vlastnik_, "Při pokusu o tisk došlo k chybě:\r\n" + chyba, kTiskDokladu,
                        lcl::MB_OK | lcl::MB_ICONSTOP);
        return false;
    }
    NormalniKurzor();
    // Port and Copies are read by PrintLabel, so they must be set before it is called.
    tiskarna.Port = DataModule1->PortTiskarny(DataModule1->Konfigurace.BTComPortTiskarny);
    tiskarna.Copies = pocetKopii_;
    // The lines are joined with CR LF here, and PrintLabel splits them again.
    tiskarna.PrintLabel(TextRadku(radky_));
    chybaStitku_ = tiskarna.GetError();
    // Success means the library left no error text; GetError also empties that text.
    return chybaStitku_.empty();
}
