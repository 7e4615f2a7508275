/*
 * Edits the current document's returned-packaging rows in a grid on dsVracObaly, where only the
 * quantity column is writable. Posting a row runs the data module's BeforePost rule, which books
 * the quantity; the row is posted by Enter, by moving to another row or by "Zpět". "Ostatní obaly"
 * hands off to DoplnOstatniObaly. The calculator button opens the row for editing before giving
 * the calculator the field. "Zpět" sums quantity times price over all rows and writes the total
 * into the document's ZaObaly when it differs. Closing clears the table's filter and hides the
 * on-screen keyboard.
 */
#include "documents/packaging/VraceneObalyForm.h"

#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <exception>

#include "core/datamodule/DataModule1.h"
#include "core/forms/SirkaSloupce.h"
#include "core/tables/PorovnaniCastek.h"
#include "documents/calculator/VROCalcDialog.h"
#include "documents/packaging/OstatniObaly.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Screen.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "platform/winapi/Sip.h"
#include "ui_VraceneObalyForm.h"

TVraceneObalyForm* VraceneObalyForm = nullptr;

namespace {

// The last argument locks a single column; only Vráceno is left writable.
void PridejSloupec(lcl::TDBGrid* grid, const char* titulek, int sirka, const char* pole,
                   const char* format, bool jenCteni) {
    lcl::TColumn& sloupec = grid->Columns().Add();
    sloupec.Title().SetCaption(titulek);
    sloupec.SetWidth(sirka);
    sloupec.SetFieldName(pole);
    sloupec.SetDisplayFormat(format);
    sloupec.SetReadOnly(jenCteni);
}

}  // namespace

TVraceneObalyForm::TVraceneObalyForm(QWidget* parent)
    : lcl::TForm(parent), ui_(new Ui::TVraceneObalyForm) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    DBGrid1 = ui_->DBGrid1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    SpeedButton1 = ui_->SpeedButton1;
    SetCancelButton(Button2);
    SetButtonModalResult(Button2, lcl::mrCancel);

    // dgEditing without dgRowSelect makes single cells editable.
    DBGrid1->SetOptions({lcl::dgEditing, lcl::dgTitles, lcl::dgIndicator, lcl::dgColumnResize,
                         lcl::dgColumnMove, lcl::dgColLines, lcl::dgRowLines, lcl::dgTabs,
                         lcl::dgAlwaysShowSelection, lcl::dgConfirmDelete});
    PridejSloupec(DBGrid1, "Vráceno", 40, "VRACENO", "# ### ###.##", false);
    PridejSloupec(DBGrid1, "Cena", 40, "CENAKAR", "# ### ###.##", true);
    PridejSloupec(DBGrid1, "Název", 200, "NAZEV", "", true);
    DBGrid1->SetDataSource(&DataModule1->dsVracObaly);

    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnShow = [this] { FormShow(); };
    DBGrid1->OnCellClick = [this](lcl::TColumn& column) { DBGrid1CellClick(column); };
    DBGrid1->OnKeyUp = [this](int& key, lcl::TShiftState shift) { DBGrid1KeyUp(key, shift); };
    DBGrid1->OnTitleClick = [this](lcl::TColumn& column) { DBGrid1TitleClick(column); };
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    lcl::OnClick(SpeedButton1, [this] { SpeedButton1Click(); });
    FormCreate();
}

TVraceneObalyForm::~TVraceneObalyForm() = default;

void TVraceneObalyForm::FormCreate() {
    // The soft keys take the buttons' row: the calculator button stays, above them.
    DataModule1->PripravFormular(this, HlavniMenu, Button1, Button2);
    DataModule1->NastavSloupceMrizky(DBGrid1, DataModule1->Konfigurace.VraceneObalySloupce);
}

void TVraceneObalyForm::FormShow() {
    TDataModule1& dm = *DataModule1;
    dm.ZapisDoLogu("TVraceneObalyForm.FormShow : DataModule1.DBVraceneObaly.IndexName >" +
                   dm.DBVraceneObaly.IndexName() + "<");
    // The grid opens on the first row.
    dm.DBVraceneObaly.First();
    dm.PosledniOkno = Handle();
    SetActiveControl(DBGrid1);
}

