#include "databank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/textfile.h"
#include "dialogs.h"
#include "workbench_state.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace wbcore {

namespace {
bool readRecord(std::FILE* f, long recordNumber, DatabankRecord& rec) {
    unsigned char buf[kBankRecordLength];
    if (std::fseek(f, (recordNumber - 1) * kBankRecordLength, SEEK_SET) != 0) return false;
    if (std::fread(buf, 1, kBankRecordLength, f) != kBankRecordLength) return false;
    rec = DatabankRecord::fromBytes(buf);
    return true;
}

std::string rtrimBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Text fields of a databank hold Windows-1252 text padded with blanks (or
// NULs); control characters are the sign of a file that is no databank.
template <std::size_t N>
bool plausibleText(const thermo::FixedText<N>& t) {
    for (const char c : t.str()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u > 0 && u < 0x20) || u == 0x7F) return false;
    }
    return true;
}

bool plausibleRecord(const DatabankRecord& rec) {
    if (!plausibleText(rec.Formula) || !plausibleText(rec.NameEnglish) ||
        !plausibleText(rec.NameGerman) || !plausibleText(rec.CasNo) ||
        !plausibleText(rec.ModUnifacGroups) || !plausibleText(rec.UnifacGroups))
        return false;
    return std::all_of(rec.Values.begin(), rec.Values.end(),
                       [](float v) { return std::isfinite(v); });
}
}  // namespace

BankFault ReadBankIndex(const std::string& bankDir, std::string& Path, BankIndex& out) {
    if (Path.empty()) return BankFault::NotFound;
    if (IsBareName(Path)) Path = (fs::path(bankDir) / Path).string();
    // Linux names are case-sensitive; the databank name may differ in case.
    const fs::path found = common::FindFileNoCase(fs::path(Path));
    std::error_code ec;
    if (found.empty() || fs::is_directory(found, ec)) return BankFault::NotFound;
    Path = found.string();
    std::shared_ptr<std::FILE> file(std::fopen(Path.c_str(), "rb"), [](std::FILE* f) {
        if (f) std::fclose(f);
    });
    if (!file) return BankFault::ReadError;
    DatabankRecord rec;
    if (!readRecord(file.get(), 1, rec)) {
        // Shorter than one record: no databank.
        const auto size = fs::file_size(found, ec);
        return !ec && size < static_cast<std::uintmax_t>(kBankRecordLength) ? BankFault::NotABank
                                                                            : BankFault::ReadError;
    }
    const int count = rec.Number;
    if (count == 0) return BankFault::Empty;
    if (count < 0) return BankFault::NotABank;
    BankIndex idx;
    idx.Path = Path;
    idx.BankCount = count;
    idx.BankFormula.resize(count + 1);
    idx.BankName.resize(count + 1);
    idx.BankCasNo.resize(count + 1);
    idx.BankSysNo.resize(count + 1);
    for (int r = 1; r <= count; ++r) {
        if (!readRecord(file.get(), r + 1, rec)) return BankFault::ReadError;
        if (!plausibleRecord(rec)) return BankFault::NotABank;
        idx.BankFormula[r] = rec.Formula;
        idx.BankName[r] = rec.NameGerman;
        idx.BankSysNo[r] = rec.Number;
        idx.BankCasNo[r] = rec.CasNo;
    }
    idx.File = std::move(file);
    out = std::move(idx);
    return BankFault::None;
}

void ReadBankIndex(const std::string& bankDir, std::string& Path, BankIndex& out, bool& Failed,
                   bool& ReadError) {
    const BankFault f = ReadBankIndex(bankDir, Path, out);
    Failed = f == BankFault::NotFound || f == BankFault::Empty || f == BankFault::NotABank;
    ReadError = f == BankFault::ReadError;
}

