/*
 * Serves a TDBGrid's records to Qt's views as a flat table. rows_ and columns_ are a snapshot that
 * only Reload sets, while cell and header texts are read from the grid's data set on each request.
 * rowCount, columnCount, data and headerData run their work through GuardedLater; data and
 * headerData hand it to the private Data and HeaderData. CellText positions the data set on a row
 * through the grid and keeps what it read in shown_, so a row that cannot be positioned shows its
 * last text. The owner calls Reload when the table changes shape, and RowChanged, TitlesChanged or
 * IndicatorChanged to have the view repaint.
 */
#include "platform/lcl/dbgrid/DBGridModel.h"

#include <optional>

#include "platform/dbf/Dbf.h"
#include "platform/lcl/ErrorReports.h"
#include "platform/lcl/QtText.h"
#include "platform/lcl/dbcontrols/DisplayRecord.h"
#include "platform/lcl/dbgrid/CellText.h"
#include "platform/lcl/dbgrid/DBGrid.h"

namespace lcl {
namespace {

// Every result is vertically centred; taLeftJustify and any value not listed fall to the
// left-aligned default.
Qt::Alignment ToQtAlignment(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify:
            return Qt::AlignRight | Qt::AlignVCenter;
        case taCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

TDBGridModel::TDBGridModel(TDBGrid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

// The view asks while it draws: an error of the table is reported after the drawing, and the
// answer is what the model holds.
int TDBGridModel::rowCount(const QModelIndex& parent) const {
    GuardedLater([this] { grid_.CatchUp(); });
    // The table is flat, so any valid parent index has no children.
    return parent.isValid() ? 0 : rows_;
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
    GuardedLater([this] { grid_.CatchUp(); });
    return parent.isValid() ? 0 : columns_;
}

int TDBGridModel::TableRows() const {
    dbf::TDbf* dataSet = grid_.DataSet();
    if (!dataSet || !dataSet->Active()) return 0;
    return dataSet->RecordCount();  // a record being inserted has no row until it is posted
}

void TDBGridModel::Reload() {
    // Begin and end bracket the change so views drop every index they hold before the counts and
    // cached texts are replaced.
    beginResetModel();
    rows_ = TableRows();
    columns_ = grid_.Columns().Count();
    // Each row gets an empty list, so texts cached before the reload are dropped; CellText sizes a
    // row's list to columns_ the first time it stores into it.
    shown_.assign(rows_, {});  // a row's texts are kept once it has been shown
    endResetModel();
}

void TDBGridModel::RowChanged(int row) {
    // Out-of-range rows and a grid with no columns are ignored, so no invalid index is emitted;
    // with columns_ 3, row 2 marks cells (2,0) to (2,2).
    if (row < 0 || row >= rows_ || columns_ == 0) return;
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

void TDBGridModel::TitlesChanged() {
    // The horizontal header is marked changed, and then every cell as well.
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

void TDBGridModel::IndicatorChanged() {
    // The indicator text depends on which record is current and on the data set's state, so every
    // row header is marked changed.
    if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

QString TDBGridModel::CellText(int row, int column) const {
    dbf::TField* field = grid_.Columns()[column].Field();
    // A column with no field shows an empty cell.
    if (!field) return QString();
    std::optional<TDisplayRecordScope> local;
    // When the grid can position the data set on the row, the text is read now and stored for
    // later; local is passed in for PositionOn to use as the row's scope.
    if (grid_.PositionOn(row, local)) {
        QString text = ToQString(CellDisplayText(*field, grid_.Columns()[column].DisplayFormat()));
        // Rows past shown_ (added since the last Reload) are shown without being stored.
        if (row < static_cast<int>(shown_.size())) {
            std::vector<QString>& cells = shown_[row];
            if (cells.size() < static_cast<size_t>(columns_)) cells.resize(columns_);
            cells[column] = text;
        }
        return text;
    }
    // The row cannot be read now: its last stored text, or an empty text if it was never shown.
    if (row >= static_cast<int>(shown_.size())) return QString();
    const std::vector<QString>& cells = shown_[row];
    return column < static_cast<int>(cells.size()) ? cells[column] : QString();
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
    // value starts as an empty QVariant and is returned as it stands after the guarded call.
    QVariant value;
    GuardedLater([&] { value = Data(index, role); });
    return value;
}

QVariant TDBGridModel::Data(const QModelIndex& index, int role) const {
    // Bounded by the grid's current column count rather than columns_, which holds its value until
    // the next Reload.
    if (!index.isValid() || index.column() >= grid_.Columns().Count()) return {};
    TColumn& column = grid_.Columns()[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            return CellText(index.row(), index.column());
        case Qt::EditRole: {
            dbf::TField* field = column.Field();
            std::optional<TDisplayRecordScope> local;
            // The edit text is the field's AsString value, not the column's display format; an
            // unreadable row edits as empty.
            if (!field || !grid_.PositionOn(index.row(), local)) return QString();
            return ToQString(field->AsString());
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(ToQtAlignment(column.Alignment()));
        default:
            return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    QVariant value;
    GuardedLater([&] { value = HeaderData(section, orientation, role); });
    return value;
}

QVariant TDBGridModel::HeaderData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        // The section is checked against the grid's columns now, not the columns_ snapshot.
        if (section < 0 || section >= grid_.Columns().Count()) return {};
        const TColumn& column = grid_.Columns()[section];
        if (role == Qt::DisplayRole) return ToQString(column.Title().Caption());
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(ToQtAlignment(column.Title().Alignment()));
        }
        return {};
    }
    // Row headers are always centred; only the current record's row gets a text.
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole) return {};
    dbf::TDbf* dataSet = grid_.DataSet();
    // RecNo counts from 1 and sections from 0, so section 0 marks RecNo 1; every other row gets an
    // empty text.
    if (!dataSet || !dataSet->Active() || dataSet->RecNo() != section + 1) return QString();
    switch (dataSet->State()) {
        case dbf::TDataSetState::dsEdit:
            return QStringLiteral("I");
        case dbf::TDataSetState::dsInsert:
            return QStringLiteral("*");
        default:
            return QString(QChar(0x25B6));  // the current record
    }
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Every valid cell can be selected; the grid decides per column whether it can be edited.
    if (grid_.CanEditColumn(index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only edits are written; any other role is refused.
    if (!index.isValid() || role != Qt::EditRole) return false;
    // The value goes to the grid as UTF-8 text by column; if the grid refuses it, Qt is told the
    // edit failed.
    if (!grid_.WriteCell(index.column(), value.toString().toStdString())) return false;
    // The edited row is repainted so it shows the stored value.
    RowChanged(index.row());
    return true;
}

}  // namespace lcl
