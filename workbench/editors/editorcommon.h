#pragma once
// Number texts and keys shared by the two point editors.
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "workbench/widgets/widgetkit.h"

class QKeyEvent;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Grid;
}  // namespace platform

namespace wb {

// A cell text: the general number form of the locale (its decimal sign).
QString CellNumber(float v);
// The value a cell of the point editors keeps: its text must be one whole
// number (a comma as the point, blanks around; empty reads 0) that a 32-bit
// float holds. False, with the reason ("keine Zahl", "zu groß ...") in why,
// when it is not.
bool CellValue(const QString& text, float& value, QString& why);

// The value typed into cell (row, col) of a point list, whose value columns
// 2, 3, ... are named by heads. False when it is no cell value: the cell then
// shows kept again, and a message names the cell ("Nicht übernommen: Zeile
// …, Spalte …: „…“ ist …").
bool TypedCellValue(platform::Grid& grid, int row, int col, const QStringList& heads, float kept,
                    float& value);

// A message that a point cannot be kept: "<lead>: Zeile <row + 1>, Spalte
// <head>: „<text>“ – <why>.", without the column when head is empty.
QString PointRefusal(const char* lead, int row, const QString& head, const QString& text,
                     const std::string& why);

// A cell of a pasted block that lands in a value column.
struct PastedCell {
    int row = 0, col = 0;
    float value = 0;
};
// A block pasted into a point list at the grid's current cell (row 0 and the
// first value column, 2, when there is none).
struct PastedBlock {
    int row = 0;                    // the block's first row
    int rowsNeeded = 0;             // the rows the list needs for it, at most 32767
    std::vector<PastedCell> cells;  // its Tab fields that land in a value column
};
// Reads text pasted into grid, whose value columns 2..lastCol are named by
// heads. Every field must be a cell value and every line fit the columns
// from the current one to lastCol (blank fields at a line's end aside), or
// nothing is pasted: a message names the row (and column) at fault and the
// result is false.
bool ReadPastedBlock(const platform::Grid& grid, const QString& text, int lastCol,
                     const QStringList& heads, PastedBlock& block);
// A key event as the character code of the key filters (13 Enter,
// 8 Backspace, 127 Delete, 22 Ctrl+V, 3 Ctrl+C); 0 for keys without one.
int KeyAscii(const QKeyEvent* e);
// Places a form of its own size: as an MDI child its sub-window takes that
// size within the area, else the form stands on the screen. Horizontally
// centred, or with rightMargin (pixels) to the right edge when given.
void PlaceForm(QWidget* form, int top, int rightMargin = -1);
// Beep of a refused command.
void Beep();
// Clipboard text.
QString ClipboardText();
void SetClipboardText(const QString& text);

// A named command button (no default button), with an optional tool tip.
QPushButton* EditorButton(QWidget* parent, const char* name, const QString& caption,
                          const QString& tip = {});
// The mode pair of an editor's input frame, "Zufügen" (optInputMode0) and
// "Editieren" (optInputMode1), made exclusive by a button group that form
// owns; a click reports the button's index.
void InputModeButtons(QWidget* frame, QWidget* form, QRadioButton* (&modes)[2],
                      const std::function<void(int)>& clicked);
// Esc anywhere in the form clicks its close button.
void EscClicks(QWidget* form, QPushButton* close);
// The one row of an empty list, current in its first value column.
void AddEmptyListRow(platform::Grid* grid);
// Grid keys: Ctrl+C copies, Ctrl+V pastes, Delete erases; true when handled.
bool GridCommandKey(int keyCode, int shift, const std::function<void()>& copy,
                    const std::function<void()>& paste, const std::function<void()>& erase);
// The input boxes of an editor in a row: Enter moves to the next box and
// commits from the last one (the focus going back to the first); "+" commits.
// The boxes must outlive the connections (children of one form).
void ChainNumberBoxes(std::span<NumberBox* const> boxes, const std::function<void()>& commit);

}  // namespace wb
