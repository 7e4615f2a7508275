/*
 * Forms are QDialog windows kept in a map under a counter handle, so FindForm and
 * SetForegroundWindow can find them. An application-wide KeyPreviewFilter gives key events inside
 * a form to PreviewKeyEvent first. PreviewKeyEvent runs OnKeyDown, OnKeyUp and OnKeyPress, then
 * resends the event, possibly changed and marked so it is not previewed twice. ShowModal runs a
 * local QEventLoop. Close and SetModalResult pass through RunCloseHandlers, OnCloseQuery then
 * OnClose, before hiding the form and ending that loop; closing_ blocks re-entry. windowState_ and
 * align_ are translated to Qt window states, and FitToWorkArea keeps the form inside the screen's
 * work area.
 */
#include "platform/lcl/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/lcl/Application.h"
#include "platform/lcl/FocusEvents.h"
#include "platform/lcl/Screen.h"

namespace lcl {
namespace {

// Each entry is added by the constructor and removed by the destructor.
std::unordered_map<HWND, TForm*>& Forms() {
    static std::unordered_map<HWND, TForm*> forms;
    return forms;
}

// Handles only count up, so none repeats within a run and none equals the starting zero.
HWND NextHandle() {
    static HWND next = 0;
    return ++next;
}

// A QPointer, so a destroyed form reads as null in ActiveForm.
QPointer<TForm>& LastActiveForm() {
    static QPointer<TForm> form;
    return form;
}

// Arrow keys on a push button do not move the focus by themselves: the forms move it in their
// key handlers where they want it.
bool ArrowOnButton(QObject* receiver, const QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) {
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    // Auto-exclusive buttons keep Qt's own arrow handling; for other buttons, true makes the
    // filter swallow the key.
    return button != nullptr && !button->autoExclusive();
}

// Hands every key event aimed at a widget of a form to that form's key handlers first.
// An event the handlers let through is delivered again from here, marked, so that its
// propagation to parent widgets does not reach the handlers a second time.
class KeyPreviewFilter : public QObject {
  public:
    // Installs once per application object; the QPointer turns null when that object is destroyed,
    // so a later application gets the same filter again.
    static void InstallOnApplication() {
        static QPointer<QCoreApplication> installedOn;
        static KeyPreviewFilter* filter = new KeyPreviewFilter;
        if (qApp != nullptr && installedOn != qApp) {
            qApp->installEventFilter(filter);
            installedOn = qApp;
        }
    }

    // The event is marked by address only while the synchronous send runs. Propagation to parent
    // widgets reuses the same object, so eventFilter finds it marked and lets it pass.
    static void Redispatch(QObject* receiver, QEvent* event) {
        Delivering().insert(event);
        QCoreApplication::sendEvent(receiver, event);
        Delivering().erase(event);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        if (!watched->isWidgetType() || Delivering().count(event) != 0) return false;
        // Only widgets whose top-level window is a form are previewed.
        auto* form = qobject_cast<TForm*>(static_cast<QWidget*>(watched)->window());
        if (form == nullptr) return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // A preview that handled the key consumes it; otherwise only the arrow rule can stop it.
        if (form->KeyPreview && form->PreviewKeyEvent(watched, keyEvent)) return true;
        return ArrowOnButton(watched, keyEvent);
    }

  private:
    static std::unordered_set<QEvent*>& Delivering() {
        static std::unordered_set<QEvent*> events;
        return events;
    }
};

// Runs a handler; an error it raises gets the default report and false comes back.
template <typename F>
bool RunHandler(F&& handler) {
    // Unlike GuardedLater, the report is shown at once.
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        Application.ShowException(error);
        return false;
    }
}

}  // namespace

TForm::TForm(QWidget* parent) : QDialog(parent), handle_(NextHandle()) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    Forms()[handle_] = this;
    KeyPreviewFilter::InstallOnApplication();
    // The styles frame the focused control only after a keyboard focus change; the forms move
    // the focus with the arrow keys themselves, so the frame is asked for at every change.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only a focus change into this form sets the attribute.
        if (now != nullptr && now->window() == this) setAttribute(Qt::WA_KeyboardFocusChange);
    });
}

