/*
 * Shows a table in a Qt table view whose rows are the table's records, through a model and a
 * delegate that call back into the grid. Table notifications arrive through the nested Link and
 * reload the model, reapply column widths or move the view's current cell to the table's record.
 * Moves the user makes in the view go the other way, through FollowViewRow to SetRecNo. A hidden
 * grid only marks itself stale and catches up when shown. The open editor's text is written into
 * its field before each post.
 */
#include "platform/lcl/dbgrid/DBGrid.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "platform/dbf/Dbf.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/ErrorReports.h"
#include "platform/lcl/NumberEntry.h"
#include "platform/lcl/dbcontrols/DisplayRecord.h"
#include "platform/lcl/dbgrid/DBGridDelegate.h"
#include "platform/lcl/dbgrid/DBGridModel.h"
#include "platform/sysutils/SysUtils.h"

namespace lcl {

// Forwards the table's notifications to the grid, except those a display move causes. An error
// of the grid's reading is the grid's to report: the table's operation goes on.
class TDBGrid::Link : public dbf::TDataLink {
  public:
    explicit Link(TDBGrid& grid) : grid_(grid) {}

    void ActiveChanged() override {
        if (!Moving()) GuardedLater([this] { grid_.DataSetActiveChanged(); });
    }
    void DataSetChanged() override {
        if (!Moving()) GuardedLater([this] { grid_.DataSetChanged(); });
    }
    void DataSetScrolled() override {
        if (!Moving()) GuardedLater([this] { grid_.DataSetScrolled(); });
    }
    void RecordChanged(dbf::TField*) override {
        if (!Moving()) GuardedLater([this] { grid_.DataSetRecordChanged(); });
    }
    void StateChanged() override {
        if (!Moving()) GuardedLater([this] { grid_.DataSetStateChanged(); });
    }
    // Before every post: the open editor's text goes into its field first.
    void UpdateData() override { grid_.DataSetUpdateData(); }

  private:
    bool Moving() const { return TDisplayRecordScope::Moving(DataSet()); }
    TDBGrid& grid_;
};

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent),
      link_(std::make_unique<Link>(*this)),
      columns_(*this),
      model_(new TDBGridModel(*this)),
      delegate_(new TDBGridDelegate(*this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's line height plus 6 pixels, e.g. 20 for a 14-pixel
    // font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().height());
    // A title tap is a title click, not a column selection.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, nullptr);
    disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, nullptr);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < 0 || section >= columns_.Count() || !OnTitleClick) return;
        Application.Guarded([&] { OnTitleClick(columns_[section]); });
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // applyingWidths_ tells a resize the grid made itself from one the user dragged,
                // so only the user's drag is written back into the column's width.
                if (applyingWidths_ || section < 0 || section >= columns_.Count()) return;
                // Written into the field directly, not through SetWidth, so no Changed call
                // resizes the section again.
                columns_[section].width_ = size;
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid() || index.column() >= columns_.Count() || !OnCellClick) return;
        Application.Guarded([&] { OnCellClick(columns_[index.column()]); });
    });
    // FollowViewRow ignores the currentChanged signals the grid raises itself while syncing_ is
    // set.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TDBGrid::ViewRowChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Moving to another cell may change the column's number entry, so a focused grid asks the
        // on-screen keyboard to fetch fresh hints.
        if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
    });
    ApplyOptions();
}

TDBGrid::~TDBGrid() {
    link_->SetDataSource(nullptr);
}

void TDBGrid::SetDataSource(dbf::TDataSource* source) {
    // Setting the same source again does nothing: the open editor stays and the model is not
    // reloaded.
    if (source == link_->DataSource()) return;
    CloseOpenEditor();
    link_->SetDataSource(source);
    DataSetActiveChanged();
}

dbf::TDataSource* TDBGrid::DataSource() const {
    return link_->DataSource();
}

dbf::TDbf* TDBGrid::DataSet() const {
    return link_->DataSet();
}

void TDBGrid::SetOptions(TDBGridOptions options) {
    options_ = options;
    ApplyOptions();
}

void TDBGrid::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (readOnly) CloseOpenEditor();
    ApplyOptions();
}

