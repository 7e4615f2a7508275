// The transfers menu TPrenosForm (Přenosy): opens the delivery-note download, the upload and
// the connection-settings dialog, the last filled from Veskodky.ini.
#pragma once

#include <memory>

#include "platform/lcl/Forms.h"

class QPushButton;
namespace lcl {
class TMainMenu;
}
namespace Ui {
class TPrenosForm;
}

class TPrenosForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TPrenosForm(QWidget* parent = nullptr);
    ~TPrenosForm() override;

    void FormCreate();
    void FormShow();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void Button1Click();  // "Načíst veskodku"
    void Button2Click();  // "Odeslat data"
    void Button3Click();  // "Načíst nastavení"
    void Button4Click();  // "Zpět"

    QPushButton* Button1;
    QPushButton* Button2;  // enabled by the main menu while the note is not sent
    QPushButton* Button3;
    QPushButton* Button4;
    lcl::TMainMenu* HlavniMenu = nullptr;  // soft-key menu; nullptr while ZobrazitMenu is off

  private:
    // The connection-settings dialog's five fields from Veskodky.ini [Connect].
    void VyplnNastaveni();

    std::unique_ptr<Ui::TPrenosForm> ui_;
};

extern TPrenosForm* PrenosForm;