std::string BankFaultText(BankFault fault, const std::string& name) {
    switch (fault) {
        case BankFault::None:
            break;
        case BankFault::NotFound:
            return "Datenbank " + name + " nicht gefunden";
        case BankFault::Empty:
            return "Datenbank " + name + " ist leer";
        case BankFault::NotABank:
            return "Die Datei " + name + " ist keine Datenbank (*.Z05)";
        case BankFault::ReadError:
            return "Die Datenbank " + name +
                   " ist beschädigt: sie enthält weniger Stoffe, als ihr Kopfsatz angibt, oder "
                   "kann nicht gelesen werden";
    }
    return {};
}

void UseBankIndex(WorkbenchState& ws, BankIndex&& index) {
    ws.BankFile = std::move(index.File);
    ws.BankCount = index.BankCount;
    ws.BankFormula = std::move(index.BankFormula);
    ws.BankName = std::move(index.BankName);
    ws.BankCasNo = std::move(index.BankCasNo);
    ws.BankSysNo = std::move(index.BankSysNo);
    ws.BankPath = std::move(index.Path);
    ws.BankLoaded = kTrue;
}

void OpenBankIndex(WorkbenchState& ws, std::string& Path, bool& Failed, bool& ReadError) {
    BankIndex idx;
    ReadBankIndex(ws.BankDir, Path, idx, Failed, ReadError);
    if (!Failed && !ReadError) UseBankIndex(ws, std::move(idx));
}

bool ReadBankRecord(WorkbenchState& ws, int b) {
    if (!ws.BankFile || b < 1 || b > ws.BankCount) return false;
    return readRecord(ws.BankFile.get(), static_cast<long>(b) + 1, ws.BankRecord);
}

int FindByCas(const std::vector<thermo::FixedText<12>>& BankCasNo, int count, std::string& Cas) {
    Cas = rtrimBlanks(Cas);
    const int last = std::min(count, static_cast<int>(BankCasNo.size()) - 1);
    for (int i = 1; i <= last; ++i)
        if (rtrimBlanks(BankCasNo[i].str()) == Cas) return i;
    return 0;
}

int FindByCas(const WorkbenchState& ws, std::string& Cas) {
    return FindByCas(ws.BankCasNo, ws.BankCount, Cas);
}

std::string BankChoiceWarningText(const std::string& chosenName, const std::string& bankInUse) {
    return "Datenbank " + chosenName + " nicht gefunden bzw. leer.\r\nBereits geladene Datenbank " +
           bankInUse + " wird weiter verwendet.";
}

std::string BankChoiceErrorText(const std::string& chosenName) {
    return "Datenbank " + chosenName + " nicht gefunden bzw. leer";
}

bool OpenChosenBank(WorkbenchState& ws, const std::string& chosenPath, Dialogs& ui) {
    const fs::path p(chosenPath);
    std::string dir = p.parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    const std::string t = p.filename().string();
    std::string path = chosenPath;
    BankIndex idx;
    const BankFault fault = ReadBankIndex(ws.BankDir, path, idx);
    if (fault == BankFault::None) {
        UseBankIndex(ws, std::move(idx));
        // The folder follows the bank only when it opened, so that the bare
        // BankFileName of the bank in use always lies in BankDir.
        ws.BankDir = dir;
        ws.BankFileName = t;
        return false;
    }
    // A file that is there but is no sound databank is named as such.
    const bool notThere = fault == BankFault::NotFound || fault == BankFault::Empty;
    if (ws.BankLoaded)
        ui.ShowMessage(MsgIcon::Exclamation, "Warnung",
                       notThere ? BankChoiceWarningText(t, ws.BankFileName)
                                : BankFaultText(fault, t) + ".\r\nBereits geladene Datenbank " +
                                      ws.BankFileName + " wird weiter verwendet.");
    else
        ui.ShowMessage(MsgIcon::Critical, "Ausführung nicht möglich",
                       notThere ? BankChoiceErrorText(t) : BankFaultText(fault, t));
    return true;
}

}  // namespace wbcore
