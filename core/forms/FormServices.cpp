// The data module's form services: form set-up, the soft-key menu and grid column layouts.
#include <QAbstractButton>
#include <QAction>

#include "core/datamodule/DataModule1.h"
#include "platform/dbf/Dbf.h"
#include "platform/lcl/Forms.h"
#include "platform/lcl/Screen.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "platform/lcl/graphics/FontCharSet.h"
#include "platform/lcl/menus/MainMenu.h"

namespace {

// The form's name as the program knows it: a form built from a .ui file bears its class name
// ("TFrmMainVesk"), and the form of class TFrmMainVesk is named "FrmMainVesk".
std::string FormName(const lcl::TForm* form) {
    std::string className = form->metaObject()->className();
    size_t colon = className.rfind(':');
    if (colon != std::string::npos) className = className.substr(colon + 1);
    std::string name = form->objectName().toStdString();
    if (name.empty()) name = className;
    if (name == className && name.size() > 1 && name[0] == 'T') name.erase(0, 1);
    return name;
}

// The item takes the button's caption and click handler as they are now; a later change of
// the button's caption or enabled state does not reach it.
void CopyButton(QAction* item, QAbstractButton* button) {
    item->setText(button->text());
    QObject::connect(item, &QAction::triggered, button, [button] { emit button->clicked(false); });
    button->hide();
}

}  // namespace

void TDataModule1::NastavFormular(lcl::TForm* form) {
    for (QObject* child : form->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && control->parentWidget() == form) {
            lcl::SetFontCharSet(control, Konfigurace.FontCharSet);
        }
    }
    if (SirkaFormulare != 0 && VyskaFormulare != 0) {
        // On a large screen the default size takes the place of filling the client area.
        form->SetAlign(lcl::TAlign::alNone);
        form->resize(SirkaFormulare, VyskaFormulare);
        form->move((lcl::Screen.Width() - SirkaFormulare) / 3,
                   (lcl::Screen.Height() - VyskaFormulare) / 3);
    }
}

void TDataModule1::VytvorMenu(lcl::TForm* form, lcl::TMainMenu*& menu, QAbstractButton* first,
                              QAbstractButton* second) {
    menu = new lcl::TMainMenu(form);
    std::string name = "MainMenu1" + FormName(form);
    menu->setObjectName(QString::fromStdString(name));
    QAction* item1 = menu->AddItem(name + "Btn1", " ");
    if (first) CopyButton(item1, first);
    if (second) {
        QAction* item2 = menu->AddItem(name + "Btn2", "");
        CopyButton(item2, second);
    }
}

void TDataModule1::PripravFormular(lcl::TForm* form, lcl::TMainMenu*& menu,
                                   QAbstractButton* first, QAbstractButton* second) {
    if (Konfigurace.ZobrazitMenu) VytvorMenu(form, menu, first, second);
    NastavFormular(form);
}

void TDataModule1::NastavSloupceMrizky(lcl::TDBGrid* grid, const TSloupceArr& layout) {
    if (layout.empty()) return;
    dbf::TDataSource* source = grid->DataSource();
    grid->SetDataSource(nullptr);
    grid->Columns().Clear();
    dbf::TDbf* dataSet = source ? source->DataSet() : nullptr;
    for (const TSloupce& entry : layout) {
        dbf::TField* field = dataSet ? dataSet->FindField(entry.FieldName) : nullptr;
        if (!field) continue;
        lcl::TColumn& column = grid->Columns().Add();
        column.SetField(field);
        column.SetWidth(entry.Width);
        column.Title().SetCaption(entry.DisplayLabel);
        column.SetDisplayFormat(entry.DisplayFormat);
        column.SetReadOnly(entry.ReadOnly);
        auto alignment = static_cast<lcl::TAlignment>(entry.Alignment);
        column.SetAlignment(alignment);
        column.Title().SetAlignment(alignment);
        column.Title().Font.CharSet = Konfigurace.FontCharSet;
    }
    grid->SetDataSource(source);
}
