// The system's request to end turned into a queued call on the GUI thread: the handler of
// SIGTERM and SIGINT only writes the signal's number into a pipe (all it does is safe in a
// signal handler); a socket notifier reads the pipe in the message loop and asks the
// application to end.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <iterator>

#include "platform/lcl/Application.h"

namespace lcl {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

int pipeEnds[2] = {-1, -1};
struct sigaction previous[std::size(kSignals)];
bool listening = false;

void OnEndSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request; the byte may go.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = savedErrno;
}

QPointer<QSocketNotifier>& Notifier() {
    static QPointer<QSocketNotifier> notifier;
    return notifier;
}

void ReadRequests() {
    unsigned char numbers[64];
    int first = 0;
    ssize_t got;
    while ((got = ::read(pipeEnds[0], numbers, sizeof numbers)) > 0) {
        if (first == 0) first = numbers[0];
    }
    if (first != 0) Application.RequestEnd(first);
}

}  // namespace

void TApplication::ListenForSystemEnd() {
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    if (Notifier() == nullptr && QCoreApplication::instance() != nullptr) {
        auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read,
                                             QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { ReadRequests(); });
        Notifier() = notifier;
    }
    if (listening) return;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a blocking call that the signal interrupts goes on
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous[i]);
    listening = true;
}

void TApplication::StopListeningForSystemEnd() {
    if (!listening) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
    listening = false;
}

}  // namespace lcl
