// The application object: main form, message loop, termination, pending-message processing
// and the default report of errors that no handler caught.
#pragma once

#include <exception>
#include <functional>
#include <string>

class QAbstractButton;
class QEventLoop;

namespace lcl {

class TForm;

class TApplication {
public:
    // The form whose close ends the message loop.
    void SetMainForm(TForm* form) { mainForm_ = form; }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until the main form closes or
    // Terminate is called. Needs a QApplication.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ResetTerminated() { terminated_ = false; }

    // Lets pending window messages through (QCoreApplication::processEvents).
    static void ProcessMessages();

    // Caption of the default error report.
    std::string Title = "Veskodky";

    // Default report of an error no handler caught: a message box with the error text, caption
    // Title, stop icon, OK button. The program goes on.
    void ShowException(const std::exception& error);
    void ShowException(const std::string& message);

    // Runs the action; an error escaping it gets the default report instead of reaching Qt.
    void Guarded(const std::function<void()>& action);

private:
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    QEventLoop* loop_ = nullptr;
};

extern TApplication Application;

// Connects the button's click to the handler, run under Application.Guarded.
void OnClick(QAbstractButton* button, std::function<void()> handler);

}  // namespace lcl
