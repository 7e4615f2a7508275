/*
 * Drives a running Qt widgets application from a test thread on behalf of end-to-end tests. Each
 * action first polls a condition on the GUI thread through Cekej until it holds or `limit_` runs
 * out, then acts on the GUI thread through NaGui (blocking) or Posli (queued). Windows are found
 * by title, preferring a modal one, and widgets by object name or button caption. The helpers for
 * the on-screen keyboard find its window by class name and walk its item tree through properties
 * to locate keys, the current layout and the position of the keyboard. A failed wait throws
 * KrokSelhal, whose message lists the visible windows and, for some waits, the value seen last.
 */
#include "tests/e2e/Ovladac.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethod>
#include <QTableView>
#include <QScreen>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QTest>
#include <thread>

namespace e2e {

namespace {

// Pause between two polls in Cekej and CekejNaSoubor.
constexpr auto kKrok = std::chrono::milliseconds(20);

// Looks for a child whose object name is `jmeno` first, then for a button whose caption matches
// once the mnemonic '&' characters are removed, so "&Save" matches "Save". Returns nullptr for a
// null window or when nothing matches.
QWidget* Prvek(QWidget* okno, const QString& jmeno) {
    if (okno == nullptr) return nullptr;
    if (auto* podle = okno->findChild<QWidget*>(jmeno)) return podle;
    for (QAbstractButton* tlacitko : okno->findChildren<QAbstractButton*>()) {
        if (tlacitko->text().remove('&') == jmeno) return tlacitko;
    }
    return nullptr;
}

// The box's button of this caption, or of the standard role the caption names.
QAbstractButton* Tlacitko(QMessageBox* box, const QString& popis) {
    // Exact captions win; the fixed fallbacks cover boxes whose standard buttons carry another
    // caption.
    for (QAbstractButton* b : box->buttons()) {
        if (b->text().remove('&') == popis) return b;
    }
    if (popis == "Ano") return box->button(QMessageBox::Yes);
    if (popis == "Ne") return box->button(QMessageBox::No);
    if (popis == "OK") return box->button(QMessageBox::Ok);
    return nullptr;
}

// The window of the on-screen keyboard, or nullptr.
QWindow* OknoKlavesnice() {
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        // Matched by class name alone; the first top-level window whose class contains "InputView"
        // is taken as the keyboard.
        if (QString(w->metaObject()->className()).contains("InputView")) return w;
    }
    return nullptr;
}

// A visible key of the keyboard with this text (or, for a key without text, this Qt key
// code), and its middle in the keyboard's window.
QObject* KlavesaKlavesnice(QObject* polozka, const QString& text, QPointF& stred, int kod = 0) {
    // An invisible item is skipped together with its whole subtree, so hidden layouts never yield
    // a key.
    if (polozka == nullptr || !polozka->property("visible").toBool()) return nullptr;
    const bool klavesa = QString(polozka->metaObject()->className()).contains("Key") &&
                         polozka->property("key").isValid();
    // A nonzero `kod` compares only the `key` property; otherwise either the `text` or the
    // `displayText` property may match.
    const bool hledana = kod != 0 ? polozka->property("key").toInt() == kod
                                  : (polozka->property("text").toString() == text ||
                                     polozka->property("displayText").toString() == text);
    if (klavesa && hledana) {
        // The middle is half the size plus the x and y of every item up the `parent` chain. For
        // example, a 60x40 key at x=10 in a row at 100,200 gives (30+10+100, 20+200) = (140,220)
        // in the window's coordinates.
        stred = QPointF(polozka->property("width").toDouble() / 2,
                        polozka->property("height").toDouble() / 2);
        for (QObject* p = polozka; p != nullptr; p = p->property("parent").value<QObject*>()) {
            stred += QPointF(p->property("x").toDouble(), p->property("y").toDouble());
        }
        return polozka;
    }
    // Depth-first search, so the first match in child order wins.
    for (QObject* dite : polozka->children()) {
        if (QObject* k = KlavesaKlavesnice(dite, text, stred, kod)) return k;
    }
    return nullptr;
}

// The layout the keyboard shows now, or an empty text.
QString Rozlozeni(QObject* polozka) {
    // Returns the `layoutType` of the first item, depth-first, that has the property; an empty
    // result means none was found.
    if (polozka == nullptr) return {};
    const QVariant typ = polozka->property("layoutType");
    if (typ.isValid()) return typ.toString();
    for (QObject* dite : polozka->children()) {
        const QString nalezene = Rozlozeni(dite);
        if (!nalezene.isEmpty()) return nalezene;
    }
    return {};
}

// The keyboard's other windows on the screen now (its text-selection handles): top-level
// windows that take no focus, beside its panel; each as its class, place and opacity.
QStringList VideneDalsiOknaKlavesnice() {
    QStringList videt;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        // The keyboard's own panel is excluded, and so is any window that can take focus, which
        // leaves the application's windows out.
        if (w == OknoKlavesnice() || !w->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) continue;
        if (!w->isVisible()) continue;
        videt << QString("%1 at %2,%3 %4x%5 opacity %6")
                     .arg(w->metaObject()->className())
                     .arg(w->x())
                     .arg(w->y())
                     .arg(w->width())
                     .arg(w->height())
                     .arg(w->opacity());
    }
    return videt;
}

