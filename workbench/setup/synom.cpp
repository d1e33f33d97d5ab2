/*
 * Finds a databank substance for a typed text, first by comparing it with the stored CAS numbers
 * and names, then through the synonym file. FindSubstance drives the search; SearchSynonyms turns
 * the text into a normalised query for the CAS lines and a spelling key for the synonym lines, and
 * the CAS number it yields is looked up in the bank again. The text "END" in place of a CAS number
 * means no match. Bank positions count from 1 but list rows from 0, so the code shifts by one
 * between them.
 */
#include "workbench/setup/synom.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "common/codepage.h"
#include "common/textfile.h"
#include "wbcore/databank.h"
#include "wbcore/dialogs.h"
#include "wbcore/workbench_state.h"

namespace wbsetup {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop forever. The searched text must not be empty.
void ReplaceAll(std::string& s, std::string_view find, std::string_view by) {
    std::size_t pos = 0;
    while ((pos = s.find(find, pos)) != std::string::npos) {
        s.replace(pos, find.size(), by);
        pos += by.size();
    }
}

// Works byte by byte, which leaves UTF-8 umlauts whole as long as chars holds ASCII characters.
std::string RemoveChars(std::string s, std::string_view chars) {
    for (const char c : chars) std::erase(s, c);
    return s;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool ReadLine(std::ifstream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // The synonym file is opened in binary mode, so the carriage return of a CR LF line end is
    // still there and would spoil the comparisons.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

// "ABCDE" with Start 2 and Count 3 gives "AE". A Start below 1 counts as 1, a negative Count
// removes nothing, and a Start behind the end returns S whole.
std::string CutString(std::string_view S, int Start, int Count) {
    const std::size_t head = Start > 1 ? static_cast<std::size_t>(Start - 1) : 0;
    std::string out(S.substr(0, std::min(head, S.size())));
    const std::size_t tail = head + static_cast<std::size_t>(std::max(Count, 0));
    if (tail < S.size()) out += S.substr(tail);
    return out;
}

std::string RemoveBlanks(std::string_view S) { return RemoveChars(std::string(S), " "); }

std::string NormaliseQuery(std::string_view query) {
    return RemoveBlanks(common::UpperUmlaut(query));
}

std::string SpellingKey(std::string_view normalisedQuery) {
    std::string s(normalisedQuery);
    static constexpr std::pair<std::string_view, std::string_view> kReplace[] = {
        {"ÄTH", "ETH"},     {"GLYKO", "GLYCO"}, {"KARBO", "CARBO"},  {"SULPH", "SULF"},
        {"AZET", "ACET"},   {"SEK", "SEC"},     {"ZYKLO", "CYCLO"},  {"ZYCLO", "CYCLO"},
        {"CYKLO", "CYCLO"}, {"DEKAN", "DECAN"}, {"KRESOL", "CRESOL"}};
    for (const auto& [f, b] : kReplace) ReplaceAll(s, f, b);
    // One "OXYDI" anywhere in the text turns this replacement off for the whole text.
    if (s.find("OXYDI") == std::string::npos) ReplaceAll(s, "OXYD", "OXID");
    // The short forms are recognised by their hyphen, so they must be expanded before the hyphens
    // are removed at the end: "DIET-ÄTHER" becomes "DIET-ETHER", then "DIETHYLETHER".
    ReplaceAll(s, "ME-", "METHYL");
    ReplaceAll(s, "ET-", "ETHYL");
    ReplaceAll(s, "SAEURE", "SÄURE");
    return RemoveChars(std::move(s), "-()[].");
}

int FindBySysNo(const wbcore::WorkbenchState& ws, int SysNo) {
    // Position 0 is not used; the second condition keeps the loop inside the vector when BankCount
    // is larger.
    for (int i = 1; i <= ws.BankCount && i < static_cast<int>(ws.BankSysNo.size()); ++i)
        if (ws.BankSysNo[static_cast<std::size_t>(i)] == SysNo) return i;
    return 0;
}

std::filesystem::path SynonymFile(const std::string& bankDir) {
    namespace fs = std::filesystem;
    const fs::path dir = bankDir.empty() ? fs::path(".") : fs::path(bankDir);
    const fs::path found = common::FindFileNoCase(dir, "SYNOM.TXT");
    // If nothing is found, the expected path is returned, and opening it leads to the caller's
    // error box.
    return found.empty() ? dir / "SYNOM.TXT" : found;
}

// A block is a CAS line, a display line and synonym lines up to one empty line. A second empty
// line would be read as the next block's CAS line and shift the pairing.
void SearchSynonyms(const std::filesystem::path& file, std::string& Query, std::string& Cas,
                    std::string& DisplayLine, bool& FileMissing, wbcore::Dialogs& ui) {
    Query = NormaliseQuery(Query);
    const std::string key = SpellingKey(Query);

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Saved at once, because the file check that follows may overwrite errno.
        const int err = errno;
        std::error_code ec;
        const bool missing = !std::filesystem::exists(file, ec);
        ui.ShowMessage(
            wbcore::MsgIcon::Critical, "FEHLER",
            missing ? "Datei 'SYNOM.TXT' nicht gefunden.\r\nWählen Sie den Stoff über "
                      "die Liste."
                    : "Datei 'SYNOM.TXT' nicht lesbar: " +
                          common::SystemErrorText({err ? err : EACCES, std::generic_category()}));
        FileMissing = true;
        return;
    }
    std::string casLine, display, line;
    for (;;) {
        if (!ReadLine(in, casLine) || !ReadLine(in, display)) break;
        // Set for each block before it is compared, so after "END" it holds the line of the last
        // block read, not that of a match.
        DisplayLine = common::OemToUtf8(display);
        // The query is compared here, not the key, since the key has lost its hyphens: "64-17-5"
        // would be "64175".
        if (casLine == Query) {
            Cas = casLine;
            return;
        }
        for (;;) {
            if (!ReadLine(in, line)) {
                Cas = "END";
                return;
            }
            const std::string prepared = RemoveChars(common::OemToUtf8(line), "-().");
            // An empty key would otherwise meet the line that ends the block.
            if (!key.empty() && prepared == key) {
                Cas = casLine;
                return;
            }
            if (prepared.empty()) break;
        }
    }
    Cas = "END";
}

// "*A_B_C_D" gives First "A", Middle "B C " and Last "D"; the first character is dropped unread.
// With a single "_" Middle is empty.
void SplitSynonymLine(const std::string& Line, std::string& First, std::string& Middle,
                      std::string& Last) {
    const std::string rest = Line.empty() ? std::string() : Line.substr(1);
    Middle = rest;
    const std::size_t u = rest.find('_');
    if (u == std::string::npos) {
        First = rest;
        return;
    }
    First = rest.substr(0, u);
    const std::string tail = rest.substr(u + 1);
    const std::size_t p = tail.rfind('_');
    if (p == std::string::npos) {
        Last = TrimRight(tail);
        Middle.clear();
        return;
    }
    Last = tail.substr(p + 1);
    // The "_" before the last field stays in Middle and counts among the three replaced; a fourth
    // one is kept as it is.
    Middle = tail.substr(0, p + 1);
    int replaced = 0;
    for (char& c : Middle)
        if (c == '_' && replaced < 3) {
            c = ' ';
            ++replaced;
        }
}

void FindSubstance(wbcore::WorkbenchState& ws, wbcore::Dialogs& ui, const std::string& Query,
                   int& BankIndex, bool& Found, SearchTarget& target) {
    Found = false;
    std::string s = TrimRight(Query);
    for (int i = 1; i <= ws.BankCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // An exact, case-sensitive comparison; a hit here sets BankIndex without touching target,
        // unlike a hit through the synonyms.
        if (ws.BankCasNo[k].trimmed() == s || ws.BankName[k].trimmed() == s) {
            BankIndex = i;
            Found = true;
            return;
        }
    }
    std::string cas, display;
    bool missing = false;
    SearchSynonyms(SynonymFile(ws.BankDir), s, cas, display, missing, ui);
    // The error box has already been shown, so no second message follows.
    if (missing) return;
    if (cas != "END") {
        const int p = wbcore::FindByCas(ws, cas);
        if (p > 0) {
            BankIndex = p;
            Found = true;
            target.SetSysNoText(std::to_string(ws.BankSysNo[static_cast<std::size_t>(p)]));
            target.SelectBankRow(p - 1);
            return;
        }
        std::string first, middle, last;
        SplitSynonymLine(display, first, middle, last);
        ui.ShowMessage(wbcore::MsgIcon::Exclamation,
                       "  der Stoff ist in dieser Datenbank nicht enthalten  ",
                       first + "\n" + middle + "\n\nCAS-Nr. " + cas + "\n" + last);
    } else {
        ui.ShowMessage(wbcore::MsgIcon::Critical, "Tippfehler oder Stoff nicht vorhanden",
                       "Unter dieser Bezeichnung nichts gefunden.");
    }
    // With no row selected, -1 + 1 gives 0 and the fields stay as they are; otherwise they go back
    // to the selected substance.
    const int q = target.SelectedBankRow() + 1;
    if (q >= 1 && q <= ws.BankCount) {
        const auto k = static_cast<std::size_t>(q);
        target.SetSysNoText(std::to_string(ws.BankSysNo[k]));
        target.SetNameText(ws.BankName[k].str());
    }
}

}  // namespace wbsetup
