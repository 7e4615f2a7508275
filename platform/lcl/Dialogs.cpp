#include "platform/lcl/Dialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>
#include <iostream>

namespace lcl {
namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

struct ButtonChoice {
    QMessageBox::StandardButton Button;
    int Id;
};

std::vector<ButtonChoice> ButtonsOf(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT},
                    {QMessageBox::Retry, IDRETRY},
                    {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO},
                    {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default:
            return {{QMessageBox::Ok, IDOK}};
    }
}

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

int ShowBox(QWidget* owner, const MessageBoxRequest& request) {
    if (qApp == nullptr || Headless()) {
        std::cerr << "Message box \"" << request.Caption << "\": " << request.Text << std::endl;
        return DismissAnswer(request.Flags);
    }
    QString text = QString::fromStdString(request.Text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(IconOf(request.Flags), QString::fromStdString(request.Caption), text,
                    QMessageBox::NoButton, owner);
    const std::vector<ButtonChoice> buttons = ButtonsOf(request.Flags);
    for (const ButtonChoice& choice : buttons) box.addButton(choice.Button);
    size_t defaultIndex = ((request.Flags & MB_DEFMASK) >> 8);
    if (defaultIndex < buttons.size()) box.setDefaultButton(buttons[defaultIndex].Button);
    box.setEscapeButton(box.button(buttons.size() == 1 ? buttons.front().Button
                                                       : QMessageBox::Cancel));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonChoice& choice : buttons) {
        if (clicked != nullptr && clicked == box.button(choice.Button)) return choice.Id;
    }
    return DismissAnswer(request.Flags);
}

}  // namespace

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

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
               unsigned flags) {
    MessageBoxRequest request{owner, text, caption, flags};
    if (Handler()) {
        MessageBoxHandler handler = Handler();  // a handler may replace itself
        return handler(request);
    }
    return ShowBox(owner, request);
}

}  // namespace lcl
