/*
 * Exercises TForm's behaviour on top of Qt widgets through SampleForm, which logs its form events
 * and button clicks into one list so tests can compare their order. While KeyPreview is on, keys
 * typed into a control reach the form's key handlers first; a handler may zero a key to swallow it
 * or replace it, and Enter and Escape then go to the default and cancel buttons. Close runs
 * OnCloseQuery and then OnClose, whose action keeps, hides, minimises or frees the form. ShowModal
 * runs until a modal result is set and the close query accepts it. FormTest resets Application's
 * main form and terminated flag after each test, and its responder answers the error boxes raised
 * by throwing handlers.
 */
#include "platform/lcl/Forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lcl/Application.h"
#include "platform/lcl/Screen.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

// A form with an edit box and three buttons, recording what its events and controls see.
class SampleForm : public lcl::TForm {
  public:
    // The widgets go into the layout in the order edit, ok, other, cancel, which is the tab order
    // SelectNext walks. OnCloseQuery and OnClose copy allowClose and closeAction, so a test steers
    // closing by setting those fields first.
    SampleForm() {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName("Edit1");
        ok = new QPushButton("OK", this);
        other = new QPushButton("Other", this);
        cancel = new QPushButton("Cancel", this);
        for (QWidget* w : std::initializer_list<QWidget*>{edit, ok, other, cancel}) {
            layout->addWidget(w);
        }
        QObject::connect(ok, &QPushButton::clicked, [this] { events.push_back("ok"); });
        QObject::connect(other, &QPushButton::clicked, [this] { events.push_back("other"); });
        QObject::connect(cancel, &QPushButton::clicked, [this] { events.push_back("cancel"); });
        QObject::connect(edit, &QLineEdit::returnPressed,
                         [this] { events.push_back("edit return"); });
        OnShow = [this] { events.push_back("show"); };
        OnActivate = [this] { events.push_back("activate"); };
        OnHide = [this] { events.push_back("hide"); };
        OnCloseQuery = [this](bool& canClose) {
            events.push_back("closequery");
            canClose = allowClose;
        };
        OnClose = [this](lcl::TCloseAction& action) {
            events.push_back("close");
            action = closeAction;
        };
    }

    // processEvents lets the show and activation events arrive, so "show" and "activate" are
    // already logged when Show returns to the test.
    void ShowAndSettle() {
        Show();
        QApplication::processEvents();
    }

    QLineEdit* edit;
    QPushButton* ok;
    QPushButton* other;
    QPushButton* cancel;
    std::vector<std::string> events;
    bool allowClose = true;
    // With caHide, Close only hides the form, so forms created on the stack stay valid after
    // closing.
    lcl::TCloseAction closeAction = lcl::TCloseAction::caHide;
};

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override { lcl_test::TestApplication(); }
    // Application outlives each test, so a main form or terminated flag left by a test that ran
    // the loop is cleared here.
    void TearDown() override {
        lcl::Application.SetMainForm(nullptr);
        lcl::Application.ResetTerminated();
    }
    lcl_test::MessageBoxResponder boxes;
};

// ---- key preview ----

TEST_F(FormTest, KeyHandlerSeesEachKeyOnceBeforeTheControl) {
    SampleForm form;
    form.ShowAndSettle();
    form.edit->setFocus();
    std::vector<int> down;
    std::string textWhenSeen = "unset";
    // The handler records the edit's text at the moment each key is seen, which shows whether the
    // edit had already taken the previous key.
    form.OnKeyDown = [&](int& key, lcl::TShiftState) {
        down.push_back(key);
        textWhenSeen = form.edit->text().toStdString();
    };
    QTest::keyClick(form.edit, Qt::Key_A);
    // Up is ignored by the edit and travels on to the form: the handler still runs once.
    QTest::keyClick(form.edit, Qt::Key_Up);
    // Each key is seen once, as 'A' and VK_UP, even though the edit ignores Up and the key travels
    // on to the form.
    EXPECT_EQ(down, (std::vector<int>{'A', lcl::VK_UP}));
    EXPECT_EQ(textWhenSeen, "a");  // when Up was seen, the edit had taken the "a" already
    EXPECT_EQ(form.edit->text().toStdString(), "a");
}