void TDBGrid::ApplyOptions() {
    horizontalHeader()->setVisible(options_.Contains(dgTitles));
    verticalHeader()->setVisible(options_.Contains(dgIndicator));
    setSelectionBehavior(options_.Contains(dgRowSelect) ? QAbstractItemView::SelectRows
                                                        : QAbstractItemView::SelectItems);
    setShowGrid(options_.Contains(dgColLines) || options_.Contains(dgRowLines));
    horizontalHeader()->setSectionResizeMode(
        options_.Contains(dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    setTabKeyNavigation(options_.Contains(dgTabs));
    // Editing needs both dgEditing and a grid not set read-only; CanEditColumn and CanAppend test
    // the same pair.
    bool editable = options_.Contains(dgEditing) && !readOnly_;
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    // Typing on an on-screen keyboard opens the editor like a key press.
    setAttribute(Qt::WA_InputMethodEnabled, editable);
    // Row selection may have changed, so the current cell is selected again with the new flags.
    SyncCurrentRow();
    viewport()->update();
}

void TDBGrid::SetSelectedIndex(int index) {
    if (index < 0 || index >= columns_.Count()) return;
    selectedIndex_ = index;
    SyncCurrentRow();
}

int TDBGrid::ClientWidth() const {
    return viewport()->width();
}

// ---- Columns ----

void TDBGrid::ColumnsChanged() {
    CloseOpenEditor();
    // When columns shrink, a selected column past the end falls back to the first.
    if (selectedIndex_ >= columns_.Count()) selectedIndex_ = 0;
    if (Deferred()) return;
    model_->Reload();
    ApplyColumnWidths();
    SyncCurrentRow();
}

void TDBGrid::ColumnChanged(TColumn& column, bool width) {
    int index = column.Index();
    if (index < 0) return;
    if (width) {
        // The flag makes the header's sectionResized handler skip this resize, so the width is not
        // written back.
        applyingWidths_ = true;
        horizontalHeader()->resizeSection(index, column.Width());
        applyingWidths_ = false;
    } else {
        model_->TitlesChanged();
    }
}

void TDBGrid::ApplyColumnWidths() {
    applyingWidths_ = true;
    for (int i = 0; i < columns_.Count(); ++i) {
        horizontalHeader()->resizeSection(i, columns_[i].Width());
    }
    applyingWidths_ = false;
}

bool TDBGrid::CanEditColumn(int column) const {
    if (readOnly_ || !options_.Contains(dgEditing)) return false;
    if (column < 0 || column >= columns_.Count() || columns_[column].ReadOnly()) return false;
    dbf::TDbf* dataSet = DataSet();
    return dataSet && dataSet->Active() && columns_[column].Field() != nullptr;
}

TNumberEntry TDBGrid::Entry(int column) const {
    if (!CanEditColumn(column)) return TNumberEntry::None;
    return NumberEntryOfField(columns_[column].Field()->DataType());
}

Qt::InputMethodHints TDBGrid::EntryHints(int column) const {
    return NumberEntryHints(Entry(column));
}

QVariant TDBGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The grid answers only the hints query for an editable current cell, so the input method gets
    // that column's entry hints; every other query goes to the view.
    if (query == Qt::ImHints && currentIndex().isValid() &&
        CanEditColumn(currentIndex().column())) {
        return static_cast<int>(EntryHints(currentIndex().column()));
    }
    return QTableView::inputMethodQuery(query);
}

// ---- While hidden ----

bool TDBGrid::Deferred() {
    // A visible grid acts at once; a hidden one records that it is stale and tells the caller to
    // skip the work.
    if (isVisible()) return false;
    stale_ = true;
    return true;
}

void TDBGrid::CatchUp() {
    // The flag is cleared before SyncCurrentRow, which returns early while stale_ is set.
    if (!stale_) return;
    stale_ = false;
    model_->Reload();
    ApplyColumnWidths();
    SyncCurrentRow();
}

void TDBGrid::showEvent(QShowEvent* event) {
    // An error while catching up is reported after the show event rather than from inside it.
    GuardedLater([this] { CatchUp(); });
    QTableView::showEvent(event);
}

// ---- Drawing ----

void TDBGrid::paintEvent(QPaintEvent* event) {
    // One scope serves the whole paint. Each cell read through PositionOn moves this scope, and
    // its destructor puts the table back on its row once at the end, if any cell moved it.
    TDisplayRecordScope scope(DataSet());
    // paintScope_ is set only for the paint call; a cell read outside a paint gets its own scope
    // in PositionOn.
    paintScope_ = &scope;
    QTableView::paintEvent(event);
    paintScope_ = nullptr;
}

bool TDBGrid::PositionOn(int row, std::optional<TDisplayRecordScope>& local) {
    // Example: painting row 4 (0-based) while the table is on record 2 moves the paint scope to
    // record 5.
    if (paintScope_) return paintScope_->MoveTo(row);
    dbf::TDbf* dataSet = DataSet();
    if (!dataSet || !dataSet->Active()) return false;
    if (dataSet->RecNo() == row + 1) return true;
    // Outside a paint, the scope lives in the caller's optional, so the table goes back when the
    // caller's optional is destroyed.
    local.emplace(dataSet);
    return local->MoveTo(row);
}

bool TDBGrid::ShowsSelection() const {
    return hasFocus() || options_.Contains(dgAlwaysShowSelection);
}

void TDBGrid::DrawColumnCell(QPainter& painter, const QRect& rect, int column,
                             TGridDrawState state) {
    if (column < 0 || column >= columns_.Count()) return;
    painter.save();
    TCanvas canvas(painter, font());
    bool selected = state.Contains(gdSelected);
    canvas.Brush.Color =
        FromQColor(palette().color(selected ? QPalette::Highlight : QPalette::Base));
    canvas.Font.Color =
        FromQColor(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    // While the handler runs, canvas_ points at this cell's canvas; it goes back to the idle
    // canvas before the painter is restored.
    canvas_ = &canvas;
    // TRect takes right and bottom edges: a 100 by 20 cell at (10, 40) gives right 110 and bottom
    // 60.
    TRect cell{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    // Reported after the drawing, so that the report's own window cannot draw the grid again
    // in the middle of this drawing.
    GuardedLater([&] { OnDrawColumnCell(cell, column, columns_[column], state); });
    canvas_ = &idleCanvas_;
    painter.restore();
}

// ---- Editing ----

bool TDBGrid::BeginCellEdit() {
    dbf::TDbf* dataSet = DataSet();
    if (!dataSet || !dataSet->Active()) return false;
    // A table already editing or inserting needs no Edit call, so the cell edit goes on.
    if (dataSet->State() != dbf::TDataSetState::dsBrowse) return true;
    try {
        dataSet->Edit();
    } catch (const std::exception& error) {
        Application.ShowException(error);
        return false;
    }
    return dataSet->State() == dbf::TDataSetState::dsEdit ||
           dataSet->State() == dbf::TDataSetState::dsInsert;
}

bool TDBGrid::WriteCell(int column, const std::string& text, bool report) {
    dbf::TDbf* dataSet = DataSet();
    if (!dataSet || column < 0 || column >= columns_.Count()) return false;
    dbf::TField* field = columns_[column].Field();
    if (!field) return false;
    try {
        if (dataSet->State() == dbf::TDataSetState::dsBrowse) dataSet->Edit();
        field->SetAsString(text);
    } catch (const std::exception& error) {
        // The message is kept for CommitOpenEditor, which throws it again when the field refuses a
        // text and report is false.
        lastError_ = error.what();
        if (report) Application.ShowException(error);
        return false;
    }
    return true;
}

void TDBGrid::EditorOpened(QWidget* editor) {
    openEditor_ = editor;
    editor->installEventFilter(this);
}

bool TDBGrid::eventFilter(QObject* watched, QEvent* event) {
    // Key releases in any child of the viewport, such as an open editor, go to the grid's key-up
    // handling and stop there.
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->parentWidget() == viewport()) {
        KeyReleased(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool TDBGrid::KeyReleased(QKeyEvent* event) {
    if (event->isAutoRepeat()) return true;
    // A release matching swallowedKeyUp_ is eaten once; any other release clears the mark.
    if (swallowedKeyUp_ != 0 && event->key() == swallowedKeyUp_) {
        swallowedKeyUp_ = 0;
        return true;
    }
    swallowedKeyUp_ = 0;
    return RunKeyUp(KeyCodeFromQt(event->key()),
                    ShiftStateFromQt(static_cast<int>(event->modifiers())));
}

void TDBGrid::inputMethodEvent(QInputMethodEvent* event) {
    // Text from an on-screen keyboard opens the editor and goes into it, as a typed key does.
    if (!openEditor_ && !event->commitString().isEmpty() && currentIndex().isValid() &&
        editTriggers() != QAbstractItemView::NoEditTriggers) {
        edit(currentIndex());
    }
    if (openEditor_) {
        QCoreApplication::sendEvent(openEditor_, event);
        return;
    }
    QTableView::inputMethodEvent(event);
}

void TDBGrid::EditorClosed(QWidget* editor) {
    if (openEditor_ == editor) openEditor_ = nullptr;
}

void TDBGrid::CommitOpenEditor() {
    // A text the field refuses stops the post that asked for it; the editor stays open.
    if (openEditor_ && !delegate_->Commit(openEditor_, currentIndex(), false)) {
        throw sysutils::Exception(lastError_);
    }
}

void TDBGrid::CloseOpenEditor() {
    if (!openEditor_) return;
    QWidget* editor = openEditor_;
    // Cleared before closeEditor is emitted, so EditorClosed finds nothing left to clear and a
    // second call does nothing.
    openEditor_ = nullptr;
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void TDBGrid::CancelEdit() {
    CloseOpenEditor();
    dbf::TDbf* dataSet = DataSet();
    if (!dataSet || dataSet->State() == dbf::TDataSetState::dsBrowse ||
        dataSet->State() == dbf::TDataSetState::dsInactive) {
        return;
    }
    Application.Guarded([&] { dataSet->Cancel(); });
}

bool TDBGrid::CanAppend() const {
    dbf::TDbf* dataSet = DataSet();
    return !readOnly_ && options_.Contains(dgEditing) && dataSet && dataSet->Active() &&
           dataSet->State() == dbf::TDataSetState::dsBrowse;
}

// ---- Keys ----

bool TDBGrid::RunKeyDown(int key, TShiftState shift) {
    if (!OnKeyDown || key == 0) return false;
    // The handler gets a copy of the key that it may set to 0. A 0 afterwards means the handler
    // took the key, which stops the grid's own handling.
    int code = key;
    Application.Guarded([&] { OnKeyDown(code, shift); });
    return code == 0;
}

bool TDBGrid::RunKeyUp(int key, TShiftState shift) {
    if (!OnKeyUp || key == 0) return false;
    int code = key;
    Application.Guarded([&] { OnKeyUp(code, shift); });
    return code == 0;
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    int key = KeyCodeFromQt(event->key());
    if (RunKeyDown(key, ShiftStateFromQt(static_cast<int>(event->modifiers())))) {
        event->accept();
        return;
    }
    MoveByKey(event);
}

void TDBGrid::MoveByKey(QKeyEvent* event) {
    bool handled = true;  // a key whose handling failed (reported) does nothing more
    GuardedLater([&] { handled = OwnKey(event); });
    if (!handled) QTableView::keyPressEvent(event);
}

bool TDBGrid::OwnKey(QKeyEvent* event) {
    dbf::TDbf* dataSet = DataSet();
    switch (event->key()) {
        case Qt::Key_Escape:
            if (dataSet && (dataSet->State() == dbf::TDataSetState::dsEdit ||
                            dataSet->State() == dbf::TDataSetState::dsInsert)) {
                CancelEdit();
                event->accept();
            } else {
                event->ignore();  // the form's cancel button may take it
            }
            // Escape never reaches the view: it is taken when it cancels an edit and passed up to
            // the parent otherwise.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->ignore();  // the form's default button may take it
            return true;
        case Qt::Key_Down:
            // Example: with 10 records and the table on record 10, a plain Down appends a record.
            // With Shift held, or on record 9, the view just moves down.
            if (CanAppend() && dataSet->RecNo() == dataSet->RecordCount() &&
                event->modifiers() == Qt::NoModifier) {
                // Below the last row the grid offers a new record, as the class library does.
                Application.Guarded([&] { dataSet->Append(); });
                event->accept();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void TDBGrid::keyReleaseEvent(QKeyEvent* event) {
    if (KeyReleased(event)) {
        event->accept();
        return;
    }
    QTableView::keyReleaseEvent(event);
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    dbf::TDbf* dataSet = DataSet();
    // Leaving the grid drops an inserted record the user left unmodified, but only with
    // dgCancelOnExit set and no editor open.
    if (options_.Contains(dgCancelOnExit) && !openEditor_ && dataSet &&
        dataSet->State() == dbf::TDataSetState::dsInsert && !dataSet->Modified()) {
        Application.Guarded([&] { dataSet->Cancel(); });
    }
    viewport()->update();
}

// ---- Current record ----

void TDBGrid::SyncCurrentRow() {
    if (stale_) return;  // the grid is shown again before its row matters
    dbf::TDbf* dataSet = DataSet();
    // RecNo is 1-based and model rows are 0-based; -1 means no row, which is also the result for a
    // closed or missing table.
    int row = dataSet && dataSet->Active() ? dataSet->RecNo() - 1 : -1;
    // syncing_ stays set across setCurrentIndex, so FollowViewRow ignores the currentChanged it
    // causes.
    syncing_ = true;
    if (row >= 0 && row < model_->rowCount() && columns_.Count() > 0) {
        // The selected column is clamped to the last column: an index of 5 with three columns
        // selects column 2.
        QModelIndex index = model_->index(row, std::min(selectedIndex_, columns_.Count() - 1));
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (options_.Contains(dgRowSelect)) flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, flags);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
    model_->IndicatorChanged();
}

void TDBGrid::ViewRowChanged(const QModelIndex& current, const QModelIndex& previous) {
    GuardedLater([&] { FollowViewRow(current, previous); });
}

void TDBGrid::FollowViewRow(const QModelIndex& current, const QModelIndex& previous) {
    if (syncing_ || !current.isValid()) return;
    // The column is stored before any row checks, so a move within a row still sets the column
    // that later syncs restore.
    selectedIndex_ = current.column();
    dbf::TDbf* dataSet = DataSet();
    if (!dataSet || !dataSet->Active()) return;
    // A move within the same row, or to the row the table is already on, does not touch the table.
    if (previous.isValid() && current.row() == previous.row()) return;
    if (dataSet->RecNo() == current.row() + 1) return;
    // While moving_ is set, DataSetChanged and DataSetScrolled return early, and
    // DataSetStateChanged skips its reload, so the model is not rebuilt during the view's own
    // current change.
    moving_ = true;
    try {
        dataSet->SetRecNo(current.row() + 1);  // posts a pending edit first
    } catch (const std::exception& error) {
        moving_ = false;
        Application.ShowException(error);
    }
    moving_ = false;
    // A DataSetChanged that arrived during the move is applied now, once.
    if (resetPending_) {
        resetPending_ = false;
        model_->Reload();
        ApplyColumnWidths();
    }
    // Back on the table's row when the move did not get there.
    if (dataSet->RecNo() != current.row() + 1) SyncCurrentRow();
}

// ---- Notifications ----

void TDBGrid::DataSetActiveChanged() {
    CloseOpenEditor();
    if (Deferred()) return;
    model_->Reload();
    ApplyColumnWidths();
    SyncCurrentRow();
}

void TDBGrid::DataSetChanged() {
    if (moving_) {
        resetPending_ = true;
        return;
    }
    if (Deferred()) return;
    // With an editor open, the model is not reloaded, so the editor and its text stay; only the
    // current row and the view are refreshed.
    bool editing = openEditor_ != nullptr;
    if (!editing) {
        model_->Reload();
        ApplyColumnWidths();
    }
    SyncCurrentRow();
    viewport()->update();
}

void TDBGrid::DataSetScrolled() {
    if (moving_ || Deferred()) return;
    // A scroll reloads the model only when the table's record count no longer matches the model's
    // rows.
    if (model_->TableRows() != model_->rowCount()) {
        model_->Reload();
        ApplyColumnWidths();
    }
    SyncCurrentRow();
}

void TDBGrid::DataSetRecordChanged() {
    if (Deferred()) return;
    dbf::TDbf* dataSet = DataSet();
    if (dataSet) model_->RowChanged(dataSet->RecNo() - 1);
}

void TDBGrid::DataSetStateChanged() {
    dbf::TDbf* dataSet = DataSet();
    if (!dataSet) return;
    // Once the table is back in browse or closed, any open editor belongs to an edit that has
    // ended, so it is closed even while the grid is hidden.
    if (dataSet->State() == dbf::TDataSetState::dsBrowse ||
        dataSet->State() == dbf::TDataSetState::dsInactive) {
        CloseOpenEditor();
    }
    if (Deferred()) return;
    // A row count out of step with the model causes a reload, except while FollowViewRow is moving
    // the table.
    if (!moving_ && model_->TableRows() != model_->rowCount()) {
        model_->Reload();
        ApplyColumnWidths();
        SyncCurrentRow();
    }
    model_->RowChanged(dataSet->RecNo() - 1);
    model_->IndicatorChanged();
}

void TDBGrid::DataSetUpdateData() {
    CommitOpenEditor();
}

}  // namespace lcl
