/*
 * Tests window titles and posted messages carried over Unix-domain sockets in the runtime
 * directory. Each test runs under TempRuntime, so XDG_RUNTIME_DIR points at a fresh temporary
 * directory and every path from WindowChannel lands there. A WindowMessageListener holds the
 * channel of a title and hands messages to its handler while Qt events are processed; FindWindow
 * locates the channel and PostMessage sends a message to it. The tests therefore pump events until
 * the expected messages arrive, and cover other processes, leftover and live channels,
 * permissions, naming and broken input.
 */
#include "platform/winapi/WindowMessages.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/platform/winapi/TempRuntime.h"

namespace {

using Message = std::tuple<uint32_t, uintptr_t, intptr_t>;

class WindowMessagesTest : public winapi_test::TempRuntime {
protected:
    // Every listener needs the Qt application, so it is made before each test and then lives for
    // the whole process.
    void SetUp() override { winapi_test::GuiApplication(); }

    winapi::WindowMessageListener::Handler Recorder() {
        // Appends each message to received in arrival order, so tests can compare exact sequences.
        return [this](uint32_t m, uintptr_t w, intptr_t l) { received.emplace_back(m, w, l); };
    }
    void WaitFor(size_t count) {
        // Waits at most five seconds, pumping events in slices of up to 20 ms; on timeout it
        // returns quietly and the test's comparison reports the shortfall.
        QDeadlineTimer deadline(5000);
        while (received.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    std::vector<Message> received;
};

TEST_F(WindowMessagesTest, MessagePostedToTheTitleReachesTheListener) {
    winapi::WindowMessageListener listener("Veskodky", Recorder());
    ASSERT_TRUE(listener.Listening());
    auto window = winapi::FindWindow("Veskodky");
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(winapi::PostMessage(*window, winapi::WM_USER + 1, 0, 0));
    // A negative lParam must arrive unchanged, as the -3 in the expected list shows.
    EXPECT_TRUE(winapi::PostMessage(*window, 0x402, 7, -3));
    WaitFor(2);
    EXPECT_EQ(received, (std::vector<Message>{{0x401, 0, 0}, {0x402, 7, -3}}));
}

TEST_F(WindowMessagesTest, MessageFromAnotherProcessArrives) {
    winapi::WindowMessageListener listener("Veskodky", Recorder());
    // The child finds the window and posts on its own, and its exit status tells whether both
    // calls succeeded; _exit skips the exit handlers and static destructors the child inherited.
    pid_t child = fork();
    if (child == 0) {
        auto window = winapi::FindWindow("Veskodky");
        _exit(window && winapi::PostMessage(*window, 0x401, 0, 0) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The message is only read once the parent pumps events, which starts after the child has
    // exited.
    WaitFor(1);
    EXPECT_EQ(received, (std::vector<Message>{{0x401, 0, 0}}));
}

TEST_F(WindowMessagesTest, NoWindowWithTheTitleIsFoundWhenNoneListens) {
    EXPECT_FALSE(winapi::FindWindow("Veskodky").has_value());
    {
        winapi::WindowMessageListener listener("Veskodky", Recorder());
        // A listener for one title does not make a different title findable.
        EXPECT_FALSE(winapi::FindWindow("Start programu").has_value());
    }
    EXPECT_FALSE(winapi::FindWindow("Veskodky").has_value());  // gone with the listener
}

TEST_F(WindowMessagesTest, ChannelLeftByAnEndedProcessIsTakenOver) {
    // A socket file nobody listens on any more, as a killed process leaves it.
    const std::string path = winapi::WindowChannel("Veskodky");
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);
    // The leftover file is still found by title, but posting to it fails because nothing accepts
    // the connection.
    auto stale = winapi::FindWindow("Veskodky");
    ASSERT_TRUE(stale.has_value());
    EXPECT_FALSE(winapi::PostMessage(*stale, 0x401, 0, 0));

    // A new listener must take over the leftover file and then receive normally.
    winapi::WindowMessageListener listener("Veskodky", Recorder());
    ASSERT_TRUE(listener.Listening());
    EXPECT_TRUE(winapi::PostMessage(*winapi::FindWindow("Veskodky"), 0x401, 0, 0));
    WaitFor(1);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(WindowMessagesTest, LiveChannelIsNotTakenOver) {
    winapi::WindowMessageListener first("Veskodky", Recorder());
    std::vector<Message> second;
    // A second listener on a live channel reports that it is not listening, and its handler never
    // gets the message.
    winapi::WindowMessageListener other("Veskodky", [&](uint32_t m, uintptr_t w, intptr_t l) {
        second.emplace_back(m, w, l);
    });
    EXPECT_TRUE(first.Listening());
    EXPECT_FALSE(other.Listening());
    winapi::PostMessage(*winapi::FindWindow("Veskodky"), 0x401, 0, 0);
    WaitFor(1);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(second.empty());
}

// Only this user may reach the channel, and making it leaves nothing else in the directory.
TEST_F(WindowMessagesTest, TheChannelIsTheOwnersAlone) {
    {
        winapi::WindowMessageListener listener("Veskodky", Recorder());
        ASSERT_TRUE(listener.Listening());
        struct stat info {};
        ASSERT_EQ(lstat(winapi::WindowChannel("Veskodky").c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        // The permission bits must be exactly 0700 and the owner must be the current user.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, getuid());
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            names.push_back(entry.path().filename().string());
        // The directory holds only the channel, named window- followed by the title.
        EXPECT_EQ(names, std::vector<std::string>{"window-Veskodky"});

        // A connection still open when the window goes away is no trouble.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, winapi::WindowChannel("Veskodky").c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        // Pumping lets the listener accept the connection before the socket is closed and the
        // listener destroyed.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        close(fd);
    }
    // Destroying the listener removes its socket file.
    EXPECT_TRUE(std::filesystem::is_empty(Dir()));
}

TEST_F(WindowMessagesTest, TitlesMapToDistinctChannelNamesInTheRuntimeDirectory) {
    const std::string a = winapi::WindowChannel("Veskodky");
    EXPECT_EQ(a, Dir() + "/window-Veskodky");
    // A title with non-ASCII letters and one with a path part must each map to a single file
    // directly in the runtime directory; the slash search starts past the directory and its
    // separator.
    const std::string b = winapi::WindowChannel("Načtení nastavení");
    const std::string c = winapi::WindowChannel("../x");
    EXPECT_NE(a, b);
    EXPECT_EQ(b.find('/', Dir().size() + 1), std::string::npos);
    EXPECT_EQ(c.find('/', Dir().size() + 1), std::string::npos);
}

TEST_F(WindowMessagesTest, ShortOrGarbledDataIsIgnored) {
    winapi::WindowMessageListener listener("Veskodky", Recorder());
    const std::string path = winapi::WindowChannel("Veskodky");
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(write(fd, "abc", 3), 3);  // cut short: no whole message
    close(fd);
    // A whole message after the broken connection shows the listener still works, and the extra
    // pumping makes sure the three bytes add no message of their own.
    winapi::PostMessage(*winapi::FindWindow("Veskodky"), 0x401, 0, 0);
    WaitFor(1);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(received, (std::vector<Message>{{0x401, 0, 0}}));
}

}  // namespace
