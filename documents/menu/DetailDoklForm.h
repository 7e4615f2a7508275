// Read-only document detail (Detail dokladu) on two notebook pages; the document menu fills its
// address and remaining-amount labels before showing it.
#pragma once

#include <memory>

#include "platform/lcl/Forms.h"

class QLabel;
class QPushButton;
class QTabWidget;
namespace lcl {
class TDBText;
class TMainMenu;
}  // namespace lcl
namespace Ui {
class TDetailDoklForm;
}

class TDetailDoklForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TDetailDoklForm(QWidget* parent = nullptr);
    ~TDetailDoklForm() override;

    void FormCreate();
    void FormShow();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void FormClose(lcl::TCloseAction& action);
    void Button6Click();

    // The telephone and dealer show the selected customer's address, or nothing for a
    // document without a customer.
    void ZobrazZakaznika(bool zobrazit);

    QTabWidget* Notebook1;
    lcl::TDBText* DBText1;
    QLabel* Label9;   // delivery place
    QLabel* Label10;  // billing address
    lcl::TDBText* DBText2;
    lcl::TDBText* DBText5;
    lcl::TDBText* DBText4;
    lcl::TDBText* DBText6;
    QLabel* Label11;  // remaining amount
    lcl::TDBText* DBText3;
    lcl::TDBText* DBText7;
    QPushButton* Button6;
    lcl::TMainMenu* HlavniMenu = nullptr;

  private:
    std::unique_ptr<Ui::TDetailDoklForm> ui_;
};

extern TDetailDoklForm* DetailDoklForm;