TForm::~TForm() {
    // Handlers are emptied while the form's members still exist, so focus lost while its children
    // are destroyed runs nothing.
    DropFocusEvents(this);
    Forms().erase(handle_);
    // A form destroyed during its modal loop ends the loop; ShowModal then finds self null and
    // returns mrCancel.
    if (modalLoop_ != nullptr) modalLoop_->quit();
}

std::string TForm::Caption() const {
    return windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::Hide() {
    hide();
}

int TForm::ShowModal() {
    // Once an end is requested, no modal loop starts and the result is Cancel.
    if (Application.EndRequested()) {
        modalResult_ = mrCancel;
        return mrCancel;
    }
    // Qt ignores a modality change on a visible window, so the form is hidden first.
    if (isVisible()) hide();
    const Qt::WindowModality savedModality = windowModality();
    setWindowModality(Qt::ApplicationModal);
    modalResult_ = mrNone;
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<TForm> self(this);
    Show();
    // OnShow may already have set a result or hidden the form; the loop is then skipped.
    if (modalResult_ == mrNone && isVisible()) loop.exec(QEventLoop::DialogExec);
    // The form may be gone after the loop (a caFree close or destruction), so no member may be
    // touched.
    if (self == nullptr) return mrCancel;
    modalLoop_ = nullptr;
    if (isVisible()) hide();
    setWindowModality(savedModality);
    // A loop ended by hiding, with no result set, counts as Cancel.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return modalResult_;
}

// OnCloseQuery can veto; OnClose starts from caHide and may change it. A handler error or caNone
// blocks the close.
bool TForm::RunCloseHandlers(TCloseAction& action) {
    bool canClose = true;
    if (OnCloseQuery && !RunHandler([&] { OnCloseQuery(canClose); })) return false;
    if (!canClose) return false;
    action = TCloseAction::caHide;
    if (OnClose && !RunHandler([&] { OnClose(action); })) return false;
    return action != TCloseAction::caNone;
}

void TForm::FinishClose(TCloseAction action) {
    // A main form that closes without minimising ends the application.
    const bool mainForm = Application.MainForm() == this;
    switch (action) {
        case TCloseAction::caMinimize:
            SetWindowState(TWindowState::wsMinimized);
            return;
        case TCloseAction::caFree:
            hide();
            // Deferred, so the object outlives the current call and event.
            deleteLater();
            break;
        default:
            hide();
            break;
    }
    if (mainForm) Application.Terminate();
}

void TForm::Close() {
    // Blocks a Close issued from the close handlers themselves.
    if (closing_) return;
    // Inside a modal loop, closing means Cancel, and the handlers run in SetModalResult instead.
    if (modalLoop_ != nullptr) {
        SetModalResult(mrCancel);
        return;
    }
    closing_ = true;
    TCloseAction action = TCloseAction::caHide;
    const bool allowed = RunCloseHandlers(action);
    closing_ = false;
    if (allowed) FinishClose(action);
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    // Outside a modal loop, for mrNone, or during close handlers, the result is only stored.
    if (modalLoop_ == nullptr || result == mrNone || closing_) return;
    closing_ = true;
    TCloseAction action = TCloseAction::caHide;
    const bool allowed = RunCloseHandlers(action);
    closing_ = false;
    if (!allowed) {
        // A vetoed close clears the result, so the modal loop keeps running.
        modalResult_ = mrNone;
        return;
    }
    if (action == TCloseAction::caFree) deleteLater();
    // hideEvent already quits the loop when the form was visible; the explicit quit covers a form
    // that was not. Any action other than caFree, caMinimize included, just hides here.
    QEventLoop* loop = modalLoop_;
    hide();
    loop->quit();
}

// A form aligned to the client area is a maximised window in its normal state: a window
// manager then fits it, frame and all, into the area its panels leave.
Qt::WindowStates TForm::QtWindowState(TWindowState state) const {
    // Flags other than minimised, maximised and full screen are kept.
    Qt::WindowStates qtState =
        windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == TWindowState::wsMinimized) qtState |= Qt::WindowMinimized;
    if (state == TWindowState::wsMaximized) qtState |= Qt::WindowMaximized;
    if (state == TWindowState::wsNormal && align_ == TAlign::alClient) {
        qtState |= Qt::WindowMaximized;
    }
    return qtState;
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    setWindowState(QtWindowState(state));
}

