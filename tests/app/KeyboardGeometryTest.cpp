// The forms a driver types into, with the real on-screen keyboard up (ctest runs this binary on
// virtual X displays of 240 x 320 and 480 x 640, with and without a window manager): after a tap
// on each entry field (or on a cell of the grid) the keyboard is in front, the field typed into
// is in sight above it, every other control can still be reached (the rows that scroll are
// scrolled to it) and every text is seen whole.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/FormCases.h"
#include "tests/app/ScreenUnderTest.h"
#include "tests/platform/lcl/ScreenChecks.h"

namespace {

using app_test::Form;
using app_test::FormCase;

QRect Global(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The entry fields a driver types into, in the form's tab order.
std::vector<QWidget*> EntryFields(lcl::TForm& form) {
    std::vector<QWidget*> fields;
    QWidget* w = &form;
    do {
        w = w->nextInFocusChain();
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (edit != nullptr && edit->window() == &form && edit->isVisible() && edit->isEnabled() &&
            !edit->isReadOnly()) {
            fields.push_back(edit);
        }
    } while (w != &form && w != nullptr);
    return fields;
}

bool KeyboardUp() {
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    return keyboard->isVisible() && !keyboard->keyboardRectangle().isEmpty();
}

// True when what the screen shows where the keyboard is, is the form's own picture of that part.
bool FormCoversTheKeyboard(lcl::TForm& form, const QRect& keyboard) {
    const QRect covered = keyboard.intersected(Global(&form));
    if (covered.isEmpty()) return false;
    const QImage onScreen =
        form.screen()
            ->grabWindow(0, covered.x(), covered.y(), covered.width(), covered.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QRect inForm(form.mapFromGlobal(covered.topLeft()), covered.size());
    const QImage own = form.grab(inForm).toImage().convertToFormat(QImage::Format_RGB32);
    return onScreen == own;
}

// What keeps the driver, while the keyboard is up, from seeing the field typed into, from
// reaching another control or from reading a text whole; empty when nothing does.
std::string WhatIsOutOfReach(lcl::TForm& form, QWidget* typedInto) {
    if (!KeyboardUp()) return "the keyboard is not up";
    const QRect keyboard = QGuiApplication::inputMethod()->keyboardRectangle().toRect();
    std::string wrong;
    auto add = [&wrong](const std::string& what) { wrong += (wrong.empty() ? "" : "; ") + what; };
    if (FormCoversTheKeyboard(form, keyboard)) add("the keyboard is behind the form");
    const QRect outer = app_test::OuterOnScreen(form);
    if (!app_test::WorkArea().contains(outer)) {
        add("the form lies at " + lcl_test::Text(outer) + " off the screen");
    }
    if (typedInto != nullptr) {
        const QRect at = Global(typedInto);
        const std::string hides = lcl_test::WhatHides(typedInto);
        if (!hides.empty() || at.intersects(keyboard)) {
            add("the field typed into, " + lcl_test::Name(typedInto) + ", is out of sight at " +
                lcl_test::Text(at) + (hides.empty() ? "" : ": " + hides));
        }
    }
    const std::string unseen = app_test::WhatCannotBeSeen(form, keyboard);
    if (!unseen.empty()) add(unseen);
    return wrong;
}

class FormWithKeyboard : public app_test::ScreenForms,
                         public ::testing::WithParamInterface<FormCase> {
  protected:
    FormWithKeyboard() { DataModule1->Konfigurace.ZobrazitSWKBD = true; }
};

TEST_P(FormWithKeyboard, EveryControlIsWithinReachAndEveryTextWholeWhileTyping) {
    ASSERT_TRUE(app_test::WithKeyboard()) << "run through ctest on a virtual display";
    lcl::TForm* form = GetParam().open(*this);
    ASSERT_NE(form, nullptr);
    DataModule1->Konfigurace.ZobrazitSWKBD = true;  // also after a downloaded configuration
    ASSERT_EQ(app_test::WaitUntilRight([&] {
                  return form->windowHandle() != nullptr && form->windowHandle()->isExposed()
                             ? ""
                             : "the form is not on the screen";
              }),
              "");
    if (GetParam().typing == app_test::Typing::GridCells) {
        auto* grid = form->findChild<QAbstractItemView*>("DBGrid1");
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->model()->rowCount(), 0);
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(app_test::WaitUntilRight([&] { return WhatIsOutOfReach(*form, nullptr); }), "")
            << "after a tap on a cell of the grid";
        return;
    }
    const std::vector<QWidget*> fields = EntryFields(*form);
    ASSERT_FALSE(fields.empty());
    for (QWidget* field : fields) {
        QTest::mouseClick(field, Qt::LeftButton);
        EXPECT_EQ(app_test::WaitUntilRight([&] { return WhatIsOutOfReach(*form, field); }), "")
            << "typing into " << lcl_test::Name(field);
    }
}

// The keyboard comes up again in front of the next form that asks for it: the cash receipt,
// left with "Zpět", then the note download, which puts the focus into its number at once; and
// with no tap of the driver's, the form's controls are within reach above it.
TEST_F(FormWithKeyboard, ComesUpInFrontOfEachFormThatAsksForIt) {
    ASSERT_TRUE(app_test::WithKeyboard()) << "run through ctest on a virtual display";
    for (const char* name : {"CashReceipt", "NoteDownload"}) {
        lcl::TForm* form = Form(name).open(*this);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(app_test::WaitUntilRight([&] {
                      if (!KeyboardUp()) return std::string("the keyboard is not up");
                      const QRect keyboard =
                          QGuiApplication::inputMethod()->keyboardRectangle().toRect();
                      return std::string(FormCoversTheKeyboard(*form, keyboard)
                                             ? "the keyboard is behind the form"
                                             : "");
                  }),
                  "")
            << name;
        EXPECT_EQ(app_test::WaitUntilRight([&] { return WhatIsOutOfReach(*form, nullptr); }), "")
            << name;
        QTest::mouseClick(form->findChild<QPushButton*>("Button2"), Qt::LeftButton);  // "Zpět"
        ASSERT_EQ(
            app_test::WaitUntilRight([] { return KeyboardUp() ? "the keyboard is still up" : ""; }),
            "")
            << name;
    }
}

// The keyboard's text-selection handles: small windows that take no focus.
bool IsSelectionHandle(const QWindow& window) {
    return window.type() == Qt::ToolTip && window.flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Counts the selection handles the keyboard shows.
class HandlesShown : public QObject {
  public:
    HandlesShown() { qApp->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWindowType() &&
            IsSelectionHandle(*static_cast<QWindow*>(watched))) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

// No compositing manager runs on the virtual displays, as on a handheld in kiosk mode: there
// the keyboard's selection handles, drawn on a transparent ground, would be black squares over
// the form. The cash receipt opens with its amount selected and the keyboard up, which brings
// the handles; none stays on the screen.
TEST_F(FormWithKeyboard, NoSelectionHandleCoversTheFormWithoutACompositingManager) {
    ASSERT_TRUE(app_test::WithKeyboard()) << "run through ctest on a virtual display";
    HandlesShown handles;
    lcl::TForm* form = Form("CashReceipt").open(*this);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(app_test::WaitUntilRight([&]() -> std::string {
                  if (!KeyboardUp()) return "the keyboard is not up";
                  if (handles.count == 0) return "the keyboard has shown no selection handle";
                  for (QWindow* window : QGuiApplication::topLevelWindows()) {
                      if (IsSelectionHandle(*window) && window->isVisible()) {
                          return "a selection handle is on the screen at " +
                                 lcl_test::Text(window->geometry());
                      }
                  }
                  return "";
              }),
              "");
}

INSTANTIATE_TEST_SUITE_P(Forms, FormWithKeyboard, ::testing::ValuesIn(app_test::TypingForms()),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                             return app_test::CaseName(info.param);
                         });

}  // namespace
