// The item model behind a TDBGrid: one row per visible record, one column per grid column.
// Rows that cannot be read at the moment (the table is being edited on another row) show the
// text they showed last.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace lcl {

class TDBGrid;

class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit TDBGridModel(TDBGrid& grid);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Reads the row count and the columns anew.
    void Reload();
    // The row's values may have changed.
    void RowChanged(int row);
    void TitlesChanged();
    void IndicatorChanged();
    // Rows of the table now; differs from rowCount() until Reload.
    int TableRows() const;

  private:
    QVariant Data(const QModelIndex& index, int role) const;
    QVariant HeaderData(int section, Qt::Orientation orientation, int role) const;
    QString CellText(int row, int column) const;

    TDBGrid& grid_;
    int rows_ = 0;
    int columns_ = 0;
    mutable std::vector<std::vector<QString>> shown_;  // the text each cell showed last
};

}  // namespace lcl
