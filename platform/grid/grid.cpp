/*
 * A table whose cells are addressed by row and column and which tells its window of moves, check
 * box changes, keys and mouse presses through callbacks that may be left empty. Cells get their
 * flags, alignment and background when they are created, so columns and check column are to be set
 * before rows are added. Calls that change cells or the selection from the program hold a
 * GridEditGuard, which keeps quiet_ above zero and so silences RowColChange and AfterEdit. Keys
 * typed into an open cell editor reach the grid through its event filter and go to KeyPressEdit.
 */
#include "grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "platform/codepage/qtext.h"
#include "platform/fonts/fixedpitch.h"

namespace platform {

// Changes made through the interface report nothing to the callbacks.
class GridEditGuard {
public:
    // A counter and not a flag, because guards nest: AddRow holds one while SetRowCount takes and
    // releases its own, and the callbacks must stay silent until the outer one ends.
    explicit GridEditGuard(Grid& g) : g_(g) { ++g_.quiet_; }
    ~GridEditGuard() { --g_.quiet_; }
    GridEditGuard(const GridEditGuard&) = delete;
    GridEditGuard& operator=(const GridEditGuard&) = delete;

private:
    Grid& g_;
};

namespace {

// In-place editor: a line edit whose keys the grid filters first.
class GridDelegate : public QStyledItemDelegate {
public:
    // The grid as parent deletes the delegate; setItemDelegate takes no ownership.
    GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (w) {
            // The event filter receives only the widget, so the editor carries its cell along. The
            // gridRow property also marks it as a cell editor there.
            w->setProperty("gridRow", index.row());
            w->setProperty("gridCol", index.column());
            w->installEventFilter(grid_);
        }
        return w;
    }
    // Our own filter handles Enter; the base filter would close the editor
    // before the window sees the key.
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) return false;
        }
        return QStyledItemDelegate::eventFilter(obj, e);
    }

private:
    Grid* grid_;
};

// The modifiers add up as bits: Shift with Ctrl gives 1 + 2 = 3.
int shiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

}  // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new GridDelegate(this));
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) {
        // Row -1 means that no cell is current any more, as after the rows are removed, and is not
        // reported.
        if (quiet_ == 0 && RowColChange && (r != pr || c != pc) && r >= 0) RowColChange();
    });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // Text changes raise this signal too, but only the check column is passed on.
        if (quiet_ == 0 && AfterEdit && it->column() == checkCol_) AfterEdit(it->row(), checkCol_);
    });
}

void Grid::SetColumns(const std::vector<int>& widths, int fixedCols) {
    GridEditGuard g(*this);
    setColumnCount(static_cast<int>(widths.size()));
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) setColumnWidth(c, widths[c]);
    // Counted from the left, these columns cannot be edited and take the button colour. Cells that
    // exist already keep the flags they were made with.
    fixedCols_ = fixedCols;
}

// With a negative column there are no check boxes: Checked gives false and SetChecked does
// nothing.
void Grid::SetCheckColumn(int col) { checkCol_ = col; }

void Grid::SetGridFont(const QString& family, int pointSize) {
    const QFont f = FixedPitchFont(family, pointSize);
    setFont(f);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

void Grid::Clear() {
    GridEditGuard g(*this);
    clearContents();
    setRowCount(0);
}

void Grid::SetRowCount(int rows) {
    GridEditGuard g(*this);
    const int old = rowCount();
    setRowCount(rows);
    // New cells get their items at once. A cell without an item has QTableWidget's default flags
    // and could be edited even in a fixed column.
    for (int r = old; r < rows; ++r)
        for (int c = 0; c < columnCount(); ++c) cell(r, c, true);
}

// Returns null for a position outside the table, which SetText and SetChecked rely on to ignore
// it. Without create, a cell that has no item gives null as well.
QTableWidgetItem* Grid::cell(int row, int col, bool create) {
    QTableWidgetItem* it = QTableWidget::item(row, col);
    if (!it && create && row >= 0 && row < rowCount() && col >= 0 && col < columnCount()) {
        it = new QTableWidgetItem;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Tested before the fixed columns, so a check column among them can still be ticked; it
        // only takes their background.
        if (col == checkCol_) {
            f |= Qt::ItemIsUserCheckable;
            it->setCheckState(Qt::Unchecked);
        } else if (col >= fixedCols_) {
            f |= Qt::ItemIsEditable;
        }
        if (col < fixedCols_) it->setBackground(palette().button());
        it->setFlags(f);
        if (col != checkCol_) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, col, it);
    }
    return it;
}

