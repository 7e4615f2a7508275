/*
 * Checks the single-instance rule by starting the built program as separate processes. The running
 * instance is either the fixture's in-process menu or an earlier child process. A second start
 * ends with code 0, creates no files in its own directory and brings the running program's last
 * form forward. Without a window it ends quietly, and a killed program's abandoned token lets the
 * next start run and report the unclean end. A missing program directory ends with code 1 and is
 * not created.
 */
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>

#include "core/app/HlavniProgram.h"
#include "platform/winapi/NamedMutex.h"
#include "tests/core/app/MainMenuFixture.h"

namespace {

const QString kProgram = QStringLiteral(VESKODKY_PROGRAM_DIR "/Veskodky");

class SecondStartTest : public core_test::MainMenuFixture {
  protected:
    // The program itself with a program directory of its own and this test's runtime directory.
    void StartProgram(QProcess& process, const std::string& home) {
        std::filesystem::create_directories(home);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VESKODKY_HOME", QString::fromStdString(home));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(kProgram, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    bool DirectoryIsEmpty(const std::string& dir) {
        // Hidden entries count as well, so any file left by a start makes the directory non-empty.
        return QDir(QString::fromStdString(dir))
            .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Waits until a running program answers on its window's channel (message 0 is ignored).
    bool WaitForWindow() {
        QDeadlineTimer deadline(30000);  // a start under a loaded machine
        while (!deadline.hasExpired()) {
            auto window = winapi::FindWindow("Veskodky");
            if (window && winapi::PostMessage(*window, 0, 0, 0)) return true;
            QThread::msleep(20);
        }
        return false;
    }
    std::string OtherHome(const char* name) const { return UserHome() + "/" + name; }
};

TEST_F(SecondStartTest, SecondStartEndsAtOnceAndBringsTheFormShownLastForward) {
    // The in-process fixture takes the token first, so the spawned program is the second start.
    // The document list is opened over the menu so there is a last form to bring forward.
    ASSERT_TRUE(JedinaInstance());
    ShowMainMenu();
    FrmMainVesk->Button1->setEnabled(true);
    FrmMainVesk->Button1->click();
    Settle();
    FrmMainVesk->activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), FrmMainVesk);

    QProcess second;
    StartProgram(second, OtherHome("second"));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(DirectoryIsEmpty(OtherHome("second"))) << "the second start created files";

    QDeadlineTimer deadline(5000);
    while (QApplication::activeWindow() != DokladForm && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(QApplication::activeWindow(), DokladForm);
}

TEST_F(SecondStartTest, TheTokenIsHeldOnlyOnce) {
    ASSERT_TRUE(JedinaInstance());
    EXPECT_FALSE(JedinaInstance());
}

TEST_F(SecondStartTest, SecondStartWithoutAWindowEndsQuietly) {
    // The token is held here with no window named Veskodky in this process, since the test never
    // shows the menu. The second start must still end with code 0 and create nothing.
    auto token = winapi::NamedMutex::Create(kJmenoInstance);
    ASSERT_TRUE(token);
    ASSERT_EQ(token->WaitFor(0), winapi::WAIT_OBJECT_0);
    QProcess second;
    StartProgram(second, OtherHome("second"));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(DirectoryIsEmpty(OtherHome("second")));
}

TEST_F(SecondStartTest, AfterTheRunningProgramWasKilledTheNextStartRunsAndReportsIt) {
    // Freeing the in-process menu leaves the first child's window as the only Veskodky window that
    // WaitForWindow and the later starts can find.
    Free(FrmMainVesk);  // the running program here is a process of its own
    QProcess first;
    StartProgram(first, OtherHome("program"));
    ASSERT_TRUE(WaitForWindow());

    QProcess second;
    StartProgram(second, OtherHome("program"));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();  // power loss: the token is abandoned, the marker stays
    first.waitForFinished(10000);
    EXPECT_TRUE(core_test::FileExists(OtherHome("program") + "/Spusteno.Dat"));

    QProcess third;
    StartProgram(third, OtherHome("program"));
    // The third start, after the kill, must come up. Its error output is printed if it does not.
    ASSERT_TRUE(WaitForWindow()) << third.readAllStandardError().toStdString();
    // It runs as the program: a further start finds it and ends, and it goes on.
    QProcess fourth;
    StartProgram(fourth, OtherHome("program"));
    ASSERT_TRUE(fourth.waitForFinished(30000));
    EXPECT_EQ(fourth.exitCode(), 0);
    EXPECT_EQ(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished(10000);
    const std::string errors = third.readAllStandardError().toStdString();
    EXPECT_NE(errors.find("Program nebyl minule řádně ukončen."), std::string::npos) << errors;
    const std::string log = core_test::ReadFile(OtherHome("program") + "/Veskodky.Log");
    // Each overlapping match advances the search by one. Two starts are expected in the log, the
    // first and the third, because the second and fourth ended before logging.
    size_t starts = 0;
    for (size_t at = 0; (at = log.find("Spusteni programu verze: 1.16.", at)) != std::string::npos;
         ++at) {
        ++starts;
    }
    EXPECT_EQ(starts, 2u) << log;
}

TEST_F(SecondStartTest, UnusableProgramDirectoryEndsWithAMessageAndExitCodeOne) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VESKODKY_HOME", QString::fromStdString(OtherHome("missing")));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_NE(errors.find("Adresář programu " + OtherHome("missing") + "/ neexistuje."),
              std::string::npos)
        << errors;
    // The program must end without creating the missing directory.
    EXPECT_FALSE(std::filesystem::exists(OtherHome("missing")));
}

}  // namespace
