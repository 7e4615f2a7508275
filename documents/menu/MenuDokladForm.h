// Document menu (Menu dokladu): the current document's number, amounts and delivery place,
// stepping to the previous or next document, and the actions on it, enabled by its state.
#pragma once

#include <memory>
#include <string>

#include "platform/lcl/Forms.h"

class QLabel;
class QPushButton;
namespace lcl {
class TDBNavigator;
class TDBText;
class TMainMenu;
}  // namespace lcl
namespace Ui {
class TMenuDokladForm;
}

class TMenuDokladForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TMenuDokladForm(QWidget* parent = nullptr);
    ~TMenuDokladForm() override;

    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void FormClose(lcl::TCloseAction& action);
    void DBNavigator1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

    // The delivery place and the enabled state of the buttons for the current document.
    void ObnovStav();

    lcl::TDBText* DBText1;
    lcl::TDBText* DBText5;
    lcl::TDBText* DBText11;
    lcl::TDBText* DBText6;
    QLabel* Label9;
    lcl::TDBNavigator* DBNavigator1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    lcl::TMainMenu* HlavniMenu = nullptr;

  private:
    // Log line that records the index of DBVraceneObaly at step n of "Vrácení obalů".
    void KontrolniBod(int n);

    std::unique_ptr<Ui::TMenuDokladForm> ui_;
};

extern TMenuDokladForm* MenuDokladForm;
