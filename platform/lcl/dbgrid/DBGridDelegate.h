// Draws and edits the cells of a TDBGrid: the default look first, then the grid's
// OnDrawColumnCell; a line editor that commits on Enter and cancels the edit on Escape.
#pragma once

#include <QStyledItemDelegate>

class QKeyEvent;

namespace lcl {

class TDBGrid;

class TDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit TDBGridDelegate(TDBGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // Writes the editor's text into the field now when it was changed; false when the field
    // refused it (reported unless report is off).
    bool Commit(QWidget* editor, const QModelIndex& index, bool report = true) const;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    enum class EditorKeyResult { Consumed, Default };

    // paint, with the table's errors reported after the drawing.
    void PaintCell(QPainter& painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
    void DrawDefault(QPainter& painter, QStyleOptionViewItem& cell, const QModelIndex& index) const;
    // A key press in the editor: the grid's handlers and keys, or the editor's default handling.
    EditorKeyResult EditorKeyPress(QWidget* editor, QKeyEvent* event);

    TDBGrid& grid_;
};

}  // namespace lcl
