/*
 * Gathers result rows in a table inside the shared workbench state and turns that table into a CSV
 * log and clipboard text. Appending rebuilds the table one row larger; a row that does not fit the
 * pending ones first sends them through the closing routine. LogRecordLength must therefore
 * already describe the new row when it is appended.
 */
#include "workbench/calcdialogs/protocol.h"

#include <algorithm>

#include "wbcore/resultlog.h"

namespace wbcalc {

const char* const kCommaSeparatorWarning =
    "Bei Computereinstellung \"Deutschland\" (Dezimalzeichen Komma) und Komma als\r\n"
    "Dateitrennzeichen erhält die Protokolldatei Dezimalpunkte, damit das Komma\r\n"
    "die Spalten trennt; ein Excel mit deutscher Einstellung liest sie nicht als Zahlen.\r\n"
    "Der Clipboard-Inhalt (Tabulatoren, Dezimalkomma) bleibt Excel-kompatibel.\r\n"
    "Empfehlung: Semikolon";

std::string LogWriteFailedText(const std::string& fileName, const std::string& cause) {
    // The parentheses keep the conditional from taking in the rest of the sum, since + binds
    // tighter than ?:.
    return (fileName.empty()
                ? std::string("Das Protokoll konnte nicht geschrieben werden.\r\n")
                : "Die Protokolldatei " + fileName + " konnte nicht geschrieben werden.\r\n") +
           (cause.empty() ? std::string() : cause + "\r\n") +
           "Die protokollierten Zeilen bleiben erhalten.";
}

int SeparatorItem(const std::string& separator) {
    if (separator == ",") return 1;
    if (separator == "\t") return 2;
    return 0;
}

// Unknown items fall back to ";", so an unlisted separator passed through both functions comes
// back as ";".
std::string SeparatorOfItem(int item) {
    if (item == 1) return ",";
    if (item == 2) return "\t";
    return ";";
}

bool CloseLogFile(wbcore::WorkbenchState& ws, const wbcore::CalendarDate& now,
                  std::string& clipboard, std::string* error, std::string* writtenName) {
    clipboard.clear();
    if (ws.LogRowCount <= 0) return true;
    // The rows are written in the layout and with the mixture they were
    // taken with (LogCsvLines).
    std::string why;
    // With LogFileOpen 0 no file is written, yet the call counts as successful: the clipboard is
    // filled and the rows are dropped.
    const bool ok = ws.LogFileOpen == 0 || wbcore::WriteLogCsv(ws, now, why);
    if (error) *error = why;
    if (ok) {
        // The log with tabs and the locale's decimal sign; with ";" as the
        // separator the fixed ones of the legend and head lines become tabs too.
        std::string text;
        for (const std::string& line : wbcore::LogCsvLines(ws, now, "\t")) text += line + "\r\n";
        if (ws.ListSeparator == ";") std::replace(text.begin(), text.end(), ';', '\t');
        clipboard = std::move(text);
        // Read after the write, which may have changed the name, and before the next log name
        // replaces it.
        if (writtenName) *writtenName = ws.LogFileName;
    }
    if (!ok) return false;
    ws.LogFileName = wbcore::MakeLogFileName(ws, now);
    wbcore::ForgetLogRows(ws);
    return true;
}

bool AppendLogRow(wbcore::WorkbenchState& ws, const std::vector<float>& values,
                  const wbcore::CalendarDate& now, std::string* error) {
    const int width = ws.LogRecordLength;
    const wbcore::LogMixture mixture = wbcore::MixtureOfSession(ws);
    // Pending rows without recorded mixture names are compared by width only.
    if (ws.LogRowCount > 0 &&
        (ws.LogTable.upper1() != width || (!ws.LogMix.Names.empty() && ws.LogMix != mixture))) {
        // Rows of another layout or mixture go to their own log before the
        // table changes.
        std::string unused;
        if (!CloseLogFile(ws, now, unused, error)) return false;
    }
    if (ws.LogRowCount <= 0 && ws.LogTable.upper1() != width) wbcore::ForgetLogRows(ws);
    if (ws.LogRowCount <= 0) ws.LogMix = mixture;
    ws.LogFileOpen = wbcore::kTrue;
    const int row = ws.LogRowCount + 1;
    thermo::Matrix<float> grown;
    grown.resize(width, row);
    for (int r = 1; r < row && r <= ws.LogTable.upper2(); ++r)
        for (int c = 0; c <= width; ++c) grown(c, r) = ws.LogTable(c, r);
    grown(0, row) = static_cast<float>(row);
    // values[0] is skipped because column 0 holds the row number. With width 23 and 24 values,
    // last is 23; surplus values are ignored, and an empty vector gives -1, so nothing is copied.
    const int last = std::min<int>(width, static_cast<int>(values.size()) - 1);
    for (int c = 1; c <= last; ++c) grown(c, row) = values[static_cast<std::size_t>(c)];
    ws.LogTable = std::move(grown);
    ws.LogRowCount = row;
    return true;
}

}  // namespace wbcalc