TEST_F(FormTest, ConsumedKeysNeverReachTheControls) {
    SampleForm form;
    form.ShowAndSettle();
    form.edit->setFocus();
    form.SetDefaultButton(form.ok);
    form.SetCancelButton(form.cancel);
    form.OnKeyDown = [](int& key, lcl::TShiftState) {
        // Zeroing a key in OnKeyDown stops it before the edit, the default button and the cancel
        // button, so of the four keys only Y is typed.
        if (key == lcl::VK_RETURN || key == lcl::VK_ESCAPE || key == 'X') key = 0;
    };
    QTest::keyClick(form.edit, Qt::Key_Return);
    QTest::keyClick(form.edit, Qt::Key_Escape);
    QTest::keyClick(form.edit, Qt::Key_X);
    QTest::keyClick(form.edit, Qt::Key_Y);
    EXPECT_EQ(form.edit->text().toStdString(), "y");
    // The first logged entry is "show"; none of the later ones may be a click or the edit's return
    // signal.
    std::vector<std::string> afterShow(form.events.begin() + 1, form.events.end());
    for (const std::string& e : afterShow) EXPECT_NE(e, "ok") << "Enter reached the form";
    for (const std::string& e : afterShow) EXPECT_NE(e, "edit return");
    for (const std::string& e : afterShow) EXPECT_NE(e, "cancel");
}

TEST_F(FormTest, KeyUpHandlerConsumesReleases) {
    SampleForm form;
    form.ShowAndSettle();
    std::vector<int> up;
    // OnKeyUp gets the released keys as VK codes, in order, even with the focus on a button.
    form.OnKeyUp = [&](int& key, lcl::TShiftState) {
        up.push_back(key);
        key = 0;
    };
    QTest::keyClick(form.ok, Qt::Key_Insert);
    QTest::keyClick(form.ok, Qt::Key_Down);
    EXPECT_EQ(up, (std::vector<int>{lcl::VK_INSERT, lcl::VK_DOWN}));
}

TEST_F(FormTest, KeyPressHandlerSeesAndChangesTypedCharacters) {
    SampleForm form;
    form.ShowAndSettle();
    form.edit->setFocus();
    std::u32string seen;
    // The character is passed by reference: changing it types the new one, and zero drops it.
    // Enter arrives as '\r', so seen ends with it while the edit's text gets nothing from Enter.
    form.OnKeyPress = [&](char32_t& ch) {
        seen += ch;
        if (ch == U'.') ch = U',';  // decimal point typed as comma
        if (ch == U'q') ch = 0;
    };
    QTest::keyClicks(form.edit, "1.5q");
    QTest::keyClick(form.edit, Qt::Key_Return);
    EXPECT_EQ(form.edit->text().toStdString(), "1,5");
    EXPECT_EQ(seen, std::u32string(U"1.5q\r"));
}

TEST_F(FormTest, KeyHandlerCanReplaceTheKey) {
    SampleForm form;
    form.ShowAndSettle();
    form.SetCancelButton(form.cancel);
    // The replaced key is handled as Escape from then on, so the cancel button is clicked.
    form.OnKeyDown = [](int& key, lcl::TShiftState) {
        if (key == lcl::VK_INSERT) key = lcl::VK_ESCAPE;
    };
    QTest::keyClick(form.edit, Qt::Key_Insert);
    EXPECT_EQ(form.events.back(), "cancel");
}

TEST_F(FormTest, KeyPreviewOffLeavesKeysToTheControls) {
    SampleForm form;
    form.ShowAndSettle();
    // With KeyPreview off, OnKeyDown is never called, so its zeroing cannot swallow the key and
    // "b" is typed.
    form.KeyPreview = false;
    int calls = 0;
    form.OnKeyDown = [&](int& key, lcl::TShiftState) {
        ++calls;
        key = 0;
    };
    QTest::keyClick(form.edit, Qt::Key_B);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(form.edit->text().toStdString(), "b");
}

