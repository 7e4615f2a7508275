/*
 * Tests the message-box layer and the Screen object. A MessageBoxResponder scripts answers: Expect
 * queues a box with its answer, each box shown takes the next expectation, and Shown and Pending
 * tell what was answered and what remains. A missing, different or unexpected box, or one raised
 * with no responder, becomes a nonfatal failure carrying a recognisable message. With no handler,
 * an offscreen box is dismissed and written to stderr. The cursor and size tests check that Screen
 * keeps one override cursor and lets tests fix the screen size.
 */
#include "platform/lcl/Dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "platform/lcl/Screen.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

using lcl_test::MessageBoxResponder;

// Expect calls chain. The second expectation sets only Caption and Answer, and the box it meets
// still passes with its own text and flags, so those fields are not checked.
TEST(MessageBoxResponder, AnswersExpectedBoxesInOrderAndRecordsThem) {
    lcl_test::TestApplication();
    QWidget owner;
    MessageBoxResponder boxes;
    boxes.Expect({.Caption = "Ukončení programu",
                  .Text = "Opravu ukončit program?",
                  .Flags = lcl::MB_YESNO | lcl::MB_ICONQUESTION,
                  .Answer = lcl::IDNO})
        .Expect({.Caption = "Tisk", .Answer = lcl::IDOK});
    EXPECT_EQ(lcl::MessageBox(&owner, "Opravu ukončit program?", "Ukončení programu",
                              lcl::MB_YESNO | lcl::MB_ICONQUESTION),
              lcl::IDNO);
    EXPECT_EQ(lcl::MessageBox(nullptr, "Vytiskni: chyba", "Tisk", lcl::MB_OK), lcl::IDOK);
    // Each recorded entry keeps the request as given, so the first box's owner and the second's
    // null owner can both be compared, and Pending reaching zero shows nothing was left
    // unanswered.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Request.Owner, &owner);
    EXPECT_EQ(boxes.Shown()[1].Request.Owner, nullptr);
    EXPECT_EQ(boxes.Shown()[1].Request.Text, "Vytiskni: chyba");
    EXPECT_EQ(boxes.Pending(), 0u);
}

// The block holds the responder's whole life, so its report, made at the call or at scope exit, is
// the one nonfatal failure matched against "unexpected message box".
TEST(MessageBoxResponder, UnexpectedBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxResponder boxes;
            lcl::MessageBox(nullptr, "Nečekané", "Chyba", lcl::MB_OK);
        },
        "unexpected message box");
}

// Only the caption disagrees with the expectation, so a caption mismatch alone fails the match.
TEST(MessageBoxResponder, DifferentBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxResponder boxes;
            boxes.Expect({.Caption = "Tisk", .Answer = lcl::IDYES});
            lcl::MessageBox(nullptr, "text", "Jiný", lcl::MB_YESNO);
        },
        "differs");
}

// Nothing is shown inside the block, so the pending expectation can only be reported when the
// responder goes out of scope.
TEST(MessageBoxResponder, BoxThatNeverCameFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxResponder boxes;
            boxes.Expect({.Caption = "Tisk"});
        },
        "was not shown");
}

// No responder exists and no application is set up here, so MessageBox itself must raise the
// failure.
TEST(MessageBoxResponder, BoxOutsideAResponderFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(lcl::MessageBox(nullptr, "text", "caption", lcl::MB_OK),
                            "outside a responder");
}

// DismissAnswer maps the button set to the answer of a dismissed box: Cancel when offered, No for
// yes/no, OK for OK alone and Abort for abort/retry/ignore. Icon bits do not change any case here.
TEST(MessageBox, DismissingGivesCancelNoOrOk) {
    struct Case {
        unsigned Flags;
        int Answer;
    };
    const Case cases[] = {
        {lcl::MB_OK | lcl::MB_ICONSTOP, lcl::IDOK},
        {lcl::MB_OKCANCEL, lcl::IDCANCEL},
        {lcl::MB_YESNO | lcl::MB_ICONQUESTION, lcl::IDNO},
        {lcl::MB_YESNOCANCEL, lcl::IDCANCEL},
        {lcl::MB_RETRYCANCEL, lcl::IDCANCEL},
        {lcl::MB_ABORTRETRYIGNORE, lcl::IDABORT},
    };
    for (const Case& c : cases) EXPECT_EQ(lcl::DismissAnswer(c.Flags), c.Answer) << c.Flags;
}

TEST(MessageBox, WithoutHandlerOffscreenTheBoxIsDismissed) {
    lcl_test::TestApplication();
    // The returned handler is kept and set back right after the call. The empty handler forces the
    // offscreen path, whose report is captured from stderr.
    lcl::MessageBoxHandler saved = lcl::SetMessageBoxHandler({});
    testing::internal::CaptureStderr();
    const int answer = lcl::MessageBox(nullptr, "Opravu?", "Konec", lcl::MB_YESNO);
    const std::string output = testing::internal::GetCapturedStderr();
    lcl::SetMessageBoxHandler(saved);
    EXPECT_EQ(answer, lcl::IDNO);
    EXPECT_NE(output.find("Konec"), std::string::npos);
    EXPECT_NE(output.find("Opravu?"), std::string::npos);
}

// Hourglass is set twice, yet a single crDefault clears the override, so repeated requests do not
// push a second cursor.
TEST(Screen, HourGlassCursorIsSetAndRestoredOnce) {
    lcl_test::TestApplication();
    lcl::Screen.SetCursor(lcl::crHourGlass);
    lcl::Screen.SetCursor(lcl::crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crHourGlass);
    lcl::Screen.SetCursor(lcl::crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
}

// The test size overrides Width and Height until ResetSize. After that only a positive width is
// expected from the platform screen.
TEST(Screen, SizeForTestsReplacesTheScreenSize) {
    lcl_test::TestApplication();
    lcl::Screen.SetSizeForTests(480, 640);
    EXPECT_EQ(lcl::Screen.Width(), 480);
    EXPECT_EQ(lcl::Screen.Height(), 640);
    lcl::Screen.ResetSize();
    EXPECT_GT(lcl::Screen.Width(), 0);
}

}  // namespace