void TForm::SetAlign(TAlign align) {
    align_ = align;
    // Alignment changes the Qt state only in the normal state.
    if (windowState_ == TWindowState::wsNormal) setWindowState(QtWindowState(windowState_));
}

void TForm::FitToWorkArea(bool showing) {
    const QRect area = Screen.WorkAreaRect();
    // An empty work area or a minimised or maximised form is left alone.
    if (area.isEmpty() || windowState_ != TWindowState::wsNormal) return;
    if (align_ == TAlign::alClient) {
        // For a client-aligned form, only showing sets its geometry; layout requests do not.
        if (!showing) return;
        // Without a window manager nothing maximises the window: it takes the area itself.
        setGeometry(area);
        setWindowState(QtWindowState(windowState_));
        return;
    }
    // Frame margins are known only once a native window exists; until then they are zero.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    QSize client = size();
    // A text that wraps onto more lines than the form has room for makes the form taller.
    if (layout() != nullptr && layout()->hasHeightForWidth()) {
        client.setHeight(std::max(client.height(), layout()->totalHeightForWidth(client.width())));
    }
    // For example, an 800x600 area with a frame of 4 at the sides, 24 at the top and 4 at the
    // bottom caps the client at 792x572.
    client = client.boundedTo(area.size().shrunkBy(frame));
    // Lowers the minimum size so the resize below is not held back by it.
    setMinimumSize(minimumSize().boundedTo(client));
    if (client != size()) resize(client);
    QRect outer(pos(), client.grownBy(frame));
    // The right and bottom edges are pulled in first, then the left and top, so the top-left
    // corner ends up inside the area.
    if (outer.right() > area.right()) outer.moveRight(area.right());
    if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
    if (outer.left() < area.left()) outer.moveLeft(area.left());
    if (outer.top() < area.top()) outer.moveTop(area.top());
    if (outer.topLeft() != pos()) move(outer.topLeft());
}

void TForm::SetButtonModalResult(QAbstractButton* button, int result) {
    // Outside a modal loop the click only stores the result.
    connect(button, &QAbstractButton::clicked, this, [this, result] { SetModalResult(result); });
}

QWidget* TForm::ActiveControl() const {
    return focusWidget();
}

void TForm::SetActiveControl(QWidget* control) {
    if (control != nullptr) control->setFocus(Qt::OtherFocusReason);
}