void Grid::AddRow(const QString& tabText) {
    GridEditGuard g(*this);
    const int r = rowCount();
    SetRowCount(r + 1);
    const QStringList fields = tabText.split(QLatin1Char('\t'));
    // Surplus fields are dropped and missing ones leave their cells empty. A field under the check
    // column is skipped but keeps its place, so the fields after it stay in their columns.
    for (int c = 0; c < columnCount() && c < fields.size(); ++c)
        if (c != checkCol_) cell(r, c, true)->setText(fields[c]);
}

int Grid::Row() const { return currentRow(); }
int Grid::Col() const { return currentColumn(); }

void Grid::SetCurrent(int row, int col) {
    GridEditGuard g(*this);
    // A position outside the table leaves the current cell and the selection alone.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect);
    scrollToItem(cell(row, col, true));
}

QString Grid::Text(int row, int col) const {
    const QTableWidgetItem* it = QTableWidget::item(row, col);
    return it ? it->text() : QString();
}

void Grid::SetText(int row, int col, const QString& text) {
    GridEditGuard g(*this);
    if (QTableWidgetItem* it = cell(row, col, true)) it->setText(text);
}

bool Grid::Checked(int row) const {
    const QTableWidgetItem* it = checkCol_ >= 0 ? QTableWidget::item(row, checkCol_) : nullptr;
    return it && it->checkState() == Qt::Checked;
}

void Grid::SetChecked(int row, bool checked) {
    GridEditGuard g(*this);
    if (QTableWidgetItem* it = cell(row, checkCol_, true))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Without a selected range the current cell counts as a block of one. Callers take a negative row1
// as no block at all.
GridSelection Grid::Selection() const {
    GridSelection s;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        if (currentRow() >= 0 && currentColumn() >= 0)
            s = {currentRow(), currentColumn(), currentRow(), currentColumn()};
        return s;
    }
    s = {ranges[0].topRow(), ranges[0].leftColumn(), ranges[0].bottomRow(),
         ranges[0].rightColumn()};
    // The result is the rectangle around all ranges: row 1 with columns 0 to 2 and the single cell
    // in row 3, column 1 give rows 1 to 3 and columns 0 to 2.
    for (const auto& r : ranges) {
        s.row1 = std::min(s.row1, r.topRow());
        s.col1 = std::min(s.col1, r.leftColumn());
        s.row2 = std::max(s.row2, r.bottomRow());
        s.col2 = std::max(s.col2, r.rightColumn());
    }
    return s;
}

void Grid::SetSelectionEnd(int row, int col) {
    GridEditGuard g(*this);
    // The block runs from the current cell to the given one, in either direction; without a
    // current cell it starts at 0. With current cell (4, 2) and end (1, 3) it covers rows 1 to 4
    // and columns 2 to 3.
    const int r0 = std::max(currentRow(), 0), c0 = std::max(currentColumn(), 0);
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(std::min(r0, row), std::min(c0, col),
                                                std::max(r0, row), std::max(c0, col)),
                     true);
}

