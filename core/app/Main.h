// The main menu TFrmMainVesk: the note number, eight buttons for the driver's work, the check
// that a company is configured, and the window that a second start of the program brings
// forward (message 0x401 to the window titled "Veskodky").
#pragma once

#include <functional>
#include <memory>

#include "core/app/MainMenuLinks.h"
#include "platform/lcl/Forms.h"

class QLabel;
class QPushButton;
namespace lcl {
class TMainMenu;
}
namespace Ui {
class TFrmMainVesk;
}
namespace winapi {
class WindowMessageListener;
}

class TFrmMainVesk : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TFrmMainVesk(QWidget* parent = nullptr);
    ~TFrmMainVesk() override;

    // After construction: shows the splash while the indexes are rebuilt, at least 1000 ms.
    void PoVytvoreni();
    // The screens the buttons open; the program entry sets them once they exist.
    void NastavOdkazy(MainMenuLinks odkazy) { odkazy_ = std::move(odkazy); }

    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void FormCloseQuery(bool& canClose);
    void FormClose(lcl::TCloseAction& action);
    void ZobrazOkno();  // message 0x401: the form shown last to the foreground

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();

    // Opens the connection-settings dialog modally while no company is set.
    void KontrolaNastaveni();
    // Enables "Přehled dokladů" and the three new-document buttons by the state of the note.
    void NastavTlacitka();
    // Label1: the number of the loaded note.
    void ObnovCisloVeskodky();

    // Tests put their own work in place of the index rebuild.
    static std::function<void()> NahradaVytvoreniIndexu;

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button8;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    lcl::TMainMenu* HlavniMenu = nullptr;  // soft-key menu; nullptr while ZobrazitMenu is off

  private:
    void NovyDoklad(int typ, const std::string& titulek, const std::string& popis);

    std::unique_ptr<Ui::TFrmMainVesk> ui_;
    std::unique_ptr<winapi::WindowMessageListener> zpravy_;
    MainMenuLinks odkazy_;
    bool kontrolaBezi_ = false;
};

extern TFrmMainVesk* FrmMainVesk;

// Message a second start posts to the running program.
constexpr unsigned kZpravaZobrazOkno = 0x401;
