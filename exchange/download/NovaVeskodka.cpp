#include "exchange/download/NovaVeskodka.h"

#include "core/datamodule/DataModule1.h"
#include "core/tables/VymenaVeskodky.h"

namespace {

std::vector<dbf::TDbf*> Tabulky(TDataModule1& dm) {
    return {&dm.DBVeskodka, &dm.DBObalKonto, &dm.DBAdresy,      &dm.DBDoklad,
            &dm.DBDoklDPH,  &dm.DBObaly,     &dm.DBVraceneObaly};
}

void ZavriTabulky(TDataModule1& dm) {
    for (dbf::TDbf* tabulka : Tabulky(dm)) tabulka->Close();
}

}  // namespace

TNovaVeskodka::TNovaVeskodka(TDataModule1& dm) : dm_(dm) {
    for (dbf::TDbf* tabulka : Tabulky(dm_)) {
        tabulka->DisableControls();
        zmrazene_.push_back(tabulka);
    }
    try {
        // Nothing in the staging folder counts before Prevezmi syncs it: the creation of the
        // files and their indexes waits for the storage no more than the fill does.
        for (dbf::TDbf* tabulka : Tabulky(dm_)) tabulka->SetSyncOnPost(false);
        PripravAdresarNoveVeskodky(dm_.AdresarProgramu);
        dm_.VytvorSouboryV(AdresarNoveVeskodky(dm_.AdresarProgramu), true);
    } catch (...) {
        Zahod();
        throw;
    }
}

TNovaVeskodka::~TNovaVeskodka() { Zahod(); }

void TNovaVeskodka::Zahod() {
    bezSynchronizace_.reset();
    for (dbf::TDbf* tabulka : Tabulky(dm_)) tabulka->SetSyncOnPost(true);
    if (!prevzato_) {
        try {
            ZavriTabulky(dm_);
        } catch (...) {
            // The staged files are dropped whatever state they are in.
        }
        // Dropped, unless the swap failed after its marker: then the new note already counts
        // and its move is finished. What cannot be finished now is left for the next start,
        // and the tables stay closed rather than open on files half moved.
        bool celaVeskodka = true;
        try {
            DokonciVymenuVeskodky(dm_.AdresarProgramu);
        } catch (...) {
            celaVeskodka = false;
        }
        try {
            if (celaVeskodka) dm_.VytvorSouboryV(dm_.AdresarProgramu, false);
        } catch (...) {
            // The note's files stay as they are; the next start opens them again.
        }
        prevzato_ = true;
    }
    UvolniVse();
}

void TNovaVeskodka::UvolniVse() {
    while (!zmrazene_.empty()) {
        dbf::TDbf* tabulka = zmrazene_.back();
        zmrazene_.pop_back();
        tabulka->EnableControls();
    }
}

void TNovaVeskodka::Prevezmi() {
    ZavriTabulky(dm_);
    bezSynchronizace_.reset();
    // Freeing the old files' blocks waits until the new note is checked and open.
    TNahrazeneSoubory stare = PrevezmiNovouVeskodku(dm_.AdresarProgramu);
    prevzato_ = true;
    for (dbf::TDbf* tabulka : Tabulky(dm_)) tabulka->SetSyncOnPost(true);
    dm_.OtevriZkontrolovaneSoubory();
    UvolniVse();
}
