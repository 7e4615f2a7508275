/*
 * Keeps the run state that Run, Terminate and RequestEnd share: a flag that ends the loop, a flag
 * and signal number for an end request, and a pointer to the running loop, so that a handler can
 * stop it.
 */
#include "platform/lcl/Application.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>

#include "platform/lcl/Dialogs.h"
#include "platform/lcl/ErrorReports.h"
#include "platform/lcl/Forms.h"

namespace lcl {

TApplication Application;

void TApplication::Run() {
    terminated_ = false;
    // Closing the last window does not end the program; only Terminate stops the loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (mainForm_ != nullptr && !endRequested_) mainForm_->Show();
    if (endRequested_) {
        // Asked to end while the program was starting or showing its main form: the main form
        // closes before the loop runs.
        if (mainForm_ != nullptr) mainForm_->Close();
        terminated_ = true;
        return;
    }
    // Showing the main form can run handlers that call Terminate; then no loop starts.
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

void TApplication::RequestEnd(int signal) {
    if (endRequested_) return;
    endRequested_ = true;
    endSignal_ = signal;
    DismissMessageBoxes();
    CloseModalForms();
    // Before Run the loop pointer is null, and Run closes the main form itself.
    if (mainForm_ != nullptr && loop_ != nullptr) mainForm_->Close();
    Terminate();
}

void TApplication::EndBySignal() {
    if (endSignal_ == 0) return;
    std::fflush(nullptr);
    // The signal goes back to its default action and is unblocked, so raising it ends the process
    // as the signal would have without a handler.
    std::signal(endSignal_, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, endSignal_);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(endSignal_);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::ShowException(const std::exception& error) { ShowException(error.what()); }

void TApplication::ShowException(const std::string& message) {
    ShowExceptionBox(message, Title);
}

void TApplication::Guarded(const std::function<void()>& action) {
    try {
        // Only std::exception is caught; anything else propagates.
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
