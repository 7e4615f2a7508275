// The connection-settings dialog TNactiNastavForm (Načtení nastavení): company and driver ID,
// the server fields behind the field lock of the two service values, storing them in the
// connection record and Veskodky.ini, and the download of Veskodky.cfg from the server with
// its clean-up.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "core/settings/ServisniHodnoty.h"
#include "platform/lcl/Forms.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TSpojeni;
struct TPrubehCteni;
namespace lcl {
class TMainMenu;
}
namespace Ui {
class TNactiNastavForm;
}

class TNactiNastavForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TNactiNastavForm(QWidget* parent = nullptr);
    ~TNactiNastavForm() override;

    void FormCreate();
    void FormShow();
    void FormClose(lcl::TCloseAction& action);
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void Edit1Change();
    void Edit2Change();
    void EditEnter();     // Edit1Enter to Edit5Enter
    void Button1Click();  // "Start": stores the settings, then SpustNacitani
    void Button2Click();  // "Zpět"

    // Downloads Veskodky.cfg with the connection record, then the clean-up, whatever happened.
    void SpustNacitani();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;  // status text
    QLineEdit* Edit1;  // company
    QLineEdit* Edit2;  // driver ID
    QLineEdit* Edit3;  // server address[:port]
    QLineEdit* Edit4;  // user name
    QLineEdit* Edit5;  // password, masked
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QPushButton* Button2;
    lcl::TMainMenu* HlavniMenu = nullptr;  // soft-key menu; nullptr while ZobrazitMenu is off

  private:
    // The server fields open only while company and driver ID are the two service values.
    void NastavZamekPoli();
    void UlozNastaveni();
    void Stahni(TSpojeni& spojeni);
    void PrubehCteni(const TPrubehCteni& prubeh, int delka);
    // The settings after any download; an error of the re-read is returned, not raised.
    std::exception_ptr Uklid(TSpojeni& spojeni);
    void NastavStav(const std::string& text);

    std::unique_ptr<Ui::TNactiNastavForm> ui_;
    TServisniHodnoty servisniHodnoty_;
};

extern TNactiNastavForm* NactiNastavForm;
