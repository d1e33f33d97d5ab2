/*
 * Builds a small databank from the loaded mixture and writes it to a file. For each component the
 * record in the open bank is read through the session's shared record buffer, overlaid with the
 * mixture's current values and appended as bytes behind a header record. The file is written only
 * after the last record has been gathered, so a failed read changes nothing on disk. The dialog
 * function supplies the path and shows the error text.
 */
#include "wbcore/privatebank.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/textfile.h"
#include "wbcore/calendar.h"
#include "wbcore/databank.h"
#include "wbcore/dialogs.h"
#include "wbcore/workbench_state.h"
#include "wbcore/workfolder.h"

namespace wbcore {

namespace fs = std::filesystem;

namespace {

// Overlays component m, counted from 1, on a record that must already hold its bank data: slots
// not assigned here, such as 4, 5, 11, 12 and 23, keep the values of the source record.
void PutValues(DatabankRecord& r, const thermo::MixtureData& mix, std::size_t m) {
    const thermo::ComponentInfoRec& ci = mix.ComponentInfo[m];
    r.Formula = ci.Formula.str();
    // The bank's name field holds the synonyms after ";": it stays whole
    // unless the name itself was edited.
    std::string bankName = r.NameGerman.str();
    // A field "Aceton ; Propanon" is compared as "Aceton", so an unedited name leaves the synonyms
    // in place. Without a semicolon, find gives npos and the whole field is compared.
    bankName = bankName.substr(0, bankName.find(';'));
    while (!bankName.empty() && bankName.back() == ' ') bankName.pop_back();
    if (bankName != ci.Name.trimmed()) r.NameGerman = ci.Name.str();
    r.CasNo = ci.CasNo.str();
    r.ModUnifacGroups = ci.ModUnifacGroups.str();
    r.UnifacGroups = ci.UnifacGroups.str();
    // The number becomes the position in the mixture, since the new file holds its records in that
    // order.
    r.Number = static_cast<std::int16_t>(m);
    auto& v = r.Values;
    v[0] = mix.MolarMass[m];
    v[1] = ci.WilsonVolumeDb;
    v[2] = ci.UniquacR;
    v[3] = ci.UniquacQ;
    v[6] = mix.CriticalTemperature[m];
    v[7] = mix.CriticalPressure[m];
    v[8] = mix.CriticalDensity[m];
    v[9] = mix.AcentricFactor[m];
    v[10] = ci.BoilingPointDb;
    const auto& d = mix.LiquidDensityCoeffs[m];
    const float dens[] = {d.A, d.B, d.C, d.D, d.E, d.F, d.G, d.Tc};
    for (int k = 0; k < 8; ++k) v[13 + k] = dens[k];
    v[21] = d.TLo;
    v[22] = d.THi;
    const auto& f = mix.FrostKalkwarfCoeffs[m];
    const float fro[] = {f.A, f.B, f.C, f.D, f.E, f.F, f.G, f.H, f.I};
    for (int k = 0; k < 9; ++k) v[24 + k] = fro[k];
    v[33] = f.TLo;
    v[34] = f.THi;
    const auto& al = mix.AntoineLowCoeffs[m];
    v[36] = al.A, v[37] = al.B, v[38] = al.C, v[39] = al.TLo, v[40] = al.THi;
    const auto& ah = mix.AntoineHighCoeffs[m];
    v[42] = ah.A, v[43] = ah.B, v[44] = ah.C, v[45] = ah.TLo, v[46] = ah.THi;
    const auto& w = mix.WagnerCoeffs[m];
    const float wag[] = {w.A1, w.A2, w.A3, w.N3, w.A4, w.N4, w.A5, w.N5, w.Tc, w.Pc};
    for (int k = 0; k < 10; ++k) v[48 + k] = wag[k];
    v[58] = w.TLo;
    v[59] = w.THi;
    v[93] = ci.MeltingPoint;
}

}  // namespace

bool WriteZ05File(WorkbenchState& ws, const std::string& path, const CalendarDate& date,
                  std::string& error) {
    const thermo::MixtureData& mix = ws.thermo.mix;
    const int n = mix.NumComponents;
    // Components sit at 1..n and element 0 is unused, so n = 2 needs at least three elements in
    // both arrays.
    if (n < 1 || static_cast<int>(ws.CompBankIndex.size()) <= n ||
        static_cast<int>(mix.ComponentInfo.size()) <= n) {
        error = "Kein Gemisch geladen.";
        return false;
    }
    if (IsOpenBank(ws, path)) {
        error = WriteRefusal(ws, path);
        return false;
    }
    std::string bytes;
    DatabankRecord head;
    head.Formula = MonthDayYear(date);
    head.Number = static_cast<std::int16_t>(n);
    auto hb = head.toBytes();
    // CAS number and both group strings are zero bytes in the header.
    for (int k = 92; k < 186; ++k) hb[static_cast<std::size_t>(k)] = 0;
    bytes.append(reinterpret_cast<const char*>(hb.data()), hb.size());
    // ReadBankRecord delivers its result in ws.BankRecord. The session's own record is set aside
    // here and must be put back on both ways out of the loop.
    const DatabankRecord saved = ws.BankRecord;
    for (int m = 1; m <= n; ++m) {
        const int b = ws.CompBankIndex[static_cast<std::size_t>(m)];
        if (!ReadBankRecord(ws, b)) {
            ws.BankRecord = saved;
            error = "Datensatz " + std::to_string(b) + " der Datenbank nicht lesbar.";
            return false;
        }
        DatabankRecord r = ws.BankRecord;
        PutValues(r, mix, static_cast<std::size_t>(m));
        const auto rb = r.toBytes();
        bytes.append(reinterpret_cast<const char*>(rb.data()), rb.size());
    }
    ws.BankRecord = saved;

    std::error_code ec;
    if (!common::WriteFileAtomic(fs::path(path), bytes, ec)) {
        error = common::WriteFailureText(fs::path(path), ec);
        return false;
    }
    return true;
}

void WriteZ05Databank(WorkbenchState& ws, Dialogs& ui) {
    SaveDialogRequest r;
    r.Title = "Speichern eines privaten Datenbank-Files *.Z05 für aktuelles Gemisch";
    r.Filter = "Datenbank (*.Z05)|*.Z05";
    r.DefaultExt = ".Z05";
    r.InitialDir = ws.BankDir;
    r.OverwritePrompt = true;
    std::string path;
    if (!ChooseSavePath(ws, ui, r, path)) return;
    std::string error;
    if (!WriteZ05File(ws, path, Now(), error)) ui.ShowMessage(MsgIcon::Critical, "FEHLER", error);
}

}  // namespace wbcore
