#include "platform/lcl/DecimalKeys.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/lcl/NumberEntry.h"
#include "platform/sysutils/SysUtils.h"

namespace lcl {
namespace {

bool IsDecimalKey(QChar c) { return c == u'.' || c == u','; }

// The text a decimal field receives for the typed text: each "." and "," is the separator.
QString DecimalEntryText(const QString& typed, char separator) {
    QString entered = typed;
    for (QChar& c : entered) {
        if (IsDecimalKey(c)) c = QChar(separator);
    }
    return entered;
}

// A field that takes a decimal number asks the on-screen keyboard for its number layout.
bool IsDecimalEntry(const QWidget& control) {
    return control.inputMethodHints().testFlags(NumberEntryHints(TNumberEntry::Decimal));
}

// Delivers a key or input-method event with "." and "," as the separator in place of the
// typed one; the copy goes through every filter again, where it passes unchanged.
class DecimalKeyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::InputMethod) {
            return false;
        }
        if (!watched->isWidgetType() || !IsDecimalEntry(*static_cast<QWidget*>(watched))) {
            return false;
        }
        const char separator = sysutils::DecimalSeparator;
        if (type == QEvent::InputMethod) {
            auto* typed = static_cast<QInputMethodEvent*>(event);
            const QString commit = DecimalEntryText(typed->commitString(), separator);
            if (commit == typed->commitString()) return false;
            QInputMethodEvent entered(typed->preeditString(), typed->attributes());
            entered.setCommitString(commit, typed->replacementStart(),
                                    typed->replacementLength());
            QCoreApplication::sendEvent(watched, &entered);
            event->setAccepted(entered.isAccepted());
            return true;
        }
        auto* typed = static_cast<QKeyEvent*>(event);
        const QString text = DecimalEntryText(typed->text(), separator);
        if (text == typed->text()) return false;
        const int key = separator == ',' ? Qt::Key_Comma : Qt::Key_Period;
        QKeyEvent entered(type, key, typed->modifiers(), typed->nativeScanCode(),
                          typed->nativeVirtualKey(), typed->nativeModifiers(), text,
                          typed->isAutoRepeat(), static_cast<quint16>(typed->count()),
                          typed->device());
        QCoreApplication::sendEvent(watched, &entered);
        event->setAccepted(entered.isAccepted());
        return true;
    }
};

}  // namespace

void UseDecimalKeys() {
    static QPointer<DecimalKeyFilter> filter;
    if (qApp == nullptr) return;
    if (filter == nullptr) filter = new DecimalKeyFilter(qApp);
    // Installed again, it moves ahead of the filters installed since (the form's key preview).
    qApp->installEventFilter(filter);
}

}  // namespace lcl
