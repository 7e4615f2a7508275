/*
 * Shows the text of one field of the current record in a plain-text label. The field link calls
 * Refresh on each table notification, and changing the source or the field name also refreshes.
 */
#include "platform/lcl/dbcontrols/DBText.h"

#include "platform/dbf/Dbf.h"

namespace lcl {

TDBText::TDBText(QWidget* parent) : QLabel(parent), link_([this] { Refresh(); }) {
    setTextFormat(Qt::PlainText);
}

TDBText::~TDBText() {
    link_.SetDataSource(nullptr);
}

void TDBText::SetDataSource(dbf::TDataSource* source) {
    link_.SetDataSource(source);
    Refresh();
}

void TDBText::SetDataField(const std::string& name) {
    dataField_ = name;
    Refresh();
}

dbf::TField* TDBText::Field() const {
    dbf::TDbf* dataSet = link_.DataSet();
    if (!dataSet || !dataSet->Active() || dataField_.empty()) return nullptr;
    return dataSet->FindField(dataField_);
}

void TDBText::Refresh() {
    dbf::TField* field = Field();
    std::string text = field ? field->AsString() : std::string();
    QString shown = QString::fromUtf8(text.data(), text.size());
    // The text is set only when it changed, which avoids a relayout and repaint on every
    // notification.
    if (shown != this->text()) setText(shown);
}

}  // namespace lcl
