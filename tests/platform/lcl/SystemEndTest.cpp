// The system's request to end: a real SIGTERM or SIGINT becomes a queued end of the program
// that closes the main form through its handlers, dismisses what waits for the user and lets
// the work of a running handler finish first.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <csignal>
#include <string>
#include <vector>

#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/Forms.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

// A form that records its events into a shared list.
class RecordingForm : public lcl::TForm {
  public:
    RecordingForm(std::vector<std::string>& events, std::string name) {
        OnShow = [&events, name] { events.push_back(name + " show"); };
        OnCloseQuery = [&events, name](bool&) { events.push_back(name + " closequery"); };
        OnClose = [&events, name](lcl::TCloseAction&) { events.push_back(name + " close"); };
    }
};

class SystemEndTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        lcl_test::TestApplication();
        lcl::Application.ListenForSystemEnd();
    }
    void TearDown() override {
        lcl::Application.StopListeningForSystemEnd();
        lcl::Application.SetMainForm(nullptr);
        lcl::Application.ResetTerminated();
    }
    lcl_test::MessageBoxResponder boxes;
    std::vector<std::string> events;
};

TEST_P(SystemEndTest, TheSignalClosesTheMainFormThroughItsHandlersAndEndsTheLoop) {
    RecordingForm main(events, "main");
    lcl::Application.SetMainForm(&main);
    QTimer::singleShot(0, &main, [signal = GetParam()] { std::raise(signal); });
    lcl::Application.Run();
    EXPECT_TRUE(lcl::Application.EndRequested());
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_FALSE(main.Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"main show", "main closequery", "main close"}));
}

TEST_P(SystemEndTest, AModalFormUpWhenTheSignalComesIsClosedAndNoneWaitsAfterwards) {
    RecordingForm main(events, "main");
    RecordingForm dialog(events, "dialog");
    lcl::Application.SetMainForm(&main);
    int result = lcl::mrNone, again = lcl::mrNone;
    QTimer::singleShot(0, &main, [&, signal = GetParam()] {
        QTimer::singleShot(0, &dialog, [signal] { std::raise(signal); });
        result = dialog.ShowModal();
        again = dialog.ShowModal();  // asked once more after the request: returns at once
    });
    lcl::Application.Run();
    EXPECT_EQ(result, lcl::mrCancel);
    EXPECT_EQ(again, lcl::mrCancel);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"main show", "dialog show", "dialog closequery",
                                                "dialog close", "main closequery", "main close"}));
}

TEST_P(SystemEndTest, WorkRunningInAHandlerGoesOnToItsEndBeforeTheLoopEnds) {
    RecordingForm main(events, "main");
    lcl::Application.SetMainForm(&main);
    QTimer::singleShot(0, &main, [&, signal = GetParam()] {
        events.push_back("step 1");
        std::raise(signal);
        // The work lets window messages through between its steps, as an import does.
        QDeadlineTimer limit(30000);
        while (!lcl::Application.EndRequested() && !limit.hasExpired()) {
            lcl::Application.ProcessMessages();
        }
        events.push_back("step 2");
        lcl::Application.ProcessMessages();
        events.push_back("step 3");
    });
    lcl::Application.Run();
    events.push_back("loop ended");
    EXPECT_EQ(events, (std::vector<std::string>{"main show", "step 1", "main closequery",
                                                "main close", "step 2", "step 3", "loop ended"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SystemEndTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

class EndRequestTest : public ::testing::Test {
  protected:
    void SetUp() override { lcl_test::TestApplication(); }
    void TearDown() override {
        lcl::Application.SetMainForm(nullptr);
        lcl::Application.ResetTerminated();
    }
    lcl_test::MessageBoxResponder boxes;
    std::vector<std::string> events;
};

// After the request nobody is there to answer: every box gives the answer of its dismissal
// without being asked.
TEST_F(EndRequestTest, AfterTheRequestEveryBoxGivesItsDismissAnswerAtOnce) {
    lcl::Application.RequestEnd();
    const struct {
        unsigned flags;
        int answer;
    } cases[] = {
        {lcl::MB_OK, lcl::IDOK},
        {lcl::MB_OKCANCEL, lcl::IDCANCEL},
        {lcl::MB_YESNO, lcl::IDNO},
        {lcl::MB_YESNOCANCEL, lcl::IDCANCEL},
        {lcl::MB_RETRYCANCEL, lcl::IDCANCEL},
        {lcl::MB_ABORTRETRYIGNORE, lcl::IDABORT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lcl::MessageBox(nullptr, "Pokračovat?", "Otázka", c.flags), c.answer) << c.flags;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// A request while the program is still starting: the loop does not start, the main form is
// closed through its handlers without being shown.
TEST_F(EndRequestTest, ARequestBeforeTheLoopClosesTheMainFormAndRunReturnsAtOnce) {
    RecordingForm main(events, "main");
    lcl::Application.SetMainForm(&main);
    lcl::Application.RequestEnd(SIGTERM);
    lcl::Application.Run();
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_EQ(events, (std::vector<std::string>{"main closequery", "main close"}));
}

// ... and while the main form is being shown, before the loop has started.
TEST_F(EndRequestTest, ARequestWhileTheMainFormIsShownClosesItBeforeTheLoop) {
    RecordingForm main(events, "main");
    main.OnShow = [&] {
        events.push_back("main show");
        lcl::Application.RequestEnd(SIGTERM);
    };
    lcl::Application.SetMainForm(&main);
    lcl::Application.Run();
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_FALSE(main.Visible());
    EXPECT_EQ(events, (std::vector<std::string>{"main show", "main closequery", "main close"}));
}

// After the orderly end the process ends by the signal that asked for it; without one it
// goes on. Run in a child process, which may die of it.
TEST(EndBySignalTest, TheProcessEndsByTheSignalThatAskedAndOnlyThen) {
    for (const int signal : {SIGTERM, SIGINT, 0}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            lcl::Application.ResetTerminated();
            lcl::Application.RequestEnd(signal);
            lcl::Application.EndBySignal();
            ::_exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
        }
    }
}

}  // namespace