// With preview on or off, arrow keys leave the focus on the ok button, yet they still reach
// OnKeyUp. In the edit they still move the cursor: setText leaves it at 2 in "ab", and Left brings
// it to 1.
TEST_F(FormTest, ArrowKeysLeaveTheFocusOnAButtonButStillWorkInAnEdit) {
    SampleForm form;
    form.ShowAndSettle();
    form.SetActiveControl(form.ok);
    std::vector<int> up;
    form.OnKeyUp = [&](int& key, lcl::TShiftState) { up.push_back(key); };
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
        QTest::keyClick(form.ok, key);
        EXPECT_EQ(form.ActiveControl(), form.ok);
    }
    EXPECT_EQ(up, (std::vector<int>{lcl::VK_DOWN, lcl::VK_RIGHT, lcl::VK_UP, lcl::VK_LEFT}));
    form.KeyPreview = false;
    QTest::keyClick(form.ok, Qt::Key_Down);
    EXPECT_EQ(form.ActiveControl(), form.ok);
    form.edit->setText("ab");
    form.SetActiveControl(form.edit);
    QTest::keyClick(form.edit, Qt::Key_Left);
    EXPECT_EQ(form.edit->cursorPosition(), 1);
}

// ---- default and cancel buttons ----

TEST_F(FormTest, EnterClicksTheDefaultAndEscapeTheCancelButton) {
    // Expected order: Return in the edit fires the edit's own signal and then clicks ok. Escape
    // from the edit and from Other both click cancel, and Return on the focused Other clicks Other
    // only.
    SampleForm form;
    form.SetDefaultButton(form.ok);
    form.SetCancelButton(form.cancel);
    form.ShowAndSettle();
    form.events.clear();
    QTest::keyClick(form.edit, Qt::Key_Return);
    QTest::keyClick(form.edit, Qt::Key_Escape);
    QTest::keyClick(form.other, Qt::Key_Escape);
    QTest::keyClick(form.other, Qt::Key_Return);  // a focused button takes Enter itself
    EXPECT_EQ(form.events,
              (std::vector<std::string>{"edit return", "ok", "cancel", "cancel", "other"}));
}

TEST_F(FormTest, WithoutCancelButtonEscapeLeavesTheFormOpen) {
    SampleForm form;
    form.ShowAndSettle();
    QTest::keyClick(form.edit, Qt::Key_Escape);
    // Without a cancel button, Escape from the edit leaves the form shown.
    EXPECT_TRUE(form.Visible());
}

TEST_F(FormTest, DisabledCancelButtonIsNotClicked) {
    SampleForm form;
    form.SetCancelButton(form.cancel);
    // The cancel button is disabled, so Escape clicks nothing and the log stays empty.
    form.cancel->setEnabled(false);
    form.ShowAndSettle();
    form.events.clear();
    QTest::keyClick(form.edit, Qt::Key_Escape);
    EXPECT_TRUE(form.events.empty());
}

// ---- show, activate, close ----

TEST_F(FormTest, ShowRunsOnShowThenOnActivate) {
    SampleForm form;
    form.ShowAndSettle();
    ASSERT_GE(form.events.size(), 2u);
    EXPECT_EQ(form.events[0], "show");
    EXPECT_EQ(form.events[1], "activate");
    // Besides the order of the two events, ActiveForm must name the form that was shown last.
    EXPECT_EQ(lcl::ActiveForm(), &form);
}

