/*
 * Lists the documents of DBDoklad in a read-only grid. The constructor adds five default columns
 * and FormCreate then lets DataModule1 apply the configured column set. Enter, a click on any cell
 * and Button1 all open MenuDokladForm for the current row after narrowing DBAdresy to its
 * IDADRESY, and a click on a title toggles the column width through PrepniSirkuSloupce.
 * DBGrid1DrawColumnCell paints each cell, reading the state flags from DBDoklad's current record.
 * Every use of DataModule1 is guarded against null, so the form can be built before the data
 * module exists.
 */
#include "documents/list/DokladForm.h"

#include <QPushButton>

#include "core/app/ZobrazeniFormulare.h"
#include "core/datamodule/DataModule1.h"
#include "core/forms/SirkaSloupce.h"
#include "core/tables/PorovnaniCastek.h"
#include "documents/menu/MenuDokladForm.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/KeyCodes.h"
#include "ui_DokladForm.h"

TDokladForm* DokladForm = nullptr;

namespace {

const lcl::TColor kSvetleZelena = lcl::RGBToColor(0xC0, 0xDC, 0xC0);  // packaging returned
const lcl::TColor kSvetleModra = lcl::RGBToColor(0xA6, 0xCA, 0xF0);   // payment booked
// The limit passed to Prevysuje with ZAOBALY and ZAPLACENO when choosing a row's background.
constexpr double kMezCastky = 0.01;

// One default column: caption, width, field name and display format; an empty format leaves the
// field unformatted.
struct VychoziSloupec {
    const char* titulek;
    int sirka;
    const char* pole;
    const char* format;
};

constexpr VychoziSloupec kVychoziSloupce[] = {
    {"Číslo", 50, "CISLODOKL", ""},
    {"Odb. místo", 130, "ODBERMISTO", ""},
    {"Celkem", 80, "CELKEM", "# ### ###.##"},
    {"Za obaly", 80, "ZAOBALY", "# ### ###.##"},
    {"Zaplaceno", 80, "ZAPLACENO", "# ### ###.##"},
};

}  // namespace

TDokladForm::TDokladForm(QWidget* parent) : lcl::TForm(parent), ui_(new Ui::TDokladForm) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    DBGrid1 = ui_->DBGrid1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    SetDefaultButton(Button1);
    SetCancelButton(Button2);

    // Whole-row selection that stays visible marks the current document; SetReadOnly below keeps
    // the grid from editing data.
    DBGrid1->SetOptions({lcl::dgTitles, lcl::dgColumnResize, lcl::dgColumnMove, lcl::dgColLines,
                         lcl::dgRowLines, lcl::dgTabs, lcl::dgRowSelect,
                         lcl::dgAlwaysShowSelection, lcl::dgConfirmDelete, lcl::dgCancelOnExit});
    DBGrid1->SetReadOnly(true);
    for (const VychoziSloupec& vychozi : kVychoziSloupce) {
        lcl::TColumn& sloupec = DBGrid1->Columns().Add();
        sloupec.Title().SetCaption(vychozi.titulek);
        sloupec.SetWidth(vychozi.sirka);
        sloupec.SetFieldName(vychozi.pole);
        sloupec.SetDisplayFormat(vychozi.format);
    }
    // Without the data module the grid gets no source and stays empty.
    if (DataModule1 != nullptr) DBGrid1->SetDataSource(&DataModule1->dsDoklad);

    OnShow = [this] { FormShow(); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    DBGrid1->OnKeyDown = [this](int& key, lcl::TShiftState shift) { DBGrid1KeyDown(key, shift); };
    DBGrid1->OnCellClick = [this](lcl::TColumn& column) { DBGrid1CellClick(column); };
    DBGrid1->OnTitleClick = [this](lcl::TColumn& column) { DBGrid1TitleClick(column); };
    DBGrid1->OnDrawColumnCell = [this](const lcl::TRect& rect, int dataCol, lcl::TColumn& column,
                                       lcl::TGridDrawState state) {
        DBGrid1DrawColumnCell(rect, dataCol, column, state);
    };
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    FormCreate();
}

TDokladForm::~TDokladForm() = default;