void TForm::SelectNext(bool forward) {
    QWidget* start = focusWidget() != nullptr ? focusWidget() : this;
    QWidget* candidate = start;
    // The guard bounds the walk should the focus chain loop without passing start.
    for (int guard = 0; guard < 10000; ++guard) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        // Coming back to start, or reaching a null link, leaves the focus where it is.
        if (candidate == nullptr || candidate == start) return;
        if (candidate != this && candidate->window() == this && candidate->isEnabled() &&
            candidate->isVisibleTo(this) && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool TForm::PreviewKeyEvent(QObject* receiver, QKeyEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    const auto& keyHandler = press ? OnKeyDown : OnKeyUp;
    // OnKeyPress sees only presses that carry text.
    const bool wantsChar = press && OnKeyPress && !event->text().isEmpty();
    if (!keyHandler && !wantsChar) return false;

    // A key with no code (0) skips OnKeyDown and OnKeyUp.
    const int originalKey = KeyCodeFromQt(event->key());
    int key = originalKey;
    if (keyHandler && key != 0) {
        const TShiftState shift = ShiftStateFromQt(static_cast<int>(event->modifiers()));
        // A handler error, or the handler setting the key to 0, swallows the event.
        if (!RunHandler([&] { keyHandler(key, shift); }) || key == 0) return true;
    }
    QString text = event->text();
    if (wantsChar) {
        const char32_t originalChar = text.toUcs4().value(0);
        char32_t ch = originalChar;
        // Likewise, setting the character to 0 swallows the key.
        if (!RunHandler([&] { OnKeyPress(ch); }) || ch == 0) return true;
        if (ch != originalChar) text = QString::fromUcs4(&ch, 1);
    }
    if (key != originalKey || text != event->text()) {
        // The changed key goes on as a new event.
        const int qtKey = key != originalKey ? QtKeyFromKeyCode(key) : event->key();
        // The new event carries no native scan code or native modifiers.
        QKeyEvent changed(event->type(), qtKey, event->modifiers(), text, event->isAutoRepeat(),
                          static_cast<quint16>(event->count()));
        if (!ArrowOnButton(receiver, &changed)) KeyPreviewFilter::Redispatch(receiver, &changed);
    } else if (!ArrowOnButton(receiver, event)) {
        KeyPreviewFilter::Redispatch(receiver, event);
    }
    // The original event is consumed whether or not it was resent.
    event->accept();
    return true;
}

void TForm::showEvent(QShowEvent* event) {
    // Spontaneous shows, which come from the window system, skip the fit and OnShow.
    if (!event->spontaneous()) FitToWorkArea(true);
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    LastActiveForm() = this;
    if (OnShow) RunHandler(OnShow);
}

void TForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;
    // Hiding a form ends its modal loop.
    if (modalLoop_ != nullptr) modalLoop_->quit();
    if (OnHide) RunHandler(OnHide);
}

void TForm::closeEvent(QCloseEvent* event) {
    // Ignoring the event leaves the decision to Close, so a window-system close also runs the
    // handlers.
    event->ignore();
    Close();
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored, so keypad Enter counts as plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto usable = [](QAbstractButton* button) {
        return button != nullptr && button->isEnabled() && button->isVisible();
    };
    if (plain && event->key() == Qt::Key_Escape && usable(cancelButton_)) {
        cancelButton_->click();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The action key of a handheld sends Enter: on a focused button it is a tap.
    auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
    // Auto-exclusive buttons are not tapped by Enter.
    if (plain && enter && usable(focused) && !focused->autoExclusive()) {
        focused->click();
        event->accept();
        return;
    }
    if (plain && enter && usable(defaultButton_)) {
        defaultButton_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);  // not QDialog's: Escape does not close a form by itself
}

void TForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized) {
            windowState_ = TWindowState::wsMinimized;
        } else if (windowState() & Qt::WindowMaximized) {
            // A client-aligned form maximised by its own normal state stays wsNormal; one set to
            // wsMaximized stays maximised.
            const bool filling =
                align_ == TAlign::alClient && windowState_ != TWindowState::wsMaximized;
            windowState_ = filling ? TWindowState::wsNormal : TWindowState::wsMaximized;
        } else {
            windowState_ = TWindowState::wsNormal;
        }
    }
}

bool TForm::event(QEvent* event) {
    const bool result = QDialog::event(event);
    // A layout change while the form is visible refits it, without repositioning a client-aligned
    // form.
    if (event->type() == QEvent::LayoutRequest && isVisible()) FitToWorkArea(false);
    if (event->type() == QEvent::WindowActivate) {
        LastActiveForm() = this;
        if (OnActivate) RunHandler(OnActivate);
    }
    return result;
}

TForm* FindForm(HWND handle) {
    auto it = Forms().find(handle);
    return it != Forms().end() ? it->second : nullptr;
}

bool SetForegroundWindow(HWND handle) {
    TForm* form = FindForm(handle);
    if (form == nullptr) return false;
    // A hidden form is found but not shown.
    if (!form->isVisible()) return true;  // a hidden form stays hidden
    if (form->WindowState() == TWindowState::wsMinimized) {
        form->SetWindowState(TWindowState::wsNormal);
    }
    form->raise();
    form->activateWindow();
    return true;
}

TForm* ActiveForm() {
    return LastActiveForm();
}

void CloseModalForms() {
    // Forms are gathered first, because Close runs handlers that may create or destroy forms and
    // change the map; the QPointers skip any form deleted meanwhile.
    std::vector<QPointer<TForm>> modal;
    for (const auto& [handle, form] : Forms()) {
        if (form->InModalLoop()) modal.emplace_back(form);
    }
    for (const QPointer<TForm>& form : modal) {
        if (form != nullptr) form->Close();
    }
}

}  // namespace lcl
