#pragma once
// The simulator's text window as a program uses it from its computing thread:
// a title, a background colour of a 16-colour palette, text at a row and
// column, modal message boxes and the abort command of its menu.
#include <string>
#include <string_view>
#include <vector>

namespace textconsole {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

class Console {
public:
    virtual ~Console() = default;
    // Opens (or switches to) the text window with this title; later texts go there.
    virtual void OpenWindow(std::string_view title) = 0;
    virtual void SetBackground(int paletteIndex) = 0;
    virtual void Clear() = 0;
    // UTF-8 text at (row, column), both from 1.
    virtual void PutText(int row, int column, std::string_view text) = 0;
    // Modal box; text is the body, caption the title.
    virtual Answer Ask(std::string_view text, std::string_view caption, Buttons buttons) = 0;
    // True once the abort command has been given.
    virtual bool AbortRequested() const = 0;
    // False when nobody answers the questions: they are answered by a fixed rule.
    virtual bool Attended() const { return true; }
};

// A grid of characters that grows as text is written into it.
class TextGrid {
public:
    void PutText(int row, int column, std::string_view utf8);
    void Clear() { rows_.clear(); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const;
    // Row r (from 1) as UTF-8, trailing blanks removed; empty beyond the grid.
    std::string Row(int row) const;
    const std::u32string& RowChars(int row) const;

private:
    std::vector<std::u32string> rows_;
};

// The 16-colour text palette (RGB), index 0 black ... 15 bright white.
unsigned PaletteColour(int index);

}  // namespace textconsole
