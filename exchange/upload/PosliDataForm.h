// Upload dialog TPosliDataForm (Odesílání dat): writes one transfer file per company of the
// company list, sends each company's file with documents over a session of its own, and marks
// the note as sent once the server acknowledges a file. A company whose file was acknowledged
// for the note is not sent again.
#pragma once

#include <memory>
#include <string>

#include "core/settings/Konfigurace.h"
#include "platform/lcl/Forms.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TOdeslaneFirmy;
class TSouborPrenosu;
class TSpojeni;
namespace lcl {
class TMainMenu;
}
namespace Ui {
class TPosliDataForm;
}

class TPosliDataForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TPosliDataForm(QWidget* parent = nullptr);
    ~TPosliDataForm() override;

    void FormCreate();
    void FormShow();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void FormClose(lcl::TCloseAction& action);
    void Button1Click();  // "Start": the upload
    void Button2Click();  // "Zpět"

    // Writes the company's transfer file into the program directory; the number of document
    // blocks written, or -1 after a failure that it has reported.
    int VytvorSouborKOdeslani(TAdrInfo firma);
    // The document blocks of the company's DBDoklad records; returns their number.
    int ZapisDoklady(TSouborPrenosu& soubor, const TAdrInfo& firma);
    // The packaging blocks of the DBVraceneObaly rows from the current one on whose Vraceno,
    // rounded half up, is not 0.
    void ZapisVraceneObaly(TSouborPrenosu& soubor);
    // The sum of the bytes of the file JmenoSouboru in the program directory, as decimal text.
    // Raises sysutils::Exception when the file cannot be read.
    std::string SoucetBajtuSouboru();
    // Closes every DBDoklad record.
    void UzavriDoklady();

    std::string JmenoSouboru;  // the transfer file written last, without directory

    QLabel* Label2;
    QLabel* Label3;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QPushButton* Button2;
    lcl::TMainMenu* HlavniMenu = nullptr;  // soft-key menu; nullptr while ZobrazitMenu is off

  private:
    // One company's turn; true when the whole upload is to end.
    bool OdesliFirmu(const TAdrInfo& firma, std::unique_ptr<TSpojeni>& spojeni, bool& vysledek);
    void PotvrzenySoubor(const TAdrInfo& firma, TOdeslaneFirmy& odeslane);
    // Odeslano of the header row, and every document closed when PoOdeslaniUzavrit is on.
    void OznacOdeslani();
    void ChybaOdesilani(const std::string& text, bool& vysledek);
    void UklidPoFirme(std::unique_ptr<TSpojeni>& spojeni);
    void ZobrazStav(const std::string& text);
    std::string CestaSouboru() const;   // JmenoSouboru in the program directory
    std::string ObsahSouboru() const;  // its bytes; sysutils::Exception when it cannot be read

    std::unique_ptr<Ui::TPosliDataForm> ui_;
    bool odesilaniBezi_ = false;  // a pass of "Start" is running
};

extern TPosliDataForm* PosliDataForm;
