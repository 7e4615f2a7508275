// Form base class of every screen: key preview, show/activate/close events with close action
// and close query, window state, modeless and modal show with modal results, default and
// cancel buttons, and a handle that identifies the form across the program.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/lcl/Handle.h"
#include "platform/lcl/KeyCodes.h"

class QEventLoop;
class QKeyEvent;

namespace lcl {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
// alClient: the form covers the screen's available area while its window state is normal.
enum class TAlign { alNone, alClient };

// Modal results (also the values of the message-box ID results of the same name).
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

class TForm : public QDialog {
    Q_OBJECT

  public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Events. A handler that throws is reported like any unhandled error (Application).
    std::function<void()> OnShow;                       // each time the form becomes visible
    std::function<void()> OnHide;                       // each time it is hidden
    std::function<void()> OnActivate;                   // each time it becomes the active window
    std::function<void(TCloseAction& action)> OnClose;  // action starts as caHide
    std::function<void(bool& canClose)> OnCloseQuery;   // canClose starts as true
    // Key handlers: with KeyPreview on they see every key of the form's controls before the
    // control does. Setting key to 0 consumes it; changing it passes the new key on. Arrow
    // keys never move the focus between push buttons by themselves; a handler does that.
    std::function<void(int& key, TShiftState shift)> OnKeyDown;
    std::function<void(int& key, TShiftState shift)> OnKeyUp;
    std::function<void(char32_t& key)> OnKeyPress;  // the typed character (13 Enter, 27 Esc)

    bool KeyPreview = true;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    HWND Handle() const { return handle_; }

    // Visible and brought to the front.
    void Show();
    void Hide();
    bool Visible() const { return isVisible(); }
    // Shows the form modally and returns its modal result once it is set (or mrCancel when
    // the form is closed otherwise); once the program is asked to end, mrCancel at once.
    int ShowModal();
    bool InModalLoop() const { return modalLoop_ != nullptr; }
    // OnCloseQuery, then OnClose, then the close action; the main form's close ends the
    // application. Closing a modal form sets its modal result to mrCancel.
    void Close();

    int ModalResult() const { return modalResult_; }
    // During ShowModal a non-zero result closes the form (through OnCloseQuery and OnClose).
    void SetModalResult(int result);

    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);

    // A form aligned to the client area covers the screen's available area, its frame
    // included, each time it is shown. Any other form keeps its size and place as far as that
    // area allows, and grows taller, as far as it allows, when its texts need more lines.
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // Enter clicks the focused button, or else the default button; Escape clicks the cancel
    // button; unless a control or a key handler takes the key first. The focused control is
    // always framed, however the focus got there.
    void SetDefaultButton(QAbstractButton* button) { defaultButton_ = button; }
    void SetCancelButton(QAbstractButton* button) { cancelButton_ = button; }
    QAbstractButton* CancelButton() const { return cancelButton_; }
    // Clicking the button sets the form's modal result.
    void SetButtonModalResult(QAbstractButton* button, int result);

    // The control that has (or, while the form is not active, will get) the focus.
    QWidget* ActiveControl() const;
    void SetActiveControl(QWidget* control);
    // Moves the focus to the next (or previous) enabled, visible tab stop, wrapping round.
    void SelectNext(bool forward);

    // Runs the key handlers for a key event aimed at one of this form's widgets; returns true
    // when they consumed it. Used by the application-wide key filter.
    bool PreviewKeyEvent(QObject* receiver, QKeyEvent* event);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    bool RunCloseHandlers(TCloseAction& action);
    Qt::WindowStates QtWindowState(TWindowState state) const;
    void FitToWorkArea(bool showing);
    void FinishClose(TCloseAction action);

    HWND handle_;
    int modalResult_ = mrNone;
    TWindowState windowState_ = TWindowState::wsNormal;
    TAlign align_ = TAlign::alNone;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
    QEventLoop* modalLoop_ = nullptr;
    bool closing_ = false;
};

// The form with this handle; nullptr when it no longer exists.
TForm* FindForm(HWND handle);
// Shows the form (restoring it when minimised), raises it and makes it the active window.
// False when no form has this handle.
bool SetForegroundWindow(HWND handle);
// The form shown or activated most recently that still exists.
TForm* ActiveForm();
// Closes every form shown modally (each through its close handlers, with mrCancel).
void CloseModalForms();

}  // namespace lcl
