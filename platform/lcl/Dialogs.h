// The one message-box function of the program, with the MB_ flags and ID results, and the hook
// through which tests answer boxes instead of showing them.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QMessageBox;
class QWidget;

namespace lcl {

// Buttons.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_ICONMASK = 0xF0;
// Default button.
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;
// Modality and placement (accepted; every box is modal to the application).
constexpr unsigned MB_APPLMODAL = 0x0000;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    const QWidget* Owner = nullptr;  // nullptr: no owner window
    std::string Text;
    std::string Caption;
    unsigned Flags = MB_OK;
};

// Shows a modal box with the text, caption, icon and buttons the flags name and returns the
// ID of the button pressed (closing the box counts as Cancel, or as the only button).
// Texts are UTF-8; "\r\n" and "\n" break lines. Once the program is asked to end
// (Application.RequestEnd) no box waits: each is reported on the error output and gives its
// dismiss answer at once.
int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
               unsigned flags);

// The box MessageBox shows, not yet shown: icon, caption, text and the buttons in Czech
// ("OK", "Storno", "Ano", "Ne", "Přerušit", "Opakovat", "Ignorovat").
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* owner, const MessageBoxRequest& request);

// Closes every box being shown; each gives its dismiss answer.
void DismissMessageBoxes();

// A handler answers every box instead of showing it; returns the handler it replaces.
// An empty handler shows real boxes again.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The answer a box gives when it is dismissed without a choice: Cancel where there is one,
// No for Yes/No, Abort for Abort/Retry/Ignore, otherwise OK.
int DismissAnswer(unsigned flags);

}  // namespace lcl
