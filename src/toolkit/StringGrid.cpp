/*
 * A text grid on a table widget whose leading fixedCols_ columns and fixedRows_ rows are drawn as
 * headings, enabled but neither selectable nor editable, while the other cells can be selected and
 * typed into. Every change of a count or a fixed count reruns StyleCells, which gives each cell an
 * item and sets its flags and background. Cells and SetCells convert with FromQ and ToQ; the Utf8
 * pair passes UTF-8 straight through.
 */
#include "toolkit/StringGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "toolkit/Text.h"

namespace toolkit {

// Cell editing keeps to code page 1250 like every edit, unless the grid keeps every letter.
class CellDelegate : public QStyledItemDelegate {
 public:
  // The delegate is parented to the grid, so the grid deletes it.
  explicit CellDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    // keepAllLetters_ is read each time an editor opens, so a change applies from the next edit
    // on; the validator is parented to the line edit and goes with it.
    if (line && !grid_->keepAllLetters_) line->setValidator(new Cp1250Validator(line));
    return editor;
  }

 private:
  TStringGrid* grid_;
};

TStringGrid::TStringGrid(QWidget* parent, const char* name) : TControl(parent, name) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // A minimum of 1 lets widths and heights down to one pixel take effect.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  setItemDelegate(new CellDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // The grid starts read-only. The cursor is placed only after the counts and styling, so SetCol
  // and SetRow find the cells in range.
  SetEditing(false);
  SetDefaultColWidth(64);
  SetDefaultRowHeight(24);
  setColumnCount(5);
  setRowCount(5);
  StyleCells();
  SetCol(fixedCols_);
  SetRow(fixedRows_);
}

void TStringGrid::SetColCount(int count) {
  // A negative count gives an empty grid.
  setColumnCount(std::max(0, count));
  StyleCells();
}

void TStringGrid::SetRowCount(int count) {
  setRowCount(std::max(0, count));
  StyleCells();
}

void TStringGrid::SetFixedCols(int count) {
  fixedCols_ = std::max(0, count);
  StyleCells();
}

void TStringGrid::SetFixedRows(int count) {
  fixedRows_ = std::max(0, count);
  StyleCells();
}

void TStringGrid::SetDefaultColWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
  // A new default size reaches only sections added later, so each existing column is resized too,
  // overriding any width set on it before.
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, width);
}

void TStringGrid::SetDefaultRowHeight(int height) {
  verticalHeader()->setDefaultSectionSize(height);
  for (int r = 0; r < rowCount(); ++r) setRowHeight(r, height);
}

void TStringGrid::SetEditing(bool on) {
  setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                     : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::SetRangeSelect(bool on) {
  setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

// Items are made on demand; a new item in a fixed cell takes the heading look at once.
QTableWidgetItem* TStringGrid::Cell(int col, int row) {
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
    const bool fixed = col < fixedCols_ || row < fixedRows_;
    if (fixed) {
      it->setFlags(Qt::ItemIsEnabled);
      it->setBackground(palette().button());
    }
  }
  return it;
}

void TStringGrid::StyleCells() {
  // Every cell gets an item, so fixed cells draw as headings and the rest can be typed into.
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* it = Cell(c, r);
      const bool fixed = c < fixedCols_ || r < fixedRows_;
      it->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      it->setBackground(fixed ? palette().button() : QBrush());
    }
  }
}

std::string TStringGrid::Cells(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  // A cell with no item reads as empty.
  return it ? FromQ(it->text()) : std::string();
}

bool TStringGrid::CellFits(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  // A cell fits when Representable returns its text unchanged; a cell with no item always fits.
  return !it || Representable(it->text()) == it->text();
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  // Writes outside the grid are ignored.
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  Cell(col, row)->setText(ToQ(text));
}

std::string TStringGrid::CellsUtf8(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text().toStdString() : std::string();
}

void TStringGrid::SetCellsUtf8(int col, int row, const std::string& utf8) {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  Cell(col, row)->setText(QString::fromStdString(utf8));
}

void TStringGrid::CommitEdit() {
  // Text typed into an open editor reaches the cell only when the editor commits; this pushes it
  // in and closes the editor before the cells are read.
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

int TStringGrid::Col() const { return currentColumn(); }
int TStringGrid::Row() const { return currentRow(); }

void TStringGrid::SetCol(int col) {
  // The row is kept but moved below the fixed rows: with no current row (-1) and one fixed row,
  // the cursor lands on row 1.
  if (col >= 0 && col < columnCount()) setCurrentCell(std::max(currentRow(), fixedRows_), col);
}

void TStringGrid::SetRow(int row) {
  if (row >= 0 && row < rowCount()) setCurrentCell(row, std::max(currentColumn(), fixedCols_));
}

}  // namespace toolkit
