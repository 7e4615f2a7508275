// TDBGrid: a data grid over a table, on a Qt table view. The grid shows the table's visible
// records in the table's order and keeps its current row on the table's current record both
// ways (a hidden grid catches up when it is shown); it draws its cells itself and then lets
// OnDrawColumnCell paint over them; its in-place editor edits the current record's fields
// through the table's Edit and Post.
#pragma once

#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

#include "platform/dbf/DataSource.h"
#include "platform/lcl/KeyCodes.h"
#include "platform/lcl/NumberEntry.h"
#include "platform/lcl/dbcontrols/DisplayRecord.h"
#include "platform/lcl/dbgrid/Column.h"
#include "platform/lcl/dbgrid/DBGridOptions.h"
#include "platform/lcl/graphics/Canvas.h"

namespace dbf {
class TDbf;
class TField;
}  // namespace dbf

namespace lcl {

class TDBGridModel;
class TDBGridDelegate;

class TDBGrid : public QTableView {
    Q_OBJECT

  public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    dbf::TDataSource* DataSource() const;
    void SetDataSource(dbf::TDataSource* source);
    dbf::TDbf* DataSet() const;  // the data source's table, or nullptr

    TDBGridColumns& Columns() { return columns_; }
    const TDBGridColumns& Columns() const { return columns_; }

    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // When on (the default) the grid draws each cell before OnDrawColumnCell runs.
    bool DefaultDrawing = true;

    // The current column (0-based); moving it does not move the table.
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);

    // Width of the area that shows the cells.
    int ClientWidth() const;

    // The canvas of the cell being drawn; outside OnDrawColumnCell it draws nothing.
    TCanvas& Canvas() { return *canvas_; }

    // Events. A handler's error gets the application's default report.
    std::function<void(TColumn& column)> OnCellClick;  // a tap on a data cell
    std::function<void(const TRect& rect, int dataCol, TColumn& column, TGridDrawState state)>
        OnDrawColumnCell;
    std::function<void(int& key, TShiftState shift)> OnKeyDown;  // key 0 consumes it
    std::function<void(int& key, TShiftState shift)> OnKeyUp;
    std::function<void(TColumn& column)> OnTitleClick;  // a tap on a column title

    // ---- Used by the grid's columns, model and delegate ----
    void ColumnsChanged();
    void ColumnChanged(TColumn& column, bool width);
    bool CanEditColumn(int column) const;
    // The entry into the column: a number field takes a number (and asks for the on-screen
    // keyboard's number layout); none for a column that cannot be edited.
    TNumberEntry Entry(int column) const;
    Qt::InputMethodHints EntryHints(int column) const;
    // Puts the table on the row to draw or read it; false when its fields show another row.
    // Outside the drawing, the table stays there until local ends.
    bool PositionOn(int row, std::optional<TDisplayRecordScope>& local);
    bool ShowsSelection() const;
    // Puts the table into edit state for an editor that opens; false when it cannot.
    bool BeginCellEdit();
    // Writes the text into the column's field of the current record; false when the field
    // does not take it, reported unless report is off (the error is then in lastError_).
    bool WriteCell(int column, const std::string& text, bool report = true);
    // The release of this Qt key goes to no handler: its press failed.
    void SwallowKeyUp(int qtKey) { swallowedKeyUp_ = qtKey; }
    void DrawColumnCell(QPainter& painter, const QRect& rect, int column, TGridDrawState state);
    bool RunKeyDown(int key, TShiftState shift);  // true when a handler consumed the key
    bool RunKeyUp(int key, TShiftState shift);
    // A key release of the grid or its editor.
    bool KeyReleased(QKeyEvent* event);
    // The grid's own handling of a key, without the key handlers.
    void MoveByKey(QKeyEvent* event);
    void EditorOpened(QWidget* editor);
    void EditorClosed(QWidget* editor);
    void CancelEdit();
    // A hidden grid that missed changes of its table or columns takes them now.
    void CatchUp();

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The hints of the current column, so that the keyboard shows the layout of the entry a
    // typed key opens.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Key releases in the editor, also after the editor closed on the key's press.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Link;
    friend class Link;

    // Notifications of the table.
    void DataSetActiveChanged();
    void DataSetChanged();
    void DataSetScrolled();
    void DataSetRecordChanged();
    void DataSetStateChanged();
    void DataSetUpdateData();

    // While the grid is hidden it follows no change of its table or its columns; it catches
    // up when it is shown, or when its rows or columns are counted (CatchUp).
    bool Deferred();
    void ApplyOptions();
    void ApplyColumnWidths();
    void SyncCurrentRow();
    void ViewRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void FollowViewRow(const QModelIndex& current, const QModelIndex& previous);
    bool OwnKey(QKeyEvent* event);  // the grid's own keys; false for the view's handling
    void CommitOpenEditor();
    void CloseOpenEditor();
    bool CanAppend() const;

    std::unique_ptr<Link> link_;
    TDBGridColumns columns_;
    TDBGridModel* model_;
    TDBGridDelegate* delegate_;
    TDBGridOptions options_ = kDefaultDBGridOptions;
    bool readOnly_ = false;
    int selectedIndex_ = 0;
    TCanvas idleCanvas_;
    TCanvas* canvas_ = &idleCanvas_;
    TDisplayRecordScope* paintScope_ = nullptr;
    QWidget* openEditor_ = nullptr;
    bool syncing_ = false;
    bool moving_ = false;
    bool resetPending_ = false;
    bool applyingWidths_ = false;
    bool stale_ = false;  // changes missed while hidden
    int swallowedKeyUp_ = 0;
    std::string lastError_;
};

}  // namespace lcl
