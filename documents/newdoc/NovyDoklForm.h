// TNovyDoklForm (Nový doklad): a document made on the device, in the mode the main menu sets:
// 999 cash receipt for another document, 998 cash expense, 997 universal packaging receipt.
// Saving appends the document, raises the number counter and opens the print preview (998,
// 999) or the returned-packaging entry (997).
#pragma once

#include <memory>

#include "platform/lcl/Forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace lcl {
class TMainMenu;
}
namespace Ui {
class TNovyDoklForm;
}

class TNovyDoklForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TNovyDoklForm(QWidget* parent = nullptr);
    ~TNovyDoklForm() override;

    // Gives the company list its size policy first when the form is being shown: setting it
    // builds the list's drop-down, which a form made hidden at start does not need yet.
    void setVisible(bool visible) override;

    void FormCreate();
    void FormShow();
    void FormKeyDown(int& key, lcl::TShiftState shift);
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void FormClose(lcl::TCloseAction& action);
    void Edit1KeyPress(char32_t& key);
    void Edit3KeyPress(char32_t& key);
    void PoleEnter();  // OnEnter of the entry fields and the company list
    void PoleExit();   // OnExit of the same
    void SpeedButton1Click();
    void Button1Click();
    void Button2Click();

    // Saves the entries (UlozNovyDoklad) and goes on to the document's print or its packaging;
    // a fault is reported and its field gets the focus.
    void UlozDoklad();

    int TypNovehoDokladu = 0;  // 997, 998 or 999
    lcl::TMainMenu* HlavniMenu = nullptr;

    QLabel* Label1;   // mode title
    QLabel* Label10;
    QLineEdit* Edit1;  // document number
    QLabel* Label14;
    QComboBox* ComboBox1;  // company
    QLabel* Label13;
    QLineEdit* Edit4;  // variable symbol
    QLabel* Label11;
    QLineEdit* Edit2;  // note
    QLabel* Label12;   // amount caption
    QLineEdit* Edit3;  // amount entry
    QToolButton* SpeedButton1;
    QPushButton* Button1;
    QPushButton* Button2;

  private:
    void Upozorni(const std::string& text, QWidget* pole);
    void UkazTisk();
    void UkazObaly();
    void VymazPole();

    std::unique_ptr<Ui::TNovyDoklForm> ui_;
};

extern TNovyDoklForm* NovyDoklForm;
