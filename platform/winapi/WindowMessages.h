// Messages posted to a top-level window of another process, found by its title: the window
// listens on a local socket named after its title in the runtime directory.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QSocketNotifier;

namespace winapi {

constexpr uint32_t WM_USER = 0x400;

// A window of another process, as FindWindow finds it.
struct RemoteWindow {
    std::string Channel;  // local socket path
};

// The running window with this title (any process of this user); nothing when none listens.
std::optional<RemoteWindow> FindWindow(const std::string& title);
// Sends the message and returns at once; false when the window is gone.
bool PostMessage(const RemoteWindow& window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The receiving side: makes this process's window findable by its title and hands every
// message posted to it to the handler, on the GUI thread, from the message loop.
class WindowMessageListener : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(uint32_t message, uintptr_t wParam, intptr_t lParam)>;
    WindowMessageListener(const std::string& title, Handler handler, QObject* parent = nullptr);
    ~WindowMessageListener() override;

    // False when the title could not be claimed (the channel is in use by a live listener or
    // the runtime directory is unusable).
    bool Listening() const;

private:
    void AcceptConnections();
    void ReadFrom(int fd, QSocketNotifier* notifier, const std::shared_ptr<std::string>& buffer);

    int listening_ = -1;  // the channel's listening socket, -1 when not listening
    std::set<int> clients_;  // connections not yet ended
    std::string channel_;
    QSocketNotifier* acceptor_ = nullptr;
    Handler handler_;
};

// Local socket path of the window with this title.
std::string WindowChannel(const std::string& title);

}  // namespace winapi
