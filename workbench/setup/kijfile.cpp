/*
 * Looks up a binary interaction parameter for a pair of CAS numbers in a text list and asks the
 * user before an unusual value is taken. SearchLiteratureKij chooses the list by the
 * equation-of-state code, KijFile locates it, and FindLiteratureKij walks its records with a
 * Cursor until a pair matches. The lookup itself reports through a status and an error text, and
 * the outer function turns these into message boxes. The caller's kij is written on success alone,
 * so a failed or refused search keeps the old value.
 */
#include "workbench/setup/kijfile.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/freeformat.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "wbcore/dialogs.h"
#include "wbcore/filetext.h"
#include "wbcore/numtext.h"

namespace wbsetup {

namespace fs = std::filesystem;

namespace {

// Strips blanks but not tabs; a text of blanks becomes empty because the two indexes meet.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

// Reads the items of a record across lines, as the list's free format does:
// an item that ends at its line's end takes the line end with it.
class Cursor {
public:
    explicit Cursor(const std::vector<std::string>& lines) : lines_(lines) {}
    bool AtEnd() const { return line_ >= lines_.size(); }

    // A quoted item may hold commas and ends at the next quote, or at the line end when that is
    // missing. An unquoted one runs to the comma and keeps its trailing blanks, so the caller
    // trims it.
    bool Text(std::string& item) {
        if (AtEnd()) return false;
        const std::string& l = lines_[line_];
        skipBlanks();
        item.clear();
        if (col_ < l.size() && l[col_] == '"') {
            const std::size_t close = l.find('"', col_ + 1);
            const std::size_t stop = close == std::string::npos ? l.size() : close;
            item = l.substr(col_ + 1, stop - col_ - 1);
            // In a line starting "7727-37-9", with its quotes, the closing quote has index 10;
            // reading goes on at 11, where endItem takes the comma.
            col_ = stop == l.size() ? stop : stop + 1;
            skipBlanks();
        } else {
            const std::size_t comma = l.find(',', col_);
            const std::size_t stop = comma == std::string::npos ? l.size() : comma;
            item = l.substr(col_, stop - col_);
            col_ = stop;
        }
        endItem();
        return true;
    }

    // Unlike in Text, a blank also ends the item; what follows it stays on the line for SkipLine.
    bool Number(std::string& item) {
        if (AtEnd()) return false;
        const std::string& l = lines_[line_];
        skipBlanks();
        const std::size_t start = col_;
        while (col_ < l.size() && l[col_] != ',' && l[col_] != ' ') ++col_;
        item = l.substr(start, col_ - start);
        endItem();
        return true;
    }

    // Skips what is left of the current line.
    bool SkipLine() {
        if (AtEnd()) return false;
        ++line_;
        col_ = 0;
        return true;
    }

private:
    void skipBlanks() {
        const std::string& l = lines_[line_];
        while (col_ < l.size() && l[col_] == ' ') ++col_;
    }
    // An item that reaches the line end moves the cursor to the next line, and a SkipLine after it
    // then drops that next line. The second CAS number of a record therefore needs a comma after
    // it, as in "1-1-1,2-2-2,x,".
    void endItem() {
        const std::string& l = lines_[line_];
        if (col_ < l.size() && l[col_] == ',') {
            ++col_;
        } else if (col_ >= l.size()) {
            ++line_;
            col_ = 0;
        }
    }
    const std::vector<std::string>& lines_;
    std::size_t line_ = 0, col_ = 0;
};

}  // namespace

std::string KijFileName(int eosCode) {
    if (eosCode == 4) return "KIJ_RKS.DAT";
    if (eosCode == 5) return "KIJ_PR.DAT";
    return {};
}

fs::path KijFile(const std::string& name, const std::string& programDir) {
    fs::path p = common::FindFileNoCase(fs::current_path(), name);
    if (p.empty() && !programDir.empty()) p = common::FindFileNoCase(programDir, name);
    // Without a match the bare name goes back, so the caller's file check fails and reports it.
    return p.empty() ? fs::path(name) : p;
}

KijSearch FindLiteratureKij(const fs::path& file, const std::string& casI, const std::string& casJ,
                            float& kij, std::string& errorText) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        errorText = "Datei nicht gefunden";
        return KijSearch::Error;
    }
    std::vector<std::string> lines;
    if (!wbcore::ReadAnsiLines(file, lines)) {
        errorText = "Fehler beim Zugriff auf Pfad/Datei";
        return KijSearch::Error;
    }
    const std::string ci = Trim(casI), cj = Trim(casJ);
    Cursor c(lines);
    while (!c.AtEnd()) {
        std::string f1, f2, num;
        // The order mirrors the two-line record: two CAS fields, the rest of that line, the value,
        // the rest of its line. The chain stops at the first step that finds no more lines.
        if (!c.Text(f1) || !c.Text(f2) || !c.SkipLine() || !c.Number(num) || !c.SkipLine()) {
            errorText = "Unerwartetes Dateiende";
            return KijSearch::Error;
        }
        double v = 0;
        // The value is converted before the pair is compared, so a bad number in an earlier record
        // ends the search, while records after the match are not examined.
        if (common::ParseFreeNumber(num, v) != common::FreeStatus::Ok) {
            errorText = "Typen unverträglich";
            return KijSearch::Error;
        }
        float value = 0;
        if (!common::RoundToSingle(v, value)) {
            errorText = "Überlauf";
            return KijSearch::Error;
        }
        const std::string a = Trim(f1), b = Trim(f2);
        // Two empty texts are equal as well: "" with "74-84-0" matches a record that begins with a
        // comma.
        if ((a == ci && b == cj) || (b == ci && a == cj)) {
            kij = value;
            return KijSearch::Found;
        }
    }
    return KijSearch::NotFound;
}

bool SearchLiteratureKij(int eosCode, const std::string& programDir, const std::string& casI,
                         const std::string& casJ, float& kij, wbcore::Dialogs& ui) {
    const std::string name = KijFileName(eosCode);
    // Codes other than 4 and 5 have no list; the search ends without a message.
    if (name.empty()) return false;
    std::string error;
    const fs::path file = KijFile(name, programDir);
    float found = 0;
    switch (FindLiteratureKij(file, casI, casJ, found, error)) {
        case KijSearch::Found:
            // A binary interaction parameter lies well inside -1..1; anything
            // else is a damaged list and is taken only when the user says so.
            if (!(std::fabs(found) <= 1.0f)) {
                // The negated comparison also catches NaN. 1099 is asked about, exactly -1 is not;
                // after No, kij has not been written.
                if (!ui.AskYesNo("Warnung", "Der k(ij)-Parameter " + wbcore::FormatSingle(found) +
                                                " aus " + file.string() +
                                                " liegt außerhalb von -1 bis 1.\r\n"
                                                "Trotzdem übernehmen?"))
                    return false;
            }
            kij = found;
            ui.ShowMessage(wbcore::MsgIcon::Information, "Suchergebnis",
                           "k(ij)-Parameter gefunden und eingetragen");
            return true;
        case KijSearch::NotFound:
            ui.ShowMessage(wbcore::MsgIcon::Critical, "Suchergebnis",
                           "Für dieses binäre System keinen k(ij)-Parameter gefunden");
            return false;
        case KijSearch::Error:
            break;
    }
    ui.ShowMessage(wbcore::MsgIcon::Exclamation, "Warnung",
                   "Datenfile KIJ_RKS.DAT bzw. KIJ_PR.DAT\r\n" + error);
    return false;
}

}  // namespace wbsetup
