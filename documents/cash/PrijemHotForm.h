// Cash receipt for one document (Příjem hotovosti): the amount typed becomes the document's
// payment on OK, and leaving through OK asks when the amount differs from the amount due.
#pragma once

#include <memory>

#include "platform/lcl/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace lcl {
class TDBText;
class TMainMenu;
}  // namespace lcl
namespace Ui {
class TPrijemHotForm;
}

class TPrijemHotForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TPrijemHotForm(QWidget* parent = nullptr);
    ~TPrijemHotForm() override;

    void FormCreate();
    void FormShow();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void FormCloseQuery(bool& canClose);
    void FormClose(lcl::TCloseAction& action);
    void Edit1Enter();
    void Edit1Exit();
    void SpeedButton1Click();
    void Button1Click();
    void Button2Click();

    QLabel* Label10;
    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    lcl::TDBText* DBText1;
    QLabel* Label9;   // delivery place, filled by the document menu
    QLabel* Label13;  // billing address, filled by the document menu
    lcl::TDBText* DBText5;
    lcl::TDBText* DBText6;
    lcl::TDBText* DBText4;
    QLabel* Label11;  // remaining amount, filled by the document menu
    QPushButton* Button1;
    QPushButton* Button2;
    lcl::TMainMenu* HlavniMenu = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Stores ZaplSklad + the amount as Zaplaceno with today's date; reports a failure.
    void UlozPlatbu();

    std::unique_ptr<Ui::TPrijemHotForm> ui_;
    bool zavreniPresOk_ = false;  // the driver chose OK during this showing
};

extern TPrijemHotForm* PrijemHotForm;
