// The application object: main form, message loop, termination, the system's request to end,
// pending-message processing and the default report of errors that no handler caught.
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
    // Forgets a Terminate and an end request (tests).
    void ResetTerminated() {
        terminated_ = false;
        endRequested_ = false;
        endSignal_ = 0;
    }

    // The system's request to end (SIGTERM, SIGINT) is caught from now on: the signal handler
    // only writes the signal's number to a pipe, and whatever message loop runs next (the main
    // one, a modal one, ProcessMessages) turns it into RequestEnd. Needs a QApplication.
    void ListenForSystemEnd();
    // The signals' actions as they were before (tests).
    void StopListeningForSystemEnd();
    // Ends the program as the main form's own close does, without waiting for anyone: the
    // message boxes and modal forms up now are dismissed, later ones give their dismiss answer
    // (a box) or mrCancel (ShowModal) at once, the main form is closed and the message loop
    // ends. Work running in a handler goes on to its end first, as after a close of the main
    // form. Before Run, Run closes the main form and returns at once. signal: what asked.
    void RequestEnd(int signal = 0);
    bool EndRequested() const { return endRequested_; }
    // After the orderly end: when a signal asked for it, the process ends by that signal, so
    // that its caller (a shell after Ctrl+C) sees why; returns otherwise.
    void EndBySignal();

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
    bool endRequested_ = false;
    int endSignal_ = 0;
    QEventLoop* loop_ = nullptr;
};

extern TApplication Application;

// Connects the button's click to the handler, run under Application.Guarded.
void OnClick(QAbstractButton* button, std::function<void()> handler);

}  // namespace lcl
