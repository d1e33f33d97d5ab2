#pragma once
// Finding a databank substance from what the user types: a stored name, a
// CAS number, a system number, or a synonym of the synonym file SYNOM.TXT in
// the databank's folder. Query, bank texts and messages are UTF-8; the lines
// of SYNOM.TXT are converted from its OEM code page where they are read.
#include <filesystem>
#include <string>
#include <string_view>

namespace wbcore {
struct WorkbenchState;
class Dialogs;
}  // namespace wbcore

namespace wbsetup {

// S without Count characters from the 1-based position Start.
std::string CutString(std::string_view S, int Start, int Count);
// S without any blank (character 32); other white space stays.
std::string RemoveBlanks(std::string_view S);

// Upper case, blanks removed: compared with the CAS lines of the file.
std::string NormaliseQuery(std::string_view query);
// The normalised query after the spelling replacements (ÄTH -> ETH, KARBO ->
// CARBO, ...) and without "-", "(", ")", "[", "]", ".": compared with the
// synonym lines.
std::string SpellingKey(std::string_view normalisedQuery);

// 1-based bank position of the first substance with this system number; 0
// when there is none.
int FindBySysNo(const wbcore::WorkbenchState& ws, int SysNo);

// The synonym file of a databank folder, found without regard to case.
std::filesystem::path SynonymFile(const std::string& bankDir);

// Searches the synonym file. Query comes back normalised; Cas receives the
// CAS line of the matching block or "END"; DisplayLine the block's display
// line. FileMissing becomes true (after the "FEHLER" box) when the file
// cannot be opened; Cas and DisplayLine are then untouched. A query whose
// spelling key is empty matches no synonym.
void SearchSynonyms(const std::filesystem::path& file, std::string& Query, std::string& Cas,
                    std::string& DisplayLine, bool& FileMissing, wbcore::Dialogs& ui);

// Splits a display line (marker, then fields joined by "_") into its first
// field, the middle fields (their first three "_" as blanks) and the last
// field; Last is left as passed when the line has no "_".
void SplitSynonymLine(const std::string& Line, std::string& First, std::string& Middle,
                      std::string& Last);

// The browse fields of the substance selection that the search writes.
class SearchTarget {
public:
    virtual ~SearchTarget() = default;
    virtual void SetSysNoText(const std::string& text) = 0;
    virtual void SetNameText(const std::string& utf8) = 0;
    // Selects bank row (0-based) and browses it.
    virtual void SelectBankRow(int row) = 0;
    // 0-based selected bank row, -1 when none.
    virtual int SelectedBankRow() const = 0;
};

// The whole search with its messages: direct comparison with the bank's CAS
// numbers and names, then the synonym file. BankIndex is set only when Found.
void FindSubstance(wbcore::WorkbenchState& ws, wbcore::Dialogs& ui, const std::string& Query,
                   int& BankIndex, bool& Found, SearchTarget& target);

}  // namespace wbsetup