// Both the keyboard's window and the input method must report visible; either one alone counts as
// hidden.
bool KlavesniceNahore() {
    QWindow* w = OknoKlavesnice();
    return w != nullptr && w->isVisible() && QGuiApplication::inputMethod()->isVisible();
}

// Press and release are sent at the same point, in the coordinates of `okno`.
void Klepnuti(QWindow* okno, QPoint kde) {
    QTest::mousePress(okno, Qt::LeftButton, {}, kde);
    QTest::mouseRelease(okno, Qt::LeftButton, {}, kde);
}

}  // namespace

// Waits until handles appear (`videt` true) or are all gone. On a timeout the last list seen is
// added to the error.
void Ovladac::CekejNaVybery(bool videt) {
    QStringList posledni;
    try {
        Cekej(videt ? "the keyboard's selection handles" : "no selection handle of the keyboard",
              [&] {
                  posledni = VideneDalsiOknaKlavesnice();
                  return posledni.isEmpty() != videt;
              });
    } catch (const KrokSelhal& chyba) {
        throw KrokSelhal(std::string(chyba.what()) + "; on the screen: " +
                         posledni.join(" | ").toStdString());
    }
}

// Reads the state once on the GUI thread, without waiting.
bool Ovladac::KlavesniceVidet() {
    bool videt = false;
    NaGui([&] { videt = KlavesniceNahore(); });
    return videt;
}

void Ovladac::CekejNaKlavesnici() {
    Cekej("the on-screen keyboard", [] { return KlavesniceNahore(); });
}

// On a timeout the error names the layout seen at the last poll, which stays empty if the keyboard
// never came up.
void Ovladac::CekejNaRozlozeni(const QString& rozlozeni) {
    QString posledni;
    try {
        Cekej("the keyboard's layout \"" + rozlozeni.toStdString() + "\"", [&] {
            if (!KlavesniceNahore()) return false;
            posledni = Rozlozeni(OknoKlavesnice()->property("contentItem").value<QObject*>());
            return posledni == rozlozeni;
        });
    } catch (const KrokSelhal& chyba) {
        throw KrokSelhal(std::string(chyba.what()) + "; it shows \"" + posledni.toStdString() +
                         "\"");
    }
}

// Passes when the widget's global rectangle starts no higher than the screen's top and ends above
// the keyboard's top. For example, a widget at 300..329 with the keyboard from 400 passes, while
// one at 390..419 does not.
void Ovladac::CekejNadKlavesnici(const QString& okno, const QString& prvek) {
    QRect posledni;
    int horni = 0;
    try {
        Cekej("\"" + prvek.toStdString() + "\" above the on-screen keyboard", [&] {
            QWidget* w = Prvek(Okno(okno), prvek);
            if (w == nullptr || !w->isVisible() || !KlavesniceNahore()) return false;
            posledni = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
            const QRect klavesnice = QGuiApplication::inputMethod()->keyboardRectangle().toRect();
            const QRect obrazovka = w->screen()->geometry();
            horni = klavesnice.top();
            return posledni.top() >= obrazovka.top() && posledni.bottom() < klavesnice.top();
        });
    } catch (const KrokSelhal& chyba) {
        throw KrokSelhal(std::string(chyba.what()) + "; at " + std::to_string(posledni.top()) +
                         ".." + std::to_string(posledni.bottom()) + ", the keyboard from " +
                         std::to_string(horni));
    }
}