QString Grid::BlockText() const {
    const GridSelection s = Selection();
    if (s.row1 < 0) return {};
    QStringList rows;
    for (int r = s.row1; r <= s.row2; ++r) {
        QStringList cells;
        // The check column gives its text, not its state, but still takes a field, which
        // PasteBlock counts in the same way.
        for (int c = s.col1; c <= s.col2; ++c) cells << Text(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QStringLiteral("\r\n"));
}

QStringList Grid::BlockLines(const QString& text) {
    QStringList lines = platform::LineFeeds(text).split(QLatin1Char('\n'));
    // A final line break ends the last line and starts no new one: "a\r\nb\r\n" gives two lines.
    // Empty text stays one empty line.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void Grid::PasteBlock(const QString& text) {
    GridEditGuard g(*this);
    const GridSelection s = Selection();
    if (s.row1 < 0) return;
    const QStringList lines = BlockLines(text);
    // The selection limits the paste and the table never grows: three lines pasted on rows 2 to 3
    // fill two rows and the third is dropped. Selected cells beyond the text keep their content.
    for (int i = 0; i < lines.size() && s.row1 + i <= s.row2; ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        for (int k = 0; k < fields.size() && s.col1 + k <= s.col2; ++k)
            if (s.col1 + k != checkCol_) cell(s.row1 + i, s.col1 + k, true)->setText(fields[k]);
    }
}

void Grid::keyPressEvent(QKeyEvent* e) {
    int code = e->key();
    if (code == Qt::Key_Delete) code = 46;
    // The window sees the key first; when it returns true, the table neither moves nor opens an
    // editor.
    if (KeyDown && KeyDown(code, shiftState(e->modifiers()))) {
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste)) {
        e->accept();  // only the window's commands touch the clipboard
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void Grid::mousePressEvent(QMouseEvent* e) {
    // The table handles the press first, so the callback finds the current cell and the selection
    // already updated.
    QTableWidget::mousePressEvent(e);
    if (MouseDown) {
        const int button = e->button() == Qt::RightButton  ? 2
                           : e->button() == Qt::LeftButton ? 1
                                                           : 4;
        MouseDown(button, e->globalPosition().toPoint());
    }
}

bool Grid::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* editor = qobject_cast<QWidget*>(obj);
        if (editor && editor->property("gridRow").isValid()) {
            bool consumed = false;
            editorKey(editor, static_cast<QKeyEvent*>(e), consumed);
            // Returning true keeps the key from the editor.
            if (consumed) return true;
        }
    }
    return QTableWidget::eventFilter(obj, e);
}

// Offers a key to KeyPressEdit, which takes the code by reference and decides through it:
// unchanged lets the editor handle the key, 0 swallows it, another code is typed in its place.
void Grid::editorKey(QWidget* editor, QKeyEvent* e, bool& consumed) {
    const int row = editor->property("gridRow").toInt();
    const int col = editor->property("gridCol").toInt();
    // Stays 0 for keys that type nothing, such as arrows or Ctrl+C; these go on to the editor
    // without asking the window.
    int key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        key = 13;
    else if (e->key() == Qt::Key_Backspace)
        key = 8;
    else if (e->key() == Qt::Key_Delete)
        key = 127;
    else if (!e->text().isEmpty() && e->text()[0].isPrint())
        key = e->text()[0].unicode();
    if (key == 0 || !KeyPressEdit) {
        // Without a callback Enter still has to close the editor here, because the delegate's
        // filter leaves that key alone.
        if (key == 13) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            consumed = true;
        }
        return;
    }
    if (key == 13) {
        // The typed text is the cell's before the window reads it.
        emit commitData(editor);
        // Closing comes after the commit, which still reads the text from the editor.
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        consumed = true;
        // The callback gets a copy: the edit is finished, so whatever it writes there has no
        // effect.
        int k = key;
        KeyPressEdit(row, col, k);
        return;
    }
    const int typed = key;
    KeyPressEdit(row, col, key);
    if (key == 0) {
        consumed = true;
    } else if (key != typed) {
        // If the window turns ',' (44) into '.' (46), the point is inserted at the cursor,
        // replacing selected text, and the comma is consumed.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->insert(QString(QChar(key)));
        consumed = true;
    }
}

}  // namespace platform
