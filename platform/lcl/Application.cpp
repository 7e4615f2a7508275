#include "platform/lcl/Application.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include "platform/lcl/Dialogs.h"
#include "platform/lcl/ErrorReports.h"
#include "platform/lcl/Forms.h"

namespace lcl {

TApplication Application;

void TApplication::Run() {
    terminated_ = false;
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (mainForm_ != nullptr) mainForm_->Show();
    if (terminated_) return;
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
}

void TApplication::Terminate() {
    terminated_ = true;
    if (loop_ != nullptr) loop_->quit();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::ShowException(const std::exception& error) { ShowException(error.what()); }

void TApplication::ShowException(const std::string& message) {
    ShowExceptionBox(message, Title);
}

void TApplication::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void OnClick(QAbstractButton* button, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler = std::move(handler)] { Application.Guarded(handler); });
}

}  // namespace lcl