// Taps `klavesa`. If the key isn't on the current layout but `prepinac` is, the switch key is
// tapped first and the key is then waited for on the new layout. An empty `prepinac` is skipped,
// so the wait then needs `klavesa` itself.
void Ovladac::KlepniNaKlavesnici(const QString& klavesa, const QString& prepinac) {
    // The middle of the first of the keys that is on the keyboard now.
    auto najdi = [](const QStringList& klavesy, QString& nalezena, QPoint& kde) {
        if (!KlavesniceNahore()) return false;
        QObject* obsah = OknoKlavesnice()->property("contentItem").value<QObject*>();
        for (const QString& k : klavesy) {
            QPointF stred;
            if (k.isEmpty() || KlavesaKlavesnice(obsah, k, stred) == nullptr) continue;
            nalezena = k;
            kde = stred.toPoint();
            return true;
        }
        return false;
    };
    const std::string co = "key \"" + klavesa.toStdString() + "\" on the on-screen keyboard";
    QString nalezena;
    QPoint kde;
    Cekej(co, [&] { return najdi({klavesa, prepinac}, nalezena, kde); });
    // `kde` holds the switch key's middle here, and the second wait overwrites it with the key's
    // middle.
    if (nalezena != klavesa) {
        NaGui([&] { Klepnuti(OknoKlavesnice(), kde); });
        Cekej(co, [&] { return najdi({klavesa}, nalezena, kde); });
    }
    NaGui([&] { Klepnuti(OknoKlavesnice(), kde); });
}

// Same as KlepniNaKlavesnici, but matched by Qt key code, for keys that have no text.
void Ovladac::KlepniNaKodKlavesnice(int kod) {
    QPoint kde;
    auto najdi = [&] {
        if (!KlavesniceNahore()) return false;
        QObject* obsah = OknoKlavesnice()->property("contentItem").value<QObject*>();
        QPointF stred;
        if (KlavesaKlavesnice(obsah, {}, stred, kod) == nullptr) return false;
        kde = stred.toPoint();
        return true;
    };
    Cekej("key " + std::to_string(kod) + " on the on-screen keyboard", najdi);
    NaGui([&] { Klepnuti(OknoKlavesnice(), kde); });
}

// `kde` returns a global point, or nothing while the target isn't ready. It is called again on the
// GUI thread for the tap, and if it returns nothing then, nothing is tapped.
void Ovladac::DotkniNaObrazovce(const QString& okno,
                                const std::function<std::optional<QPoint>()>& kde) {
    Cekej("\"" + okno.toStdString() + "\" to tap on", [&] { return kde().has_value(); });
    NaGui([&] {
        const std::optional<QPoint> bod = kde();
        if (!bod) return;
        const QRect klavesnice = QGuiApplication::inputMethod()->keyboardRectangle().toRect();
        // A point under the keyboard goes to the keyboard's window, because a tap there would
        // otherwise reach the application window hidden beneath it.
        if (KlavesniceNahore() && klavesnice.contains(*bod)) {
            QWindow* k = OknoKlavesnice();
            Klepnuti(k, k->mapFromGlobal(*bod));
            return;
        }
        QWidget* w = Okno(okno);
        Klepnuti(w->windowHandle(), w->windowHandle()->mapFromGlobal(*bod));
    });
}

void Ovladac::Dotkni(const QString& okno, const QString& prvek) {
    DotkniNaObrazovce(okno, [this, okno, prvek]() -> std::optional<QPoint> {
        QWidget* w = Prvek(Okno(okno), prvek);
        if (w == nullptr || !w->isVisible()) return std::nullopt;
        return w->mapToGlobal(w->rect().center());
    });
}

// Waits for a visible, non-empty line edit, then double-clicks inside its text.
void Ovladac::DvakratDotkniTextu(const QString& okno, const QString& pole) {
    const std::string co = "edit \"" + pole.toStdString() + "\" on \"" + okno.toStdString() + "\"";
    Cekej(co, [&] {
        auto* e = qobject_cast<QLineEdit*>(Prvek(Okno(okno), pole));
        return e != nullptr && e->isVisible() && !e->text().isEmpty();
    });
    NaGui([&] {
        auto* e = qobject_cast<QLineEdit*>(Prvek(Okno(okno), pole));
        // The cursor stands at the end of the text.
        const QRect text = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // With the cursor at the end, half its left edge lies about halfway along the text; the
        // extra 2 px keeps the point off the left border when the text is short.
        const QPoint bod = e->mapToGlobal(QPoint(text.left() / 2 + 2, e->height() / 2));
        QWindow* w = Okno(okno)->windowHandle();
        QTest::mouseDClick(w, Qt::LeftButton, {}, w->mapFromGlobal(bod));
    });
}

