#include "textprint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

#include "platform/fonts/fixedpitch.h"
#include "platform/savefile/savefile.h"

namespace platform {

QString LayoutPrintLine(const PrintLine& line) {
    QString s;
    for (const PrintItem& it : line.items) {
        if (s.size() < it.column - 1) s += QString(it.column - 1 - s.size(), QLatin1Char(' '));
        s += it.text;
    }
    return s;
}

bool PrintTextLines(const std::vector<PrintLine>& lines, const QString& fontFamily, int pointSize,
                    const PrintTarget& target, QString& error) {
    QPrinter printer(QPrinter::HighResolution);
    // Printed to a file: the PDF replaces the target only when whole.
    std::optional<PdfFileStage> stage;
    if (!target.outputFile.isEmpty()) {
        stage.emplace(target.outputFile);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(stage->StagingPath());
    } else {
        if (!target.printerName.isEmpty()) printer.setPrinterName(target.printerName);
        if (QPrinterInfo::availablePrinters().isEmpty() || !printer.isValid()) {
            error = QStringLiteral("Kein Drucker verfügbar.");
            return false;
        }
    }
    printer.setCopyCount(std::max(1, target.copies));
    QPainter p;
    if (!p.begin(&printer)) {
        error = QStringLiteral("Der Drucker konnte nicht geöffnet werden.");
        return false;
    }
    const QFont font = FixedPitchFont(fontFamily, pointSize);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int lineHeight = QFontMetrics(font, &printer).lineSpacing();
    int y = lineHeight;
    for (const PrintLine& line : lines) {
        if (y > page.height()) {
            printer.newPage();
            y = lineHeight;
        }
        QFont f = font;
        f.setBold(line.bold);
        p.setFont(f);
        p.drawText(0, y, LayoutPrintLine(line));
        y += lineHeight;
    }
    const bool printed = p.end();
    if (stage) return stage->Commit(printed, error);
    if (!printed) error = QStringLiteral("Der Druck ist fehlgeschlagen.");
    return printed;
}

}  // namespace platform
