// Customer's packaging account (Obalové konto): a read-only grid over DBObalKonto, which the
// document menu filters to the current document's customer; closing removes that filter.
#pragma once

#include <memory>

#include "platform/lcl/Forms.h"

class QLabel;
class QPushButton;
namespace lcl {
class TDBGrid;
class TColumn;
class TMainMenu;
}  // namespace lcl
namespace Ui {
class TObaloveKontoForm;
}

class TObaloveKontoForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TObaloveKontoForm(QWidget* parent = nullptr);
    ~TObaloveKontoForm() override;

    void FormCreate();
    void FormShow();
    void FormClose(lcl::TCloseAction& action);
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void Button2Click();  // "Zpět"
    void DBGrid1TitleClick(lcl::TColumn& column);

    lcl::TDBGrid* DBGrid1;
    QLabel* Label1;
    QPushButton* Button2;
    lcl::TMainMenu* HlavniMenu = nullptr;  // soft-key menu; nullptr while ZobrazitMenu is off

  private:
    std::unique_ptr<Ui::TObaloveKontoForm> ui_;
};

extern TObaloveKontoForm* ObaloveKontoForm;
