// Returned-packaging entry (Vrácené obaly): the editable grid of the current document's
// returned-packaging rows, "Ostatní obaly" adding the packaging types the document and the
// customer's account lack, the calculator for the quantity, and "Zpět" recomputing the
// document's packaging amount. The posting rules themselves are the data module's table events.
#pragma once

#include <memory>

#include "platform/lcl/Forms.h"

class QPushButton;
class QToolButton;
namespace lcl {
class TDBGrid;
class TColumn;
class TMainMenu;
}  // namespace lcl
namespace Ui {
class TVraceneObalyForm;
}

class TVraceneObalyForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TVraceneObalyForm(QWidget* parent = nullptr);
    ~TVraceneObalyForm() override;

    void FormCreate();
    void FormShow();
    void FormClose(lcl::TCloseAction& action);
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void DBGrid1CellClick(lcl::TColumn& column);
    void DBGrid1KeyUp(int& key, lcl::TShiftState shift);
    void DBGrid1TitleClick(lcl::TColumn& column);
    void Button1Click();       // "Ostatní obaly"
    void Button2Click();       // "Zpět"
    void SpeedButton1Click();  // calculator

    lcl::TDBGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QToolButton* SpeedButton1;
    lcl::TMainMenu* HlavniMenu = nullptr;  // soft-key menu; nullptr while ZobrazitMenu is off

  private:
    std::unique_ptr<Ui::TVraceneObalyForm> ui_;
};

extern TVraceneObalyForm* VraceneObalyForm;
