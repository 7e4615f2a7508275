// The driver of the end-to-end road: a script thread that works the program's windows as a
// driver does (taps, keys, typed text, answers to message boxes) while the program runs its
// own message loop on the GUI thread. Every look at a widget runs on the GUI thread; actions
// are queued there, so a tap that opens a modal window never blocks the script.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <QPoint>
#include <stdexcept>
#include <string>

class QWidget;

namespace e2e {

// A step that did not come about in time; the message says what was on the screen.
class KrokSelhal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Ovladac {
  public:
    explicit Ovladac(std::chrono::milliseconds limit = std::chrono::seconds(20)) : limit_(limit) {}

    // Runs fn on the GUI thread and waits for it.
    void NaGui(const std::function<void()>& fn);
    // Queues fn on the GUI thread and returns at once.
    void Posli(std::function<void()> fn);

    // Waits until a visible top-level window has this title; returns its title list when not.
    void CekejNaOkno(const QString& titulek);
    void CekejAzZmizi(const QString& titulek);
    bool JeVidet(const QString& titulek);
    // Waits until cond (run on the GUI thread) holds.
    void Cekej(const std::string& co, const std::function<bool()>& cond);
    // Waits until cond (run on the script thread, e.g. a look at a file) holds.
    void CekejNaSoubor(const std::string& co, const std::function<bool()>& cond);

    // A tap on the enabled button of the window, found by object name or caption.
    void Klepni(const QString& okno, const QString& tlacitko);
    // Puts the text into the edit box of the window (object name), as typed keys.
    void Napis(const QString& okno, const QString& pole, const QString& text);
    // Text typed into the window's focused widget.
    void Pis(const QString& okno, const QString& text);
    // A key press and release on the window's focused widget.
    void Klavesa(const QString& okno, int qtKey);
    // Text of a label, edit box or button of the window.
    QString Text(const QString& okno, const QString& prvek);
    // Waits until the text of the window's label or edit box begins with zacatek.
    void CekejNaText(const QString& okno, const QString& prvek, const QString& zacatek);
    bool Povoleno(const QString& okno, const QString& prvek);

    // Waits for a message box whose text contains cast, taps the button with this caption and
    // returns the box's whole text.
    QString OdpovezNaZpravu(const QString& cast, const QString& tlacitko);

    // The on-screen keyboard: whether it is up, and a tap on its key with this text (the
    // keyboard's own window gets the tap, as a finger on it would).
    bool KlavesniceVidet();
    void CekejNaKlavesnici();
    // Waits until the on-screen keyboard is up with this layout ("main" for the letters,
    // "numbers", "digits").
    void CekejNaRozlozeni(const QString& rozlozeni);
    // Waits until the window's control lies, top to bottom, on the screen above the on-screen
    // keyboard.
    void CekejNadKlavesnici(const QString& okno, const QString& prvek);
    // Waits until some of the keyboard's text-selection handles are on the screen (videt), or
    // until none is.
    void CekejNaVybery(bool videt);
    // A double tap on the text of the window's edit box, which selects its word.
    void DvakratDotkniTextu(const QString& okno, const QString& pole);
    // A key of another layout is reached through the key that switches to it (prepinac).
    void KlepniNaKlavesnici(const QString& klavesa, const QString& prepinac = {});
    // A tap on the key of the keyboard that sends this Qt key code (keys drawn without text,
    // such as backspace).
    void KlepniNaKodKlavesnice(int kod);
    // A tap on the screen at the middle of the window's control (or of its grid's cell): the
    // on-screen keyboard takes it when it covers that point.
    void Dotkni(const QString& okno, const QString& prvek);
    void DotkniBunky(const QString& okno, const QString& mrizka, int radek, int sloupec);

    // What is on the screen now: the titles of the visible top-level windows.
    QStringList Okna();

  private:
    QWidget* Okno(const QString& titulek);  // GUI thread only
    void DotkniNaObrazovce(const QString& okno, const std::function<std::optional<QPoint>()>& kde);
    std::chrono::milliseconds limit_;
};

}  // namespace e2e