// The tap waits until the model has more than `radek` rows; the cell's middle is mapped from
// viewport coordinates to global ones.
void Ovladac::DotkniBunky(const QString& okno, const QString& mrizka, int radek, int sloupec) {
    DotkniNaObrazovce(okno, [this, okno, mrizka, radek, sloupec]() -> std::optional<QPoint> {
        auto* m = qobject_cast<QTableView*>(Prvek(Okno(okno), mrizka));
        if (m == nullptr || m->model()->rowCount() <= radek) return std::nullopt;
        const QRect bunka = m->visualRect(m->model()->index(radek, sloupec));
        return m->viewport()->mapToGlobal(bunka.center());
    });
}

// Runs `fn` on the thread of qApp and waits for it to return; with a blocking queued connection,
// calling this from the GUI thread itself would deadlock.
void Ovladac::NaGui(const std::function<void()>& fn) {
    QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}

// Queues `fn` without waiting, so an action whose handler enters a nested event loop (a modal
// dialog) does not hold up the test thread.
void Ovladac::Posli(std::function<void()> fn) {
    QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
}

// Call on the GUI thread. Among visible top-level widgets with this title, a modal one replaces an
// earlier match; otherwise the first match is kept.
QWidget* Ovladac::Okno(const QString& titulek) {
    // A modal window in front is the one a driver sees; prefer it to one behind it.
    QWidget* nalezene = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowTitle() != titulek) continue;
        if (nalezene == nullptr || w->isModal()) nalezene = w;
    }
    return nalezene;
}

// Used in timeout messages; a message box also shows its text in brackets.
QStringList Ovladac::Okna() {
    QStringList tituly;
    NaGui([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            QString titulek = w->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(w)) titulek += " [" + box->text() + "]";
            tituly << titulek;
        }
    });
    return tituly;
}

// Polls `cond` on the GUI thread every kKrok until it returns true. `cond` is checked at least
// once even with a zero `limit_`, and the deadline is checked only after a failed poll.
void Ovladac::Cekej(const std::string& co, const std::function<bool()>& cond) {
    const auto konec = std::chrono::steady_clock::now() + limit_;
    while (true) {
        bool hotovo = false;
        NaGui([&] { hotovo = cond(); });
        if (hotovo) return;
        if (std::chrono::steady_clock::now() > konec) {
            throw KrokSelhal("timed out waiting for " + co + "; windows: " +
                             Okna().join(" | ").toStdString());
        }
        std::this_thread::sleep_for(kKrok);
    }
}

// Unlike Cekej, runs `cond` on the calling thread, so `cond` must not touch widgets.
void Ovladac::CekejNaSoubor(const std::string& co, const std::function<bool()>& cond) {
    const auto konec = std::chrono::steady_clock::now() + limit_;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > konec) {
            throw KrokSelhal("timed out waiting for " + co + "; windows: " +
                             Okna().join(" | ").toStdString());
        }
        std::this_thread::sleep_for(kKrok);
    }
}

bool Ovladac::JeVidet(const QString& titulek) {
    bool videt = false;
    NaGui([&] { videt = Okno(titulek) != nullptr; });
    return videt;
}

void Ovladac::CekejNaOkno(const QString& titulek) {
    Cekej("window \"" + titulek.toStdString() + "\"", [&] { return Okno(titulek) != nullptr; });
}

void Ovladac::CekejAzZmizi(const QString& titulek) {
    Cekej("window \"" + titulek.toStdString() + "\" to close",
          [&] { return Okno(titulek) == nullptr; });
}

