/*
 * Checks the message-box layer from two sides. A MessageBoxResponder answers each box it was told
 * to expect, in the order Expect queued them, and keeps every request it answered. It reports an
 * unexpected box, a box that differs from the expectation, an expectation never met and a box
 * raised with no responder alive, each as a nonfatal test failure. Without a handler, a box
 * offscreen is dismissed: its caption and text go to stderr and its answer follows from the flags
 * alone. Boxes built by CreateMessageBox are checked for their Czech button texts, default button
 * and title, and the Screen cases check the hourglass override and the test screen size.
 */
#include "platform/lcl/Dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "platform/lcl/Screen.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

using lcl_test::MessageBoxResponder;

// Expect returns the responder, so expectations chain. The second expectation gives only Caption
// and Answer, and the box it answers has its own text and flags, so fields left out of an
// expectation are not compared.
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
    // Shown keeps the full request of each answered box, owner included, so a null owner is
    // recorded as null. A Pending count of zero means both expectations were used.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Request.Owner, &owner);
    EXPECT_EQ(boxes.Shown()[1].Request.Owner, nullptr);
    EXPECT_EQ(boxes.Shown()[1].Request.Text, "Vytiskni: chyba");
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST(MessageBoxResponder, UnexpectedBoxFailsTheTest) {
    // The responder lives inside the checked block, so whatever it reports, at the call or when it
    // goes out of scope, counts as the single nonfatal failure whose message must contain the
    // given text.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxResponder boxes;
            lcl::MessageBox(nullptr, "Nečekané", "Chyba", lcl::MB_OK);
        },
        "unexpected message box");
}

// Only the caption differs ("Jiný" against "Tisk"), and that alone is enough for the box to count
// as different.
TEST(MessageBoxResponder, DifferentBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxResponder boxes;
            boxes.Expect({.Caption = "Tisk", .Answer = lcl::IDYES});
            lcl::MessageBox(nullptr, "text", "Jiný", lcl::MB_YESNO);
        },
        "differs");
}

// No box is ever raised, so the report can only come when the responder leaves the block with its
// expectation still pending.
TEST(MessageBoxResponder, BoxThatNeverCameFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxResponder boxes;
            boxes.Expect({.Caption = "Tisk"});
        },
        "was not shown");
}

// TestApplication is not called and no responder exists, so MessageBox itself must report the
// failure.
TEST(MessageBoxResponder, BoxOutsideAResponderFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(lcl::MessageBox(nullptr, "text", "caption", lcl::MB_OK),
                            "outside a responder");
}

// DismissAnswer gives what a box returns when it is closed instead of answered. Cancel wins where
// the flags offer it, a yes/no box gives No, a lone OK gives OK, and abort/retry/ignore gives
// Abort. In these cases the icon bits leave the answer unchanged.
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
    // SetMessageBoxHandler returns the handler it replaces. Passing an empty one leaves no
    // handler, so the box takes the offscreen path, and the old handler is put back before the
    // checks so later tests get it.
    lcl::MessageBoxHandler saved = lcl::SetMessageBoxHandler({});
    // Only the MessageBox call is captured, so any caption and text found in the output came from
    // that box.
    testing::internal::CaptureStderr();
    const int answer = lcl::MessageBox(nullptr, "Opravu?", "Konec", lcl::MB_YESNO);
    const std::string output = testing::internal::GetCapturedStderr();
    lcl::SetMessageBoxHandler(saved);
    EXPECT_EQ(answer, lcl::IDNO);
    EXPECT_NE(output.find("Konec"), std::string::npos);
    EXPECT_NE(output.find("Opravu?"), std::string::npos);
}

// The buttons speak Czech on every box, under Czech texts.
TEST(MessageBox, ButtonsAreInCzech) {
    // The second argument to CreateMessageBox lists an owner, the text, the caption and the flags.
    // The returned box is read directly for its buttons, default and title.
    lcl_test::TestApplication();
    struct Case {
        unsigned Flags;
        QStringList Texts;
        QString Default;
    };
    const Case cases[] = {
        {lcl::MB_YESNO | lcl::MB_ICONQUESTION, {"Ano", "Ne"}, "Ano"},
        {lcl::MB_YESNO | lcl::MB_DEFBUTTON2, {"Ano", "Ne"}, "Ne"},
        {lcl::MB_OK | lcl::MB_ICONSTOP, {"OK"}, "OK"},
        {lcl::MB_OKCANCEL, {"OK", "Storno"}, "OK"},
        {lcl::MB_YESNOCANCEL, {"Ano", "Ne", "Storno"}, "Ano"},
        {lcl::MB_RETRYCANCEL, {"Opakovat", "Storno"}, "Opakovat"},
        {lcl::MB_ABORTRETRYIGNORE, {"Přerušit", "Opakovat", "Ignorovat"}, "Přerušit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flags);
        auto box = lcl::CreateMessageBox(nullptr, {nullptr, "Uložit doklad?", "Doklad", c.Flags});
        QStringList texts;
        for (QAbstractButton* button : box->buttons()) texts << button->text();
        texts.sort();  // the box orders them by role
        QStringList expected = c.Texts;
        expected.sort();
        EXPECT_EQ(texts.join("|").toStdString(), expected.join("|").toStdString());
        // ASSERT returns from the whole test, so a box without a default button ends the remaining
        // cases too instead of dereferencing null.
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text().toStdString(), c.Default.toStdString());
        EXPECT_EQ(box->windowTitle().toStdString(), "Doklad");
    }
}

TEST(Screen, HourGlassCursorIsSetAndRestoredOnce) {
    lcl_test::TestApplication();
    // Two hourglass requests followed by one crDefault must leave no override cursor, so repeated
    // requests do not stack overrides.
    lcl::Screen.SetCursor(lcl::crHourGlass);
    lcl::Screen.SetCursor(lcl::crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crHourGlass);
    lcl::Screen.SetCursor(lcl::crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
}

TEST(Screen, SizeForTestsReplacesTheScreenSize) {
    lcl_test::TestApplication();
    // SetSizeForTests makes Width and Height report 480 by 640 until ResetSize. After the reset
    // only a positive width is checked, since the platform screen's size is not fixed.
    lcl::Screen.SetSizeForTests(480, 640);
    EXPECT_EQ(lcl::Screen.Width(), 480);
    EXPECT_EQ(lcl::Screen.Height(), 640);
    lcl::Screen.ResetSize();
    EXPECT_GT(lcl::Screen.Width(), 0);
}

}  // namespace
