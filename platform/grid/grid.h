#pragma once
// Editable grid of the point editors: fixed (read-only, grey) leading
// columns, a check-box column, in-place editing of the other cells, a
// current cell, a normalised rectangular selection and block text (Tab
// between cells, CR LF between rows) for copy and paste.
//
// Callbacks report what the user does; changes made through this interface
// report nothing.
#include <QTableWidget>
#include <functional>
#include <vector>

namespace platform {

struct GridSelection {
    int row1 = -1, col1 = -1, row2 = -1, col2 = -1;  // row1 <= row2, col1 <= col2
};

class Grid : public QTableWidget {
    friend struct TestProbe;

public:
    explicit Grid(QWidget* parent = nullptr);

    // Columns with their widths in pixels; the first `fixedCols` columns
    // cannot be edited.
    void SetColumns(const std::vector<int>& widths, int fixedCols);
    // A column that shows check boxes instead of text.
    void SetCheckColumn(int col);
    void SetGridFont(const QString& family, int pointSize);

    // No rows.
    void Clear();
    void SetRowCount(int rows);
    // Appends a row from Tab-separated fields, one per column.
    void AddRow(const QString& tabText);

    int Row() const;
    int Col() const;
    // Makes (row, col) the current and visible cell; the selection becomes it.
    void SetCurrent(int row, int col);
    QString Text(int row, int col) const;
    void SetText(int row, int col, const QString& text);
    bool Checked(int row) const;
    void SetChecked(int row, bool checked);

    // The selection (rows and columns ordered); all -1 without one.
    GridSelection Selection() const;
    // Block text of the selection: cells joined by Tab, rows by CR LF.
    QString BlockText() const;
    // Lines of a block text (CR LF, CR or LF; no line for a final break).
    static QStringList BlockLines(const QString& text);

    // Current cell moved by the user (mouse or keys).
    std::function<void()> RowColChange;
    // The user changed the check box of (row, col).
    std::function<void(int row, int col)> AfterEdit;
    // A key typed into the in-place editor of (row, col): the handler may
    // change key (a character code; 13 Enter) or set it to 0 to drop it.
    // Enter first stores the editor's text in the cell and ends the edit.
    std::function<void(int row, int col, int& key)> KeyPressEdit;
    // A key pressed on the grid itself; shift: 1 Shift, 2 Ctrl, 4 Alt.
    // Return true when handled.
    std::function<bool(int keyCode, int shift)> KeyDown;
    // A mouse button pressed on the grid: 1 left, 2 right.
    std::function<void(int button, const QPoint& globalPos)> MouseDown;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    friend class GridEditGuard;
    // Selects from the current cell to (row, col).
    void SetSelectionEnd(int row, int col);
    // Writes block text into the selection from its top-left cell, one line
    // per row and one Tab field per column, cut at the selection's edges.
    // Lines may end in CR LF, CR or LF; a final line break adds no line.
    void PasteBlock(const QString& text);
    QTableWidgetItem* cell(int row, int col, bool create);
    void editorKey(QWidget* editor, QKeyEvent* e, bool& consumed);

    int fixedCols_ = 0;
    int checkCol_ = -1;
    int quiet_ = 0;  // > 0 while this interface changes the grid
};

}  // namespace platform
