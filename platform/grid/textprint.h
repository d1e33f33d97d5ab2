#pragma once
// Printed tables of fixed-pitch text: each line is a list of texts placed at
// character columns (counted from 1).
#include <QString>
#include <vector>

namespace platform {

struct PrintItem {
    int column = 1;
    QString text;
};

struct PrintLine {
    std::vector<PrintItem> items;
    bool bold = false;
};

// The line as text: each item starts at its column, or right after the
// previous item when that reaches further.
QString LayoutPrintLine(const PrintLine& line);

struct PrintTarget {
    QString printerName;  // empty: the default printer
    QString outputFile;   // not empty: a PDF file instead of a printer
    int copies = 1;
};

// Prints the lines in the given fixed-pitch font, page after page. False
// with error set when no printer could be opened.
bool PrintTextLines(const std::vector<PrintLine>& lines, const QString& fontFamily, int pointSize,
                    const PrintTarget& target, QString& error);

}  // namespace platform
