// The document list TDokladForm (Doklady): the documents of the loaded note in a read-only grid,
// coloured by their state, from which the driver opens the document menu.
#pragma once

#include <memory>

#include "platform/lcl/Forms.h"
#include "platform/lcl/dbgrid/DBGrid.h"

class QPushButton;
namespace lcl {
class TMainMenu;
}
namespace Ui {
class TDokladForm;
}

class TDokladForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TDokladForm(QWidget* parent = nullptr);
    ~TDokladForm() override;

    void FormCreate();
    void FormShow();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void DBGrid1KeyDown(int& key, lcl::TShiftState shift);
    void DBGrid1CellClick(lcl::TColumn& column);
    void DBGrid1TitleClick(lcl::TColumn& column);
    void DBGrid1DrawColumnCell(const lcl::TRect& rect, int dataCol, lcl::TColumn& column,
                               lcl::TGridDrawState state);
    void Button1Click();  // "Uprav": the document menu for the current document
    void Button2Click();  // "Zpět"

    lcl::TDBGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    lcl::TMainMenu* HlavniMenu = nullptr;

  private:
    std::unique_ptr<Ui::TDokladForm> ui_;
};

extern TDokladForm* DokladForm;
