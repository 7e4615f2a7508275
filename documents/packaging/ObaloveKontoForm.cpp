/*
 * Shows the customer's packaging account as a read-only grid on dsObalKonto, with four formatted
 * columns added in code after the designer's setup. The constructor wires the events and then runs
 * FormCreate, which lets the data module lay out the soft keys and apply the stored column
 * settings. FormShow records the window and focuses the grid. However the form is closed (Insert,
 * "Zpět" or otherwise), FormClose clears DBObalKonto's filter so the next user of the table sees
 * all its rows.
 */
#include "documents/packaging/ObaloveKontoForm.h"

#include <QLabel>
#include <QPushButton>

#include "core/datamodule/DataModule1.h"
#include "core/forms/SirkaSloupce.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "ui_ObaloveKontoForm.h"

TObaloveKontoForm* ObaloveKontoForm = nullptr;

namespace {

// Appends one bound column at the end of the grid; an empty format leaves the field's text as
// stored.
void PridejSloupec(lcl::TDBGrid* grid, const char* titulek, int sirka, const char* pole,
                   const char* format) {
    lcl::TColumn& sloupec = grid->Columns().Add();
    sloupec.Title().SetCaption(titulek);
    sloupec.SetWidth(sirka);
    sloupec.SetFieldName(pole);
    sloupec.SetDisplayFormat(format);
}

}  // namespace

TObaloveKontoForm::TObaloveKontoForm(QWidget* parent)
    : lcl::TForm(parent), ui_(new Ui::TObaloveKontoForm) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    DBGrid1 = ui_->DBGrid1;
    Label1 = ui_->Label1;
    Button2 = ui_->Button2;
    SetCancelButton(Button2);
    SetButtonModalResult(Button2, lcl::mrCancel);

    // Row select with no dgEditing: the grid is for looking and moving only, which SetReadOnly
    // below enforces.
    DBGrid1->SetOptions({lcl::dgTitles, lcl::dgColumnResize, lcl::dgColumnMove, lcl::dgColLines,
                         lcl::dgRowLines, lcl::dgTabs, lcl::dgRowSelect, lcl::dgAlwaysShowSelection,
                         lcl::dgConfirmDelete, lcl::dgCancelOnExit});
    DBGrid1->SetReadOnly(true);
    PridejSloupec(DBGrid1, "Vráceno", 40, "VRACENO", "# ### ###.##");
    PridejSloupec(DBGrid1, "Zůstatek", 40, "ZUSTATEK", "# ### ###.##");
    PridejSloupec(DBGrid1, "Název", 130, "NAZEV", "");
    PridejSloupec(DBGrid1, "Cena", 80, "CENAKAR", "# ### ###.##");
    DBGrid1->SetDataSource(&DataModule1->dsObalKonto);

    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnShow = [this] { FormShow(); };
    DBGrid1->OnTitleClick = [this](lcl::TColumn& column) { DBGrid1TitleClick(column); };
    lcl::OnClick(Button2, [this] { Button2Click(); });
    // Runs last, so NastavSloupceMrizky finds the four columns already added and can apply
    // Konfigurace.ObalKontoSloupce to them.
    FormCreate();
}

TObaloveKontoForm::~TObaloveKontoForm() = default;

void TObaloveKontoForm::FormCreate() {
    DataModule1->PripravFormular(this, HlavniMenu, nullptr, Button2);
    DataModule1->NastavSloupceMrizky(DBGrid1, DataModule1->Konfigurace.ObalKontoSloupce);
}

void TObaloveKontoForm::FormShow() {
    DataModule1->PosledniOkno = Handle();
    SetActiveControl(DBGrid1);
}

void TObaloveKontoForm::FormClose(lcl::TCloseAction&) {
    // Filtering is switched off before the text is emptied, so the table is never filtered by an
    // empty expression.
    DataModule1->DBObalKonto.SetFiltered(false);
    DataModule1->DBObalKonto.SetFilter("");
}

void TObaloveKontoForm::FormKeyUp(int& key, lcl::TShiftState) {
    // Insert closes the form; the key is set to 0 so nothing else handles it.
    if (key == lcl::VK_INSERT) {
        key = 0;
        Close();
    }
}

void TObaloveKontoForm::Button2Click() {
    Close();
}

void TObaloveKontoForm::DBGrid1TitleClick(lcl::TColumn& column) {
    // Passes the clicked column to the shared PrepniSirkuSloupce.
    PrepniSirkuSloupce(*DBGrid1, column);
}
