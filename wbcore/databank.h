#pragma once
// The open databank (*.Z05): reading its substance index, record reads and
// the search by CAS number.
#include <memory>
#include <string>
#include <vector>

#include "thermo/fixedtext.h"

namespace wbcore {

struct WorkbenchState;
class Dialogs;

// An index read from a databank file that is not yet the databank in use.
struct BankIndex {
    std::string Path;  // the file, as found
    int BankCount = 0;
    std::vector<thermo::FixedText<12>> BankFormula;
    std::vector<thermo::FixedText<40>> BankName;
    std::vector<thermo::FixedText<12>> BankCasNo;
    std::vector<short> BankSysNo;
    std::shared_ptr<std::FILE> File;
};

// Why a databank file could not be read.
enum class BankFault {
    None,
    NotFound,  // empty path or no such file
    Empty,     // a header count of 0
    NotABank,  // a negative count, or records no databank holds (control
               // characters in the texts, values that are no numbers)
    ReadError  // the file fails part-way or holds fewer records than its header counts
};

// Completes Path (a bare name lies in bankDir) and reads its index into out,
// checking every record. Nothing of the state is touched.
BankFault ReadBankIndex(const std::string& bankDir, std::string& Path, BankIndex& out);
// The same with the two flags: Failed for NotFound, Empty and NotABank,
// ReadError for ReadError.
void ReadBankIndex(const std::string& bankDir, std::string& Path, BankIndex& out, bool& Failed,
                   bool& ReadError);

// The German words for a fault with the file's name; empty for None.
std::string BankFaultText(BankFault fault, const std::string& name);

// Makes a read index the databank in use; the previous file is closed.
void UseBankIndex(WorkbenchState& ws, BankIndex&& index);

// Reads the index of Path and makes it the open databank. A Path without a
// folder is a bare name in BankDir and comes back completed. On failure the
// databank in use stays open and its index unchanged.
void OpenBankIndex(WorkbenchState& ws, std::string& Path, bool& Failed, bool& ReadError);

// Reads the record of databank index b (record b + 1) into BankRecord; false
// when no databank is open, b lies outside 1..BankCount or the read fails.
bool ReadBankRecord(WorkbenchState& ws, int b);

// Removes the trailing blanks of Cas in place; returns the first index
// i = 1..count whose CAS number without trailing blanks equals Cas, else 0.
int FindByCas(const std::vector<thermo::FixedText<12>>& BankCasNo, int count, std::string& Cas);
int FindByCas(const WorkbenchState& ws, std::string& Cas);

// The databank dialog of the main window.
inline constexpr const char* kBankDialogTitle = "Datenbank auswählen und laden";
inline constexpr const char* kBankDialogFilter = "Datenbank (*.Z05)|*.Z05";
inline constexpr const char* kBankDialogDefaultExt = "*.Z05";

// Message texts when a chosen databank cannot be opened: with a databank in
// use (title "Warnung") and without one (title "Ausführung nicht möglich").
std::string BankChoiceWarningText(const std::string& chosenName, const std::string& bankInUse);
std::string BankChoiceErrorText(const std::string& chosenName);

// The part of the databank choice after the dialog: BankDir becomes the
// chosen folder, the file is opened, and a failure is worded through ui.
// Returns BErr: false when the new databank is open.
bool OpenChosenBank(WorkbenchState& ws, const std::string& chosenPath, Dialogs& ui);

}  // namespace wbcore
