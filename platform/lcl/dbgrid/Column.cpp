/*
 * Holds each grid column's settings. Every setter stores its value and reports to the grid through
 * Changed: it passes true only for a width, so the grid resizes the header section, and false
 * otherwise, so the grid refreshes its titles through the model. The column list owns its columns
 * and tells the grid whenever one is added or all are cleared.
 */
#include "platform/lcl/dbgrid/Column.h"

#include "platform/dbf/Dbf.h"
#include "platform/lcl/dbgrid/DBGrid.h"

namespace lcl {

void TColumnTitle::SetCaption(const std::string& caption) {
    caption_ = caption;
    column_.Changed(false);
}

void TColumnTitle::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    column_.Changed(false);
}

void TColumn::SetFieldName(const std::string& name) {
    fieldName_ = name;
    Changed(false);
}

dbf::TField* TColumn::Field() const {
    dbf::TDbf* dataSet = Grid().DataSet();
    // The lookup runs on each call, so nothing is cached across the table's closing and reopening.
    // An empty name or a missing table gives nullptr.
    if (!dataSet || fieldName_.empty()) return nullptr;
    return dataSet->FindField(fieldName_);
}

void TColumn::SetField(dbf::TField* field) {
    SetFieldName(field ? field->FieldName() : "");
}

void TColumn::SetWidth(int width) {
    width_ = width;
    Changed(true);
}

void TColumn::SetDisplayFormat(const std::string& format) {
    displayFormat_ = format;
    Changed(false);
}

void TColumn::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Changed(false);
}

TAlignment TColumn::Alignment() const {
    if (alignment_) return *alignment_;
    dbf::TField* field = Field();
    if (!field) return taLeftJustify;
    switch (field->DataType()) {
        case dbf::TFieldType::ftInteger:
        case dbf::TFieldType::ftLargeint:
        case dbf::TFieldType::ftFloat:
            return taRightJustify;
        default:
            return taLeftJustify;
    }
}

void TColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(false);
}

int TColumn::Index() const {
    return owner_.IndexOf(*this);
}

TDBGrid& TColumn::Grid() const {
    return owner_.Grid();
}

void TColumn::Changed(bool layout) {
    Grid().ColumnChanged(*this, layout);
}

TColumn& TDBGridColumns::Add() {
    items_.push_back(std::unique_ptr<TColumn>(new TColumn(*this)));
    grid_.ColumnsChanged();
    return *items_.back();
}

void TDBGridColumns::Clear() {
    items_.clear();
    grid_.ColumnsChanged();
}

// A linear search by address. It returns -1 for a column not in this list, which ColumnChanged
// then ignores.
int TDBGridColumns::IndexOf(const TColumn& column) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[i].get() == &column) return i;
    }
    return -1;
}

}  // namespace lcl
