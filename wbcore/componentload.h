#pragma once
// Loading the databank records of the mixture components into the engine
// state, with the checks and fallbacks that make every component computable,
// and the two conversions of UNIFAC group strings.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "thermo/state.h"
#include "wbcore/databank_record.h"
#include "wbcore/dialogs.h"

namespace wbcore {

// Reads the record of databank position b (file record b + 1); false when it
// cannot be read.
using BankRecordSource = std::function<bool(int bankIndex, DatabankRecord& record)>;

// The loader's message boxes name a component: before + name + after (the
// name with its blanks); line breaks in the texts are "\r\n".
void ShowAboutComponent(Dialogs& ui, MsgIcon icon, const std::string& title,
                        const std::string& before, const thermo::FixedText<40>& name,
                        const std::string& after);

struct ComponentLoadContext {
    thermo::ThermoState& st;
    const std::vector<short>& CompBankIndex;  // 0..n, databank position of component i
    DatabankRecord& BankRecord;               // record buffer of the open databank
    BankRecordSource ReadRecord;
    Dialogs& Messages;
};

// Loads components 1..NumComponents, checks that each has a vapour-pressure
// equation or Tc and pc, forms the cross critical constants, the boiling
// temperatures and the fallback "AUG" line. OK -1, or 0 after the error box.
void LoadMixtureData(ComponentLoadContext& ctx, thermo::Flag& OK);

// Slot 1..n from the record of CompBankIndex(Slot); slot 0 (browse) from the
// record of bankIndex. Never fails: a bad value is reported and skipped.
void LoadComponentData(ComponentLoadContext& ctx, int slot, int bankIndex);

// BoilingTemperature and (for a blank code) P0EquationCode of every component.
void ComputeBoilingTemperatures(thermo::ThermoState& st);

// Cells k = 1..7 of a group string "ccggg,ccggg,...": count = code / 1000,
// group = code mod 1000; a blank cell gives 0 and 0. A code beyond 16 bits
// (33 or more groups) gives 0 and 0 for its cell and false.
bool ParseGroupString(std::string_view groupString, std::array<short, 8>& counts,
                      std::array<short, 8>& groups);

// Inverse of ParseGroupString, every cell five digits with leading zeros.
// false (string untouched) when a code count * 1000 + group does not fit 16
// bits (33 or more groups), a count is negative or a group lies outside 0..999.
bool FormatGroupString(const std::array<short, 8>& counts, const std::array<short, 8>& groups,
                       thermo::FixedText<41>& groupString);

}  // namespace wbcore
