// A virtual X display of the test's own (Xvfb) at a given screen size, with a window manager
// (openbox) on it when asked. Both end with the object, and with the test process should it
// die first.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class VirtualDisplay {
  public:
    // size: "240x320"; windowManager: openbox runs on the display once it is up.
    VirtualDisplay(const std::string& size, bool windowManager) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            error_ = "no pipe for Xvfb";
            return;
        }
        xvfb_ = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                       size + "x24", "-nolisten", "tcp"},
                      {}, pipeFds[1]);
        ::close(pipeFds[1]);
        std::string number;
        pollfd reading{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&reading, 1, 20000) == 1 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(pipeFds[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            error_ = "Xvfb did not start";
            return;
        }
        name_ = ":" + number;
        if (windowManager && !StartWindowManager()) return;
        ready_ = true;
    }

    ~VirtualDisplay() {
        for (pid_t pid : {windowManager_, xvfb_}) {
            if (pid <= 0) continue;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (!readyFile_.empty()) std::filesystem::remove(readyFile_);
    }

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }  // ":N", for DISPLAY

  private:
    // openbox runs its start-up command once it manages the screen: that command marks it ready.
    bool StartWindowManager() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "veskodky-wm-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            error_ = "no file for the window manager's start";
            return false;
        }
        ::close(fd);
        readyFile_ = pattern;
        std::filesystem::remove(readyFile_);
        windowManager_ = Spawn({"/usr/bin/openbox", "--startup", "touch " + readyFile_},
                               {"DISPLAY=" + name_}, -1);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(readyFile_)) {
            int status = 0;
            if (windowManager_ <= 0 || ::waitpid(windowManager_, &status, WNOHANG) != 0) {
                windowManager_ = -1;
                error_ = "openbox did not start (is it installed? scripts/setup.sh installs it)";
                return false;
            }
            if (std::chrono::steady_clock::now() > limit) {
                error_ = "openbox did not come up within 30 s";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The child ends when the test process does; its output goes nowhere; keepFd stays open.
    static pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       int keepFd) {
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        for (int std : {0, 1, 2}) ::dup2(null, std);
        for (int other = 3; other < 1024; ++other) {
            if (other != keepFd) ::close(other);
        }
        for (const std::string& variable : env) ::putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    pid_t xvfb_ = -1;
    pid_t windowManager_ = -1;
    std::string name_;
    std::string readyFile_;
    std::string error_;
    bool ready_ = false;
};

}  // namespace test_support
