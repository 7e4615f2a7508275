/*
 * Checks the focus events attached to single controls. OnEnter and OnExit handlers run as
 * SetActiveControl moves focus from one edit to the next. An exception thrown from a handler is
 * turned into the default error box rather than escaping the event loop. A form deleted while one
 * of its edits has focus must not run that edit's exit handler once its own destructor has begun.
 */
#include "platform/lcl/FocusEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lcl/Forms.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

TEST(FocusEventsTest, EnterAndExitFollowTheFocusAndAnErrorGetsTheDefaultReport) {
    lcl_test::TestApplication();
    lcl_test::MessageBoxResponder boxes;
    lcl::TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    std::vector<std::string> events;
    lcl::OnEnter(first, [&] { events.push_back("enter 1"); });
    lcl::OnExit(first, [&] { events.push_back("exit 1"); });
    lcl::OnEnter(second, [&] { throw std::runtime_error("chyba"); });
    form.Show();
    // Focus changes arrive as events, so each Show and SetActiveControl is followed by
    // processEvents before anything is checked.
    QApplication::processEvents();

    form.SetActiveControl(first);
    QApplication::processEvents();
    // The box is expected only now, so it can only be met by the second edit's throwing enter
    // handler, with the exception message as its text.
    boxes.Expect({.Caption = "Veskodky", .Text = "chyba"});
    form.SetActiveControl(second);
    QApplication::processEvents();
    // The second edit's enter handler threw before logging anything, so only the first edit's
    // enter and exit appear.
    EXPECT_EQ(events, (std::vector<std::string>{"enter 1", "exit 1"}));
    EXPECT_EQ(boxes.Pending(), 0u);
}

// A form whose exit handler reads one of its own members.
class FormWithExitHandler : public lcl::TForm {
  public:
    explicit FormWithExitHandler(std::vector<std::string>& calls) : calls_(calls) {
        auto* layout = new QVBoxLayout(this);
        edit_ = new QLineEdit(this);
        layout->addWidget(edit_);
        // The destructor clears alive_, so the handler records "destroyed" if it runs once the
        // form's destructor has begun.
        lcl::OnExit(edit_, [this] { calls_.push_back(alive_ ? "alive" : "destroyed"); });
    }
    ~FormWithExitHandler() override { alive_ = false; }
    QLineEdit* edit_;

  private:
    std::vector<std::string>& calls_;
    bool alive_ = true;
};

TEST(FocusEventsTest, AFormDestroyedWithTheFocusInsideRunsNoHandlerOnItsRemains) {
    lcl_test::TestApplication();
    std::vector<std::string> calls;
    auto* form = new FormWithExitHandler(calls);
    form->Show();
    QApplication::processEvents();
    // The window is made active so the edit truly holds focus at the moment the form is deleted.
    form->activateWindow();
    form->SetActiveControl(form->edit_);
    QApplication::processEvents();
    delete form;
    QApplication::processEvents();
    // An "alive" entry is allowed; only a handler run after the destructor began fails the test.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroyed"), 0);
}

}  // namespace
