// The print preview TTiskForm (Náhled sestavy): shows a print text, takes the number of copies,
// applies the closing rules of documents and prints on the Bluetooth or the label printer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/forms/Obrazovky.h"
#include "platform/lcl/Forms.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace lcl {
class TMainMenu;
class TUpDown;
}  // namespace lcl
namespace Ui {
class TTiskForm;
}

class TTiskForm : public lcl::TForm, public INahledTisku {
    Q_OBJECT

  public:
    explicit TTiskForm(QWidget* parent = nullptr);
    ~TTiskForm() override;

    void FormCreate();
    void FormShow();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void FormClose(lcl::TCloseAction& action);
    void Button1Click();
    void Button2Click();
    void UpDown1Click();

    // A count below 1 is taken as 1, the least the arrows allow.
    void NastavPocetKopii(int pocet) override;
    void NastavDatumTisku(bool zapsat) override;
    // Prints the memo PocetKopii times on the path the settings choose (TTiskTextu).
    void Vytiskni();

    // Prepares a run summary: no question, no print date, the copy count, the summary mark,
    // then the lines.
    void PripravTiskSouhrnu(int pocetKopii, bool tiskSouhrnu,
                            const std::vector<std::string>& radky);

    // The memo's lines, and its whole text with CR LF after every line.
    std::vector<std::string> Radky() const;
    std::string Text() const;

    // Sets the memo's font first when the form is being shown.
    void setVisible(bool visible) override;

    // INahledTisku
    lcl::TForm* Formular() override { return this; }
    void VymazText() override;
    void PridejRadky(const std::vector<std::string>& radky) override;
    void NastavDotazPredTiskem(const std::string& dotaz) override { DotazPredTiskem = dotaz; }
    void NastavTiskSouhrnu(bool souhrn) override { TiskSouhrnu = souhrn; }

    int PocetKopii = 1;  // the count Edit1 shows
    bool ZapsatDatumTisku = false;
    std::string DotazPredTiskem;  // empty: no question
    bool TiskSouhrnu = false;     // the returned-packaging summary: close-all rule applies
    lcl::TMainMenu* HlavniMenu = nullptr;

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label1;
    QLineEdit* Edit1;
    lcl::TUpDown* UpDown1;
    QPushButton* Button1;
    QPushButton* Button2;

  private:
    void UkonciTisk();
    // The memo's fixed-pitch font, set once before the memo is first shown or filled: loading
    // it is the dearest part of making the form.
    void NastavPismoTextu();

    std::unique_ptr<Ui::TTiskForm> ui_;
    std::vector<std::string> radky_;  // the memo's lines as added
    bool pismoNastaveno_ = false;
};

extern TTiskForm* TiskForm;