// Nothing else hands the activation on without a window manager: the form below hears it is in
// front again when the form over it closes; a form that goes while another is in front changes
// nothing.
TEST_F(FormTest, TheFormShownBeforeIsActivatedWhenTheActiveFormGoes) {
    struct Case {
        const char* name;
        int going;                           // index of the form that is closed or hidden
        std::vector<const char*> activated;  // forms that hear they are in front again
    };
    const Case cases[] = {
        {"the top one closes", 2, {"middle"}},
        {"one below it is hidden", 1, {}},
    };
    for (const Case& c : cases) {
        // The three forms are shown bottom, middle, top, so the top one is active before anything
        // goes.
        SampleForm forms[3];
        const char* names[] = {"bottom", "middle", "top"};
        for (SampleForm& form : forms) form.ShowAndSettle();
        ASSERT_EQ(QApplication::activeWindow(), &forms[2]) << c.name;
        for (SampleForm& form : forms) form.events.clear();
        // Case index 2 closes the top form; index 1 hides the middle form while the top one stays
        // in front.
        if (c.going == 2) {
            forms[c.going].Close();
        } else {
            forms[c.going].Hide();
        }
        // The loop runs processEvents twenty times so that any posted activation work has settled
        // before the logs are read.
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        std::vector<const char*> activated;
        for (int i = 0; i < 3; ++i) {
            for (const std::string& event : forms[i].events) {
                if (event == "activate") activated.push_back(names[i]);
            }
        }
        EXPECT_EQ(std::vector<std::string>(activated.begin(), activated.end()),
                  std::vector<std::string>(c.activated.begin(), c.activated.end()))
            << c.name;
        // After the top form closes, the middle one must be active; after the middle one hides,
        // the top one stays active.
        QWidget* expected = c.going == 2 ? static_cast<QWidget*>(&forms[1]) : &forms[2];
        EXPECT_EQ(QApplication::activeWindow(), expected) << c.name;
    }
}

TEST_F(FormTest, CloseAsksThenRunsOnCloseThenHides) {
    SampleForm form;
    form.ShowAndSettle();
    form.events.clear();
    form.Close();
    // With the default caHide action, Close logs "closequery", "close" and "hide" in that order
    // and leaves the form hidden.
    EXPECT_EQ(form.events, (std::vector<std::string>{"closequery", "close", "hide"}));
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, RefusedCloseQueryKeepsTheFormAndSkipsOnClose) {
    SampleForm form;
    form.ShowAndSettle();
    // When OnCloseQuery refuses, OnClose never runs and the form stays visible, whichever way the
    // close was asked for.
    form.allowClose = false;
    form.events.clear();
    form.Close();
    form.close();  // the window's own close button goes the same way
    EXPECT_EQ(form.events, (std::vector<std::string>{"closequery", "closequery"}));
    EXPECT_TRUE(form.Visible());
}

TEST_F(FormTest, CloseActions) {
    {
        SampleForm form;
        form.ShowAndSettle();
        // caNone keeps the form shown. caMinimize keeps it visible but minimised.
        form.closeAction = lcl::TCloseAction::caNone;
        form.Close();
        EXPECT_TRUE(form.Visible());
    }
    {
        SampleForm form;
        form.ShowAndSettle();
        form.closeAction = lcl::TCloseAction::caMinimize;
        form.Close();
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(form.WindowState(), lcl::TWindowState::wsMinimized);
    }
    {
        // The caFree form is on the heap, since closing it deletes it. QPointer turns null when
        // the object is destroyed, and the handle is read beforehand so FindForm can be asked
        // about it afterwards.
        auto* form = new SampleForm;
        QPointer<SampleForm> alive(form);
        const lcl::HWND handle = form->Handle();
        form->ShowAndSettle();
        form->closeAction = lcl::TCloseAction::caFree;
        form->Close();
        // The freeing is posted as a deferred delete, so it is flushed here before the checks.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(lcl::FindForm(handle), nullptr);
    }
}

