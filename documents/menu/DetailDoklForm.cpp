/*
 * Binds the detail window's labels: five DBText labels to fields of dsDoklad, and DBText2 and
 * DBText7 to dsAdresy through ZobrazZakaznika, whose source can be switched off for a document
 * without a customer. MenuDokladForm fills the text labels and DBText7's field before each
 * showing, and every close clears the address filter.
 */
#include "documents/menu/DetailDoklForm.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/dbcontrols/DBText.h"
#include "ui_DetailDoklForm.h"

TDetailDoklForm* DetailDoklForm = nullptr;

TDetailDoklForm::TDetailDoklForm(QWidget* parent)
    : lcl::TForm(parent), ui_(new Ui::TDetailDoklForm) {
    ui_->setupUi(this);
    Notebook1 = ui_->Notebook1;
    DBText1 = ui_->DBText1;
    Label9 = ui_->Label9;
    Label10 = ui_->Label10;
    DBText2 = ui_->DBText2;
    DBText5 = ui_->DBText5;
    DBText4 = ui_->DBText4;
    DBText6 = ui_->DBText6;
    Label11 = ui_->Label11;
    DBText3 = ui_->DBText3;
    DBText7 = ui_->DBText7;
    Button6 = ui_->Button6;
    SetCancelButton(Button6);

    const std::pair<lcl::TDBText*, const char*> dokladu[] = {{DBText1, "CISLODOKL"},
                                                             {DBText5, "CELKEM"},
                                                             {DBText4, "ZAOBALY"},
                                                             {DBText6, "ZAPLACENO"},
                                                             {DBText3, "PORADINATR"}};
    for (const auto& [text, jmeno] : dokladu) {
        text->SetDataSource(&DataModule1->dsDoklad);
        text->SetDataField(jmeno);
    }
    // Only the field is set here; DBText2's source comes from ZobrazZakaznika, and DBText7's field
    // is set by the document menu.
    DBText2->SetDataField("TELEFON");
    // The customer source starts switched on until the menu decides for each document.
    ZobrazZakaznika(true);

    OnShow = [this] { FormShow(); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    lcl::OnClick(Button6, [this] { Button6Click(); });
    FormCreate();
}

TDetailDoklForm::~TDetailDoklForm() = default;

void TDetailDoklForm::FormCreate() {
    DataModule1->PripravFormular(this, HlavniMenu, nullptr, Button6);
}

void TDetailDoklForm::ZobrazZakaznika(bool zobrazit) {
    // A null source unbinds both address labels, so they no longer follow the address table.
    dbf::TDataSource* zdroj = zobrazit ? &DataModule1->dsAdresy : nullptr;
    DBText2->SetDataSource(zdroj);
    DBText7->SetDataSource(zdroj);
}

void TDetailDoklForm::FormShow() {
    DataModule1->PosledniOkno = Handle();
    // The close button takes focus only when the menu is hidden; otherwise focus stays where the
    // form puts it.
    if (!DataModule1->Konfigurace.ZobrazitMenu) SetActiveControl(Button6);
}

void TDetailDoklForm::FormKeyUp(int& key, lcl::TShiftState) {
    // Insert closes the detail; the key is cleared so nothing else handles it.
    if (key == lcl::VK_INSERT) {
        key = 0;
        Close();
    }
}

void TDetailDoklForm::Button6Click() { Close(); }

void TDetailDoklForm::FormClose(lcl::TCloseAction&) {
    // Both the filtered flag and the filter text are cleared, so the next window gets the whole
    // address table.
    DataModule1->DBAdresy.SetFiltered(false);
    DataModule1->DBAdresy.SetFilter("");
}
