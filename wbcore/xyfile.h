#pragma once
// X-Y point files (*.XY, also *.LRG for reading): one comment line, then one
// point per line, x and y separated by ";", ",", a Tab (or, when reading, a
// blank). Numbers are written as ".0000000E+00" with a decimal point.
#include <filesystem>
#include <string>
#include <vector>

#include "wbcore/workbench_state.h"

namespace wbcore {

class Dialogs;

// Separator of a point line: a blank, ",", ";" and Tab are tested in this
// order and the last one present wins; empty when none is present.
std::string DetectXySeparator(const std::string& line);
// The same for the second line of a file (its first line when it has only
// one); empty when the file cannot be read.
std::string DetectXySeparator(const std::filesystem::path& path);

// Lines of a text whose lines end in CR LF, CR or LF; a final line break
// starts no further line.
std::vector<std::string> SplitTextLines(const std::string& text);

// Comment and points of the lines of an X-Y file. Points is filled 0..n
// (element 0 unused); every point read is active (Z = 0). Blank lines hold no
// point. A field's "," is read as a decimal point. Returns 0, or the 1-based
// number of the first line that is not a pair of finite numbers around the
// separator (reading stops there).
int ParseXyLines(const std::vector<std::string>& lines, std::string& comment,
                 std::vector<CurvePointRec>& points);

// Lines of an X-Y file: the comment, then the active points 1..count (Z not
// -1) in list order with sep between x and y.
std::vector<std::string> XyFileLines(const std::string& comment,
                                     const std::vector<CurvePointRec>& points, int count,
                                     const std::string& sep);

// Open dialog, then the file into comment and points (0..n). Sets
// XyFileName, XyDirectory and XyPointCount; fileTitle receives the name
// without folder. cancelled when the dialog was cancelled: nothing changes
// then. A file that cannot be read, or with a line that is not a pair of
// numbers, is reported ("FEHLER", naming the line) and counts as cancelled.
void ReadXyFile(WorkbenchState& ws, std::string& comment, std::vector<CurvePointRec>& points,
                std::string& fileTitle, bool& cancelled, Dialogs& ui);

// Save dialog, then comment and the active points 1..XyPointCount with
// ListSeparator. cancelled only when the dialog was cancelled; a write error
// is reported ("FEHLER") and leaves an existing file as it was. Returns true
// when the file was written. Without points a beep (beep is called) and
// nothing else.
bool WriteXyFile(WorkbenchState& ws, const std::string& comment,
                 const std::vector<CurvePointRec>& points, bool& cancelled, Dialogs& ui,
                 void (*beep)() = nullptr);

}  // namespace wbcore