void TDokladForm::FormCreate() {
    if (DataModule1 == nullptr) return;
    DataModule1->PripravFormular(this, HlavniMenu, Button1, Button2);
    // The configured columns are applied after the constructor has added the defaults.
    DataModule1->NastavSloupceMrizky(DBGrid1, DataModule1->Konfigurace.DokladySloupce);
}

void TDokladForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
    // The grid takes focus, so Enter and the arrow keys reach it at once.
    DBGrid1->setFocus();
}

void TDokladForm::FormKeyUp(int& key, lcl::TShiftState) {
    // Insert closes the list; the key is cleared so nothing else handles it.
    if (key == lcl::VK_INSERT) {
        key = 0;
        Close();
    }
}

void TDokladForm::DBGrid1KeyDown(int& key, lcl::TShiftState) {
    // Enter is cleared and turned into a click of Button1, the same path as a cell click.
    if (key == lcl::VK_RETURN) {
        key = 0;
        Button1->click();
    }
}

// A single click on any cell opens the document menu.
void TDokladForm::DBGrid1CellClick(lcl::TColumn&) { Button1->click(); }

void TDokladForm::DBGrid1TitleClick(lcl::TColumn& column) { PrepniSirkuSloupce(*DBGrid1, column); }

// The selected row keeps the grid's look; other rows: red text when closed, light green when
// packaging was returned, light blue when paid (paid wins), and the field's plain text.
void TDokladForm::DBGrid1DrawColumnCell(const lcl::TRect& rect, int, lcl::TColumn& column,
                                        lcl::TGridDrawState state) {
    // Without the data module there are no state flags to read, so the grid's default drawing is
    // kept.
    if (state.Contains(lcl::gdSelected) || DataModule1 == nullptr) return;
    dbf::TDbf& doklad = DataModule1->DBDoklad;
    lcl::TCanvas& canvas = DBGrid1->Canvas();
    if (doklad.FieldByName("UZAVREN").AsBoolean()) canvas.Font.Color = lcl::clRed;
    if (Prevysuje(doklad.FieldByName("ZAOBALY").AsFloat(), kMezCastky)) {
        canvas.Brush.Color = kSvetleZelena;
    }
    if (Prevysuje(doklad.FieldByName("ZAPLACENO").AsFloat(), kMezCastky)) {
        canvas.Brush.Color = kSvetleModra;
    }
    lcl::TRect bunka = rect;
    // The right edge is pulled in by one before filling; a rect with no width is neither narrowed
    // nor filled.
    if (bunka.Left < bunka.Right) {
        bunka.Right -= 1;
        canvas.FillRect(bunka);
    }
    lcl::TTextStyle styl;
    styl.Alignment = column.Alignment();
    styl.Layout = lcl::tlTop;
    styl.Clipping = false;
    styl.Opaque = false;
    styl.WordBreak = false;
    dbf::TField* pole = column.Field();
    // Text starts 1 right of and 2 below the cell corner, follows the column's alignment and is
    // drawn unclipped and transparent over the fill; a column without a field draws an empty
    // string.
    canvas.TextRect(bunka, bunka.Left + 1, bunka.Top + 2, pole ? pole->AsString() : "", styl);
}

void TDokladForm::Button1Click() {
    if (DataModule1 == nullptr) return;
    dbf::TDbf& doklad = DataModule1->DBDoklad;
    // An empty list, or one whose current document its file lost, has nothing to open.
    if (!doklad.Active() || doklad.IsEmpty() || doklad.RecNo() == 0) return;
    const int idAdresy = doklad.FieldByName("IDADRESY").AsInteger();
    // A negative IDADRESY leaves DBAdresy with whatever filter it had; otherwise the filter holds
    // only that ID, e.g. IDADRESY 42 gives "ID = 42".
    if (idAdresy >= 0) {
        DataModule1->DBAdresy.SetFilter("ID = " + std::to_string(idAdresy));
        DataModule1->DBAdresy.SetFiltered(true);
    }
    // The menu opens only if the program made it.
    if (MenuDokladForm != nullptr) ZobrazFormular(*MenuDokladForm);
}

void TDokladForm::Button2Click() { Close(); }