// Waits until the button exists and is enabled, then clicks its middle through a queued call. The
// button is looked up again there because it may have gone by then.
void Ovladac::Klepni(const QString& okno, const QString& tlacitko) {
    const std::string co = "button \"" + tlacitko.toStdString() + "\" on \"" +
                           okno.toStdString() + "\"";
    Cekej(co, [&] {
        auto* b = qobject_cast<QAbstractButton*>(Prvek(Okno(okno), tlacitko));
        return b != nullptr && b->isEnabled();
    });
    Posli([this, okno, tlacitko] {
        auto* b = qobject_cast<QAbstractButton*>(Prvek(Okno(okno), tlacitko));
        if (b != nullptr) QTest::mouseClick(b, Qt::LeftButton);
    });
}

// The old text is selected and deleted before typing, so the field ends up holding exactly `text`.
void Ovladac::Napis(const QString& okno, const QString& pole, const QString& text) {
    const std::string co = "edit \"" + pole.toStdString() + "\" on \"" + okno.toStdString() + "\"";
    Cekej(co, [&] {
        auto* e = qobject_cast<QLineEdit*>(Prvek(Okno(okno), pole));
        return e != nullptr && e->isEnabled();
    });
    NaGui([&] {
        auto* e = qobject_cast<QLineEdit*>(Prvek(Okno(okno), pole));
        e->setFocus();
        e->selectAll();
        // Typing starts only after Delete, so that typed keys replace the selection.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    });
}

// Sends the key to the window's focus widget, or to the window itself when nothing has focus. The
// call is queued for the same reason as in Klepni.
void Ovladac::Klavesa(const QString& okno, int qtKey) {
    CekejNaOkno(okno);
    Posli([this, okno, qtKey] {
        QWidget* w = Okno(okno);
        if (w == nullptr) return;
        QWidget* cil = w->focusWidget() != nullptr ? w->focusWidget() : w;
        QTest::keyClick(cil, static_cast<Qt::Key>(qtKey));
    });
}

void Ovladac::Pis(const QString& okno, const QString& text) {
    CekejNaOkno(okno);
    NaGui([&] {
        QWidget* w = Okno(okno);
        QWidget* cil = w->focusWidget() != nullptr ? w->focusWidget() : w;
        QTest::keyClicks(cil, text);
    });
}

// Only a label or a line edit supplies text; for any other widget the last value stays as it was.
// On a timeout the error quotes the last text read.
void Ovladac::CekejNaText(const QString& okno, const QString& prvek, const QString& zacatek) {
    QString posledni;
    try {
        Cekej("\"" + zacatek.toStdString() + "\" in \"" + prvek.toStdString() + "\"", [&] {
            QWidget* w = Prvek(Okno(okno), prvek);
            if (auto* l = qobject_cast<QLabel*>(w)) posledni = l->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w)) posledni = e->text();
            return posledni.startsWith(zacatek);
        });
    } catch (const KrokSelhal& chyba) {
        throw KrokSelhal(std::string(chyba.what()) + "; last text \"" + posledni.toStdString() +
                         "\"");
    }
}

// Waits until the widget is a label, line edit or button and returns its text from that poll.
QString Ovladac::Text(const QString& okno, const QString& prvek) {
    QString text;
    Cekej("\"" + prvek.toStdString() + "\" on \"" + okno.toStdString() + "\"", [&] {
        QWidget* w = Prvek(Okno(okno), prvek);
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        else return false;
        return true;
    });
    return text;
}

// Waits only for the widget to exist; the enabled state is the one read at the first poll that
// found it.
bool Ovladac::Povoleno(const QString& okno, const QString& prvek) {
    bool povoleno = false;
    Cekej("\"" + prvek.toStdString() + "\" on \"" + okno.toStdString() + "\"", [&] {
        QWidget* w = Prvek(Okno(okno), prvek);
        if (w != nullptr) povoleno = w->isEnabled();
        return w != nullptr;
    });
    return povoleno;
}

// Answers the first visible message box whose text contains `cast` and that has the wanted button,
// and returns the box's full text.
QString Ovladac::OdpovezNaZpravu(const QString& cast, const QString& tlacitko) {
    QString text;
    Cekej("a message box with \"" + cast.toStdString() + "\"", [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box == nullptr || !box->isVisible() || !box->text().contains(cast)) continue;
            QAbstractButton* b = Tlacitko(box, tlacitko);
            if (b == nullptr) continue;
            text = box->text();
            // The click is queued so that it runs after this poll has returned to the test thread,
            // not within it.
            QMetaObject::invokeMethod(b, [b] { b->click(); }, Qt::QueuedConnection);
            return true;
        }
        return false;
    });
    return text;
}

}  // namespace e2e