TEST_F(FormTest, ErrorInAHandlerIsReportedAndTheProgramGoesOn) {
    SampleForm form;
    // The exception from OnShow becomes a box with the exception text and MB_OK | MB_ICONSTOP, and
    // the form is still shown.
    form.OnShow = [] { throw std::runtime_error("Tabulka neni otevrena"); };
    boxes.Expect({.Caption = "Veskodky",
                  .Text = "Tabulka neni otevrena",
                  .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    form.ShowAndSettle();
    EXPECT_TRUE(form.Visible());
}

TEST_F(FormTest, ErrorInCloseQueryKeepsTheFormOpen) {
    SampleForm form;
    form.ShowAndSettle();
    // A throwing close query is reported and counts as a refusal, so the form stays open.
    form.OnCloseQuery = [](bool&) { throw std::runtime_error("chyba"); };
    boxes.Expect({.Caption = "Veskodky", .Text = "chyba"});
    form.Close();
    EXPECT_TRUE(form.Visible());
}

TEST_F(FormTest, MinimisedThenNormalThenShowLeavesTheFormNormalAndVisible) {
    SampleForm form;
    // Minimised and then set back to normal before its first show, the form must come up normal
    // and visible, both to Qt and to WindowState.
    form.SetWindowState(lcl::TWindowState::wsMinimized);
    form.SetWindowState(lcl::TWindowState::wsNormal);
    form.ShowAndSettle();
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(form.WindowState(), lcl::TWindowState::wsNormal);
}

TEST_F(FormTest, AFormAlignedToTheClientAreaCoversTheWorkAreaInItsNormalState) {
    const QRect area = lcl::Screen.WorkAreaRect();
    SampleForm form;
    // alClient overrides the 200 by 100 size: in the normal state the frame covers exactly the
    // work area. Minimising it afterwards is still reported as minimised.
    form.SetAlign(lcl::TAlign::alClient);
    form.resize(200, 100);
    form.SetWindowState(lcl::TWindowState::wsMinimized);
    form.SetWindowState(lcl::TWindowState::wsNormal);
    form.ShowAndSettle();
    EXPECT_EQ(form.frameGeometry(), area);
    EXPECT_EQ(form.WindowState(), lcl::TWindowState::wsNormal);
    form.SetWindowState(lcl::TWindowState::wsMinimized);
    QApplication::processEvents();
    EXPECT_EQ(form.WindowState(), lcl::TWindowState::wsMinimized);
}

TEST_F(FormTest, AnyOtherFormIsKeptWithinTheWorkArea) {
    const QRect area = lcl::Screen.WorkAreaRect();
    const struct {
        const char* name;
        QRect designed;
    } cases[] = {
        {"larger than the area", QRect(0, 0, area.width() + 100, area.height() + 50)},
        {"past its right and bottom edges", QRect(area.right() - 50, area.bottom() - 40, 200, 100)},
        {"inside it", QRect(area.left() + 30, area.top() + 40, 200, 100)},
    };
    for (const auto& c : cases) {
        SampleForm form;
        // The minimum size equals the designed size, so the check also shows the clamp overriding
        // it. Frame is the frame size minus the client size. Example: a form 100 wider than the
        // area ends with width area.width minus the frame width.
        form.setMinimumSize(c.designed.size());
        form.resize(c.designed.size());
        form.move(c.designed.topLeft());
        form.ShowAndSettle();
        const QSize frame = form.frameGeometry().size() - form.size();
        EXPECT_TRUE(area.contains(form.frameGeometry())) << c.name;
        EXPECT_EQ(form.size(), c.designed.size().boundedTo(area.size() - frame)) << c.name;
    }
}

TEST_F(FormTest, ClosingTheMainFormEndsTheMessageLoop) {
    SampleForm form;
    lcl::Application.SetMainForm(&form);
    // The timer fires once Run has started the loop. Escape clicks cancel, which closes the main
    // form, so Run returns with Terminated set.
    QTimer::singleShot(0, &form, [&] { QTest::keyClick(form.edit, Qt::Key_Escape); });
    form.SetCancelButton(form.cancel);
    QObject::connect(form.cancel, &QPushButton::clicked, &form, [&] { form.Close(); });
    lcl::Application.Run();
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, RefusedCloseOfTheMainFormKeepsTheLoopRunning) {
    SampleForm form;
    form.allowClose = false;
    lcl::Application.SetMainForm(&form);
    bool stillRunning = false;
    QTimer::singleShot(0, &form, [&] { form.Close(); });
    // The refused close at 0 ms must leave the loop running; the check at 50 ms records that and
    // then ends Run itself.
    QTimer::singleShot(50, &form, [&] {
        stillRunning = !lcl::Application.Terminated() && form.Visible();
        lcl::Application.Terminate();
    });
    lcl::Application.Run();
    EXPECT_TRUE(stillRunning);
}

// ---- modal show ----

TEST_F(FormTest, ShowModalReturnsTheModalResultOfTheButton) {
    SampleForm form;
    // Clicking ok sets mrOk. The click is scheduled with a zero timer so it runs inside the modal
    // loop, where InModalLoop and isModal hold. After ShowModal returns, the form is hidden, no
    // longer modal, and was closed through OnCloseQuery.
    form.SetButtonModalResult(form.ok, lcl::mrOk);
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(form.InModalLoop());
        EXPECT_TRUE(form.isModal());
        form.ok->click();
    });
    EXPECT_EQ(form.ShowModal(), lcl::mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.events.front(), "show");
    EXPECT_NE(std::find(form.events.begin(), form.events.end(), "closequery"), form.events.end());
}

