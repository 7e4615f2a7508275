/*
 * Tests NamedMutex, a lock token shared between processes through a file in the runtime directory.
 * Create gives a handle, and WaitFor tries to take the token. It answers WAIT_OBJECT_0 when taken,
 * WAIT_TIMEOUT while another process holds it, and WAIT_ABANDONED when the last owner died or
 * closed its handle without Release. HoldInChild forks a process that takes the token, so
 * ownership across processes can be tested. The last tests check how RuntimeDirectory falls back
 * when XDG_RUNTIME_DIR is unusable.
 */
#include "platform/winapi/NamedMutex.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/platform/winapi/TempRuntime.h"

namespace {

using winapi::NamedMutex;

class NamedMutexTest : public winapi_test::TempRuntime {
protected:
    // A child process that takes the token, reports on a pipe and then either waits to be
    // killed or ends at once without releasing it.
    pid_t HoldInChild(const std::string& name, bool waitToBeKilled) {
        // The pipe makes the parent wait until the child really holds the token, so the parent's
        // own WaitFor cannot run first.
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            // Each side closes the pipe end it does not use. If the child dies before writing, the
            // parent's read then gets end of file and the read check fails.
            close(fds[0]);
            auto token = NamedMutex::Create(name);
            // 'y' is sent only when the handle was created and WaitFor did not time out.
            char result = (token && token->WaitFor(0) != winapi::WAIT_TIMEOUT) ? 'y' : 'n';
            (void)!write(fds[1], &result, 1);
            if (waitToBeKilled) pause();
            // _exit runs no destructors, so the token is never released or closed in the ordinary
            // way.
            _exit(0);
        }
        close(fds[1]);
        char result = 0;
        EXPECT_EQ(read(fds[0], &result, 1), 1);
        close(fds[0]);
        EXPECT_EQ(result, 'y');
        return pid;
    }
};

TEST_F(NamedMutexTest, FreeTokenIsOwnedAndASecondHandleTimesOut) {
    auto first = NamedMutex::Create("VarevizoDID");
    auto second = NamedMutex::Create("VarevizoDID");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->WaitFor(0), winapi::WAIT_OBJECT_0);
    EXPECT_TRUE(first->Owned());
    // A handle that already owns the token may wait on it again and succeed.
    EXPECT_EQ(first->WaitFor(0), winapi::WAIT_OBJECT_0);  // the owner may wait again
    EXPECT_EQ(second->WaitFor(0), winapi::WAIT_TIMEOUT);
    // A 30 ms wait still times out while the first handle owns the token.
    EXPECT_EQ(second->WaitFor(30), winapi::WAIT_TIMEOUT);
    EXPECT_FALSE(second->Owned());
    first->Release();
    // After Release the other handle gets a plain WAIT_OBJECT_0, not WAIT_ABANDONED.
    EXPECT_EQ(second->WaitFor(0), winapi::WAIT_OBJECT_0);
}

TEST_F(NamedMutexTest, DifferentNamesAreDifferentTokens) {
    auto a = NamedMutex::Create("VarevizoDID");
    auto b = NamedMutex::Create("Jiny");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->WaitFor(0), winapi::WAIT_OBJECT_0);
    EXPECT_EQ(b->WaitFor(0), winapi::WAIT_OBJECT_0);
}

TEST_F(NamedMutexTest, TokenOfAKilledProcessIsAbandoned) {
    pid_t child = HoldInChild("VarevizoDID", true);
    auto token = NamedMutex::Create("VarevizoDID");
    ASSERT_TRUE(token);
    // While the child is alive the token is taken. After the kill and waitpid, the waiter gets
    // WAIT_ABANDONED and becomes the owner.
    EXPECT_EQ(token->WaitFor(0), winapi::WAIT_TIMEOUT);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(token->WaitFor(0), winapi::WAIT_ABANDONED);
    EXPECT_TRUE(token->Owned());
}

TEST_F(NamedMutexTest, TokenOfAProcessThatEndedWithoutReleasingIsAbandoned) {
    pid_t child = HoldInChild("VarevizoDID", false);
    // waitpid makes sure the child has ended before the token is tried.
    waitpid(child, nullptr, 0);
    auto token = NamedMutex::Create("VarevizoDID");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->WaitFor(0), winapi::WAIT_ABANDONED);
}

TEST_F(NamedMutexTest, ClosingAnOwnedHandleFreesTheToken) {
    // The temporary handle is destroyed at the end of this statement without Release, so the next
    // owner sees the token as abandoned.
    NamedMutex::Create("VarevizoDID")->WaitFor(0);  // owned, then closed at once
    auto token = NamedMutex::Create("VarevizoDID");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->WaitFor(0), winapi::WAIT_ABANDONED);
}

// An empty name, a name with a path part and ".." are all refused with nullptr.
TEST_F(NamedMutexTest, NamesThatAreNotPlainFileNamesAreRefused) {
    EXPECT_EQ(NamedMutex::Create(""), nullptr);
    EXPECT_EQ(NamedMutex::Create("../VarevizoDID"), nullptr);
    EXPECT_EQ(NamedMutex::Create(".."), nullptr);
}

TEST_F(NamedMutexTest, TokenLivesInTheRuntimeDirectory) {
    auto token = NamedMutex::Create("VarevizoDID");
    ASSERT_TRUE(token);
    // The lock file is the name plus ".lock", inside the directory RuntimeDirectory returns.
    EXPECT_EQ(token->Path(), Dir() + "/VarevizoDID.lock");
    EXPECT_EQ(winapi::RuntimeDirectory(), Dir());
}

// XDG_RUNTIME_DIR points at a directory that does not exist, so a directory under TMPDIR is used
// instead. rfind(..., 0) == 0 is a prefix test, and the directory must have mode 0700.
TEST(RuntimeDirectory, WithoutXdgRuntimeDirAPrivateTemporaryDirectoryIsUsed) {
    QTemporaryDir tmp;
    winapi_test::ScopedEnv tmpdir("TMPDIR", tmp.path().toStdString());
    winapi_test::ScopedEnv runtime("XDG_RUNTIME_DIR", tmp.path().toStdString() + "/missing");
    const std::string dir = winapi::RuntimeDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.rfind(tmp.path().toStdString() + "/", 0), 0u) << dir;
    struct stat info {};
    ASSERT_EQ(stat(dir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    auto token = NamedMutex::Create("VarevizoDID");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->WaitFor(0), winapi::WAIT_OBJECT_0);
}

// The fallback directory is made ahead of time, writable by others. chmod is needed because
// mkdir's mode is reduced by the umask. RuntimeDirectory then returns an empty string, and Create
// fails.
TEST(RuntimeDirectory, AFallbackDirectoryOthersCanWriteIsRefused) {
    QTemporaryDir tmp;
    winapi_test::ScopedEnv tmpdir("TMPDIR", tmp.path().toStdString());
    winapi_test::ScopedEnv runtime("XDG_RUNTIME_DIR", "");
    const std::string dir = tmp.path().toStdString() + "/veskodky-runtime-" +
                            std::to_string(getuid());
    ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
    chmod(dir.c_str(), 0777);
    EXPECT_EQ(winapi::RuntimeDirectory(), "");
    EXPECT_EQ(NamedMutex::Create("VarevizoDID"), nullptr);
}

}  // namespace
