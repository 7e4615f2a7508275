/*
 * Draws and edits TDBGrid cells for the Qt view. paint first asks the grid to put the table on the
 * cell's row, draws the style's look itself for single-line text, and calls the grid's
 * OnDrawColumnCell only when the table's fields show that row. An editor is a frameless line edit
 * that opens only when the column can be edited and the table enters edit state. It keeps its
 * opening text in a property, so setModelData and Commit write only changed text. Its key filter
 * runs the grid's key handlers first, then commits on Enter and row keys and cancels on Escape;
 * key releases go on to the grid.
 */
#include "platform/lcl/dbgrid/DBGridDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <optional>

#include "platform/lcl/ErrorReports.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "platform/lcl/graphics/TextLayouts.h"

namespace lcl {
namespace {

// Name of the editor's dynamic property that holds the text it opened with or last wrote; Changed
// compares against it.
constexpr const char* kInitialText = "initialText";

// The editor's text differs from the value it opened with (or last wrote).
bool Changed(QWidget* editor) {
    // An editor that is not a line edit never counts as changed, so Commit and setModelData write
    // nothing for it.
    auto* line = qobject_cast<QLineEdit*>(editor);
    return line && line->text() != line->property(kInitialText).toString();
}

}  // namespace

TDBGridDelegate::TDBGridDelegate(TDBGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void TDBGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // Errors raised while painting are caught by GuardedLater and reported later instead of
    // leaving Qt's paint call.
    GuardedLater([&] { PaintCell(*painter, option, index); });
}

void TDBGridDelegate::PaintCell(QPainter& painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // When this is not the grid's own drawing, local keeps the table on this row until PaintCell
    // returns.
    std::optional<TDisplayRecordScope> local;
    bool positioned = grid_.PositionOn(index.row(), local);
    QStyleOptionViewItem cell(option);
    bool selected = cell.state.testFlag(QStyle::State_Selected);
    // The cleared flag affects both the default drawing and the gdSelected state the handler gets.
    if (selected && !grid_.ShowsSelection()) {
        cell.state &= ~QStyle::State_Selected;
        selected = false;
    }
    if (grid_.DefaultDrawing) DrawDefault(painter, cell, index);
    // When the table's fields show another row the handler would read the wrong record, so only
    // the default drawing is kept.
    if (!grid_.OnDrawColumnCell || !positioned) return;
    TGridDrawState state;
    if (selected) state.Include(gdSelected);
    // gdFocused is set only for the current cell of a grid that has focus.
    if (index == grid_.currentIndex() && grid_.hasFocus()) state.Include(gdFocused);
    grid_.DrawColumnCell(painter, cell.rect, index.column(), state);
}

// What the style draws for a cell of an item view (its panel, its text in the colour of its state,
// elided to fit, its focus frame), with the text laid out once and kept.
void TDBGridDelegate::DrawDefault(QPainter& painter, QStyleOptionViewItem& cell,
                                  const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    // Multi-line text is left to the base delegate's painting.
    if (!IsSingleLineText(text)) {
        QStyledItemDelegate::paint(&painter, cell, index);
        return;
    }
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    cell.text = text;
    cell.features |= QStyleOptionViewItem::HasDisplay;
    // With no alignment data, toInt gives 0, which means no alignment flags.
    cell.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    QPalette::ColorGroup group =
        cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    // An enabled cell in a window that is not active takes the Inactive colour group.
    if (group == QPalette::Normal && !cell.state.testFlag(QStyle::State_Active)) {
        group = QPalette::Inactive;
    }

    painter.save();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, &painter, widget);
    if (!text.isEmpty()) {
        // The focus-frame margin plus one pixel on each side, for example a metric of 2 gives 3,
        // so a 100-pixel cell leaves 94 pixels for text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = cell.rect.adjusted(margin, 0, -margin, 0);
        QString shown = text;
        // Text is elided only when its laid-out width is wider than the room.
        if (LaidOutText(cell.font, text).size().width() > room.width()) {
            shown = QFontMetrics(cell.font).elidedText(text, cell.textElideMode, room.width());
        }
        painter.setPen(cell.palette.color(group, selected ? QPalette::HighlightedText
                                                           : QPalette::Text));
        painter.setClipRect(cell.rect, Qt::IntersectClip);
        // The line's height is placed in whole pixels, as the style places its text layout.
        const Qt::Alignment alignment =
            QStyle::visualAlignment(cell.direction, cell.displayAlignment);
        const QSize line(room.width(),
                         static_cast<int>(LaidOutText(cell.font, shown).size().height()));
        const QRect lineRect = QStyle::alignedRect(cell.direction, alignment, line, room);
        // alignedRect has already placed the line vertically, so only the horizontal alignment is
        // passed, with AlignTop.
        DrawTextLine(painter, cell.font, QRectF(lineRect),
                     (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop, shown);
    }
    if (cell.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // Copies the base option fields, such as rect, state, palette and direction, from the
        // cell.
        focus.QStyleOption::operator=(cell);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            cell.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
    }
    painter.restore();
}

QWidget* TDBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    (void)option;
    bool editable = false;
    // editable stays false if the guarded call fails. The && stops BeginCellEdit from being tried
    // on a column that cannot be edited.
    GuardedLater([&] { editable = grid_.CanEditColumn(index.column()) && grid_.BeginCellEdit(); });
    if (!editable) return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    SetNumberEntry(*editor, grid_.Entry(index.column()));
    // The editor uses only the horizontal part of the cell's alignment.
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) &
                         Qt::AlignHorizontal_Mask);
    // The grid learns of the open editor here and of its closing in destroyEditor.
    grid_.EditorOpened(editor);
    return editor;
}

void TDBGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    QString text = index.data(Qt::EditRole).toString();
    line->setText(text);
    // Records the opening text, so an unchanged editor writes nothing back.
    line->setProperty(kInitialText, text);
    line->selectAll();  // a typed key replaces the value
}

void TDBGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    if (Changed(editor)) model->setData(index, qobject_cast<QLineEdit*>(editor)->text());
}

void TDBGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The grid is told before the base class destroys the widget.
    grid_.EditorClosed(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool TDBGridDelegate::Commit(QWidget* editor, const QModelIndex& index, bool report) const {
    if (!Changed(editor)) return true;
    auto* line = qobject_cast<QLineEdit*>(editor);
    // The property is updated only after a successful write, so refused text still counts as
    // changed and a later commit tries it again.
    if (!grid_.WriteCell(index.column(), line->text().toStdString(), report)) return false;
    line->setProperty(kInitialText, line->text());
    return true;
}

bool TDBGridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    // Other objects and all events other than key events get the base delegate's handling.
    if (!editor || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
        return QStyledItemDelegate::eventFilter(object, event);
    }
    // Returning false lets the release reach the editor and the grid, which also filters the
    // editor's key releases.
    if (event->type() == QEvent::KeyRelease) return false;  // the grid takes it
    // A key whose handling failed (the error is reported) does nothing more.
    EditorKeyResult result = EditorKeyResult::Consumed;
    GuardedLater([&] { result = EditorKeyPress(editor, static_cast<QKeyEvent*>(event)); });
    if (result == EditorKeyResult::Consumed) return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

TDBGridDelegate::EditorKeyResult TDBGridDelegate::EditorKeyPress(QWidget* editor,
                                                                 QKeyEvent* keyEvent) {
    int key = KeyCodeFromQt(keyEvent->key());
    TShiftState shift = ShiftStateFromQt(static_cast<int>(keyEvent->modifiers()));
    // A handler that consumed the key stops the delegate's own key handling here.
    if (grid_.RunKeyDown(key, shift)) return EditorKeyResult::Consumed;
    switch (keyEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The value goes into the field; the table stays in edit state until the row is
            // left or posted.
            if (Commit(editor, grid_.currentIndex())) {
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            } else {
                // The release of this key will then reach no OnKeyUp handler.
                grid_.SwallowKeyUp(keyEvent->key());  // the key did nothing: no follow-up
            }
            return EditorKeyResult::Consumed;
        case Qt::Key_Escape:
            // The editor closes with its model cache reverted before the table's edit is
            // cancelled.
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            grid_.CancelEdit();
            return EditorKeyResult::Consumed;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Row keys leave the editor and move the grid; the move posts the record.
            if (!Commit(editor, grid_.currentIndex())) {
                grid_.SwallowKeyUp(keyEvent->key());
                return EditorKeyResult::Consumed;
            }
            // The commit comes first, so the field already holds the text when the grid's move
            // posts the record.
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_.MoveByKey(keyEvent);
            return EditorKeyResult::Consumed;
        default:
            // Any other key goes to the base delegate's filter and then to the line edit.
            return EditorKeyResult::Default;
    }
}

}  // namespace lcl