TEST_F(FormTest, ModalResultWaitsForTheCloseQuery) {
    SampleForm form;
    form.SetButtonModalResult(form.ok, lcl::mrOk);
    // The close query refuses first, so the click's mrOk is dropped and ModalResult reads mrNone.
    // Once closing is allowed, mrYes ends ShowModal.
    form.allowClose = false;
    int refused = -1;
    QTimer::singleShot(0, &form, [&] {
        form.ok->click();
        refused = form.ModalResult();
        form.allowClose = true;
        form.SetModalResult(lcl::mrYes);
    });
    EXPECT_EQ(form.ShowModal(), lcl::mrYes);
    EXPECT_EQ(refused, lcl::mrNone);
}

TEST_F(FormTest, ClosingAModalFormGivesCancel) {
    SampleForm form;
    QTimer::singleShot(0, &form, [&] { form.Close(); });
    // A plain Close with no modal result makes ShowModal return mrCancel.
    EXPECT_EQ(form.ShowModal(), lcl::mrCancel);
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, ModalFormHandlesKeysAndEvents) {
    SampleForm form;
    // Keys still work inside the modal loop: Escape clicks cancel, whose modal result mrCancel
    // ends ShowModal.
    form.SetCancelButton(form.cancel);
    form.SetButtonModalResult(form.cancel, lcl::mrCancel);
    QTimer::singleShot(0, &form, [&] { QTest::keyClick(form.edit, Qt::Key_Escape); });
    EXPECT_EQ(form.ShowModal(), lcl::mrCancel);
    EXPECT_NE(std::find(form.events.begin(), form.events.end(), "cancel"), form.events.end());
}

// ---- handles, focus ----

TEST_F(FormTest, HandlesIdentifyLiveFormsAndBringThemForward) {
    SampleForm first;
    SampleForm second;
    // Handles are nonzero, differ between forms and map back through FindForm. SetForegroundWindow
    // brings the minimised first form back to normal and in front, and handle 0 gives false.
    EXPECT_NE(first.Handle(), 0u);
    EXPECT_NE(first.Handle(), second.Handle());
    EXPECT_EQ(lcl::FindForm(first.Handle()), &first);
    first.ShowAndSettle();
    second.ShowAndSettle();
    ASSERT_EQ(QApplication::activeWindow(), &second);
    first.SetWindowState(lcl::TWindowState::wsMinimized);
    EXPECT_TRUE(lcl::SetForegroundWindow(first.Handle()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &first);
    EXPECT_EQ(first.WindowState(), lcl::TWindowState::wsNormal);
    EXPECT_FALSE(lcl::SetForegroundWindow(0));
}

TEST_F(FormTest, SelectNextFollowsTabStopsAndWraps) {
    SampleForm form;
    form.other->setEnabled(false);
    form.ShowAndSettle();
    form.SetActiveControl(form.edit);
    // SelectNext(true) moves forward and skips disabled controls, wrapping from cancel to edit;
    // SelectNext(false) wraps from edit back to cancel.
    form.SelectNext(true);
    EXPECT_EQ(form.ActiveControl(), form.ok);
    form.SelectNext(true);  // "Other" is disabled
    EXPECT_EQ(form.ActiveControl(), form.cancel);
    form.SelectNext(true);
    EXPECT_EQ(form.ActiveControl(), form.edit);
    form.SelectNext(false);
    EXPECT_EQ(form.ActiveControl(), form.cancel);
}

TEST_F(FormTest, CaptionIsTheWindowTitle) {
    SampleForm form;
    // SetCaption stores the text as the window title, so Caption and windowTitle agree, accented
    // letters included.
    form.SetCaption("Příjem obalů");
    EXPECT_EQ(form.Caption(), "Příjem obalů");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Příjem obalů"));
}

}  // namespace