void TVraceneObalyForm::FormClose(lcl::TCloseAction&) {
    TDataModule1& dm = *DataModule1;
    // The filter is cleared so the table's next user sees all its rows.
    if (dm.Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_OFF);
    dm.DBVraceneObaly.SetFiltered(false);
    dm.DBVraceneObaly.SetFilter("");
    dm.ZapisDoLogu("Zadavani ukonceno.");
}

void TVraceneObalyForm::FormKeyUp(int& key, lcl::TShiftState) {
    if (key == lcl::VK_INSERT) {
        key = 0;
        Close();
    }
}

void TVraceneObalyForm::DBGrid1CellClick(lcl::TColumn&) {
    // A tap on a cell brings up the on-screen keyboard when it is configured.
    if (DataModule1->Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_ON);
}

void TVraceneObalyForm::DBGrid1KeyUp(int& key, lcl::TShiftState) {
    dbf::TDbf* tabulka = DBGrid1->DataSet();
    // Only Enter on a row being edited or inserted is taken over; any other key is left as it is
    // for the grid.
    if (tabulka == nullptr || key != lcl::VK_RETURN) return;
    if (tabulka->State() != dbf::TDataSetState::dsEdit &&
        tabulka->State() != dbf::TDataSetState::dsInsert) {
        return;
    }
    // Index 0 is the Vráceno column unless the user has moved columns (dgColumnMove), so the next
    // quantity can be typed at once.
    DBGrid1->SetSelectedIndex(0);
    key = 0;
    tabulka->Next();  // posts the row through the posting rule
}

void TVraceneObalyForm::DBGrid1TitleClick(lcl::TColumn& column) {
    PrepniSirkuSloupce(*DBGrid1, column);
}

void TVraceneObalyForm::Button2Click() {
    TDataModule1& dm = *DataModule1;
    dbf::TDbf& vracene = dm.DBVraceneObaly;
    vracene.First();  // an open edit is posted first, through the posting rule
    double soucet = 0;
    // Controls are turned off for the sum; the catch turns them back on before the error is passed
    // on.
    vracene.DisableControls();
    try {
        for (; !vracene.Eof(); vracene.Next()) {
            // Example: 3 crates at 50 and 10 bottles at 2.5 give 150 + 25 = 175.
            soucet +=
                vracene.FieldByName("Vraceno").AsFloat() * vracene.FieldByName("CenaKAR").AsFloat();
        }
    } catch (...) {
        vracene.EnableControls();
        throw;
    }
    vracene.EnableControls();
    // A document its file lost (cut under the program) has no amount left to put right.
    const bool dokladTrva = dm.DBDoklad.RecNo() > 0;
    // The document is posted only when Dosahuje accepts the gap against 0.01, so a gap of binary
    // noise leaves it untouched.
    if (dokladTrva &&
        Dosahuje(std::fabs(soucet - dm.DBDoklad.FieldByName("ZaObaly").AsFloat()), 0.01)) {
        dm.DBDoklad.Edit();
        // Only ZaObaly is rewritten; ZaokrNew stays as the posting rule last set it.
        dm.DBDoklad.FieldByName("ZaObaly").SetAsFloat(soucet);
        dm.DBDoklad.Post();
    }
    Close();
}

void TVraceneObalyForm::Button1Click() {
    if (DataModule1->Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_OFF);
    // hodiny stays in scope for the whole fill; any error from DoplnOstatniObaly leaves this
    // handler.
    lcl::THourGlass hodiny;
    DoplnOstatniObaly(*DataModule1);
}

void TVraceneObalyForm::SpeedButton1Click() {
    TDataModule1& dm = *DataModule1;
    dm.DBVraceneObaly.Edit();  // BeforeEdit keeps the old quantity
    // Without a calculator only the edit is opened.
    if (dm.Kalkulacka != nullptr)
        dm.Kalkulacka->ShowFor(&dm.DBVraceneObaly.FieldByName("Vraceno"), DBGrid1);
    if (dm.Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_OFF);
}
