// Delivery-note download dialog TFormNactiVesk (Načtení veskodky): fetches the note with the
// typed number from the server over one session and imports its XML into the seven tables.
// The import builds the new note's files aside and swaps them in whole (VymenaVeskodky.h), so
// an error or a killed process never leaves half a note.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "platform/lcl/Forms.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TPoleTabulek;
class TSpojeni;
namespace dbf {
class TField;
class TDbf;
}
namespace lcl {
class TMainMenu;
}
namespace Ui {
class TFormNactiVesk;
}

class TFormNactiVesk : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TFormNactiVesk(QWidget* parent = nullptr);
    ~TFormNactiVesk() override;

    void FormCreate();
    void FormShow();
    void FormKeyUp(int& key, lcl::TShiftState shift);
    void FormClose(lcl::TCloseAction& action);
    void Edit1Enter();
    void Button1Click();  // "Start": the download
    void Button2Click();  // "Zpět"

    // Phase 2, step 2 of the download on received bytes: VkladaniProgramem on, the lines
    // stored with CR LF, the import; the bytes are freed afterwards. Errors pass on;
    // VkladaniProgramem is left for the caller's clean-up to clear.
    void ZpracujPrijataData(std::string data);

    // ---- The import ----
    // The whole import of PrijataData: parse, build the seven tables aside, fill, derive the
    // returned packaging, swap the new note in, check the files. A document that cannot be
    // parsed, or any later error, leaves the previous note as it was; errors pass on.
    void NactiXMLDoTabulek();
    void NactiAdresy(pugi::xml_node adresy);
    void NactiAdresu(pugi::xml_node adresa);
    void NactiObaloveKonto(pugi::xml_node konto);
    void NactiVeskodku(pugi::xml_node veskodky);
    void NactiHlavicku(pugi::xml_node hlavicka);
    void NactiDoklady(pugi::xml_node doklady);
    void NactiTabDPH(pugi::xml_node tabDph, int znamenko);
    void NactiVratneObaly(pugi::xml_node obaly);
    // Sets the field from the element's text by the field's kind; nothing without a field or
    // for an element without child nodes.
    void NastavPoleZUzlu(dbf::TField* pole, pugi::xml_node uzel);
    void PripravVraceneObaly();

    // The received note while the import reads it; empty otherwise.
    std::string PrijataData;

    QLabel* Label1;
    QLineEdit* Edit1;
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    QPushButton* Button1;
    QPushButton* Button2;
    lcl::TMainMenu* HlavniMenu = nullptr;  // soft-key menu; nullptr while ZobrazitMenu is off

    // The largest body the download takes; a longer announced length is refused before
    // anything is read.
    static constexpr int NejvetsiVeskodka = 256 << 20;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Phase 1 after the status text is up: session, request, length, body into data.
    void Stahni(TSpojeni& spojeni, const std::string& cislo, std::string& data);
    void ChybaStahovani(const std::string& text);
    void ChybaZpracovani(const std::string& text);
    void ZobrazStav(const char* text);

    std::unique_ptr<Ui::TFormNactiVesk> ui_;
    std::unique_ptr<TPoleTabulek> pole_;  // field lookups of the tables being filled
    bool stahovaniBezi_ = false;
    // The line breaks of the note are still as received: NastavPoleZUzlu stores them as CR LF.
    bool zlomyVHodnotach_ = false;
};

extern TFormNactiVesk* FormNactiVesk;
