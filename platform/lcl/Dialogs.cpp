/*
 * Shows the program's modal message boxes and maps the pressed button back to an ID result.
 * MessageBox builds a request and answers at once with the dismiss answer once the end of the
 * program is requested. Otherwise it notes the text for the error reports and passes the request
 * to an installed handler, or to ShowBox. ShowBox builds the box through CreateMessageBox and
 * lists it in OpenBoxes while it runs, so DismissMessageBoxes can reject it. ButtonsOf feeds both
 * the building of the box and the mapping of the click, so button order, default index and IDs
 * always agree.
 */
#include "platform/lcl/Dialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/lcl/Application.h"
#include "platform/lcl/ErrorReports.h"

namespace lcl {
namespace {

// Starts empty, and an empty handler means real boxes are shown; SetMessageBoxHandler swaps it.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

// The boxes being shown, the innermost last.
std::vector<QMessageBox*>& OpenBoxes() {
    // Each running ShowBox adds its box before exec and removes it afterwards, so nested boxes
    // stack in order.
    static std::vector<QMessageBox*> boxes;
    return boxes;
}

// Ties a Qt standard button to the ID it returns and the label shown on it.
struct ButtonChoice {
    QMessageBox::StandardButton Button;
    int Id;
    const char* Text;  // the program's own words, whatever translations are installed
};

// The order returned is the order shown, and also what the default-button index counts; type
// values with no case, 6 to 15, give a lone OK.
std::vector<ButtonChoice> ButtonsOf(unsigned flags) {
    const ButtonChoice ok{QMessageBox::Ok, IDOK, "OK"};
    const ButtonChoice cancel{QMessageBox::Cancel, IDCANCEL, "Storno"};
    const ButtonChoice yes{QMessageBox::Yes, IDYES, "Ano"};
    const ButtonChoice no{QMessageBox::No, IDNO, "Ne"};
    const ButtonChoice retry{QMessageBox::Retry, IDRETRY, "Opakovat"};
    // For example, MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 0xF is 4, which gives Yes then
    // No.
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {ok, cancel};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT, "Přerušit"},
                    retry,
                    {QMessageBox::Ignore, IDIGNORE, "Ignorovat"}};
        case MB_YESNOCANCEL:
            return {yes, no, cancel};
        case MB_YESNO:
            return {yes, no};
        case MB_RETRYCANCEL:
            return {retry, cancel};
        default:
            return {ok};
    }
}

// Only the icon nibble counts: 0x24 & 0xF0 is 0x20, which gives Question; an unlisted value shows
// no icon.
QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Offscreen and minimal platforms have nobody to press a button: the box is reported on the
// error output and dismissed.
bool Headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Writes caption and text to standard error, then returns what closing the box would have
// returned.
int Dismissed(const MessageBoxRequest& request) {
    std::cerr << "Message box \"" << request.Caption << "\": " << request.Text << std::endl;
    return DismissAnswer(request.Flags);
}

// Without an application object, or on a headless platform, no box is built.
int ShowBox(QWidget* owner, const MessageBoxRequest& request) {
    if (qApp == nullptr || Headless()) return Dismissed(request);
    std::unique_ptr<QMessageBox> box = CreateMessageBox(owner, request);
    // Listed before exec so that a call to DismissMessageBoxes made from the box's own event loop
    // can reject it.
    OpenBoxes().push_back(box.get());
    box->exec();
    std::erase(OpenBoxes(), box.get());
    // If an end was requested while the box was up, any click is ignored.
    if (Application.EndRequested()) return DismissAnswer(request.Flags);
    QAbstractButton* clicked = box->clickedButton();
    // The clicked button is compared with each listed standard button; no click, or a button not
    // in the list, gives the dismiss answer.
    for (const ButtonChoice& choice : ButtonsOf(request.Flags)) {
        if (clicked != nullptr && clicked == box->button(choice.Button)) return choice.Id;
    }
    return DismissAnswer(request.Flags);
}

}  // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* owner, const MessageBoxRequest& request) {
    QString text = QString::fromStdString(request.Text);
    // Windows line ends become single breaks, so "\r\n" and "\n" show the same.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    auto box = std::make_unique<QMessageBox>(IconOf(request.Flags),
                                             QString::fromStdString(request.Caption), text,
                                             QMessageBox::NoButton, owner);
    const std::vector<ButtonChoice> buttons = ButtonsOf(request.Flags);
    for (const ButtonChoice& choice : buttons)
        box->addButton(choice.Button)->setText(QString::fromUtf8(choice.Text));
    // The default nibble is an index into the buttons: MB_DEFBUTTON2 is 0x100, which shifts to 1,
    // the second button. MB_DEFBUTTON3 with Yes/No gives 2, which is out of range, so no default
    // is set.
    size_t defaultIndex = ((request.Flags & MB_DEFMASK) >> 8);
    if (defaultIndex < buttons.size()) box->setDefaultButton(buttons[defaultIndex].Button);
    // A single button is also the escape button; otherwise Cancel is, and where Cancel is not
    // among the buttons, button() yields null.
    box->setEscapeButton(box->button(buttons.size() == 1 ? buttons.front().Button
                                                         : QMessageBox::Cancel));
    return box;
}

// Follows the button sets of ButtonsOf, so the answer is always one of the box's own IDs.
int DismissAnswer(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDOK;
    }
}

void DismissMessageBoxes() {
    // Walks a copy, so changes to the list made while boxes are rejected do not disturb the loop.
    for (QMessageBox* box : std::vector<QMessageBox*>(OpenBoxes())) box->reject();
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // The old handler is moved out before the new one is stored, and handed back so the caller can
    // restore it.
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
               unsigned flags) {
    MessageBoxRequest request{owner, text, caption, flags};
    // Past this point nothing is shown, a handler is not asked, and the text is not noted.
    if (Application.EndRequested()) return Dismissed(request);
    NoteShownBox(text);
    // An installed handler answers even on headless platforms and without an application object.
    if (Handler()) {
        MessageBoxHandler handler = Handler();  // a handler may replace itself
        return handler(request);
    }
    return ShowBox(owner, request);
}

}  // namespace lcl
