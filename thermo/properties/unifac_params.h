#pragma once
// Parameter tables of the two group-contribution models (UNIFAC and modified
// UNIFAC (Dortmund)), the parsers of their files and the mixture tables that
// the modified model keeps between rebuilds.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/mixturesize.h"
#include "thermo/arrays.h"
#include "thermo/fixedtext.h"

namespace thermo {

struct ThermoState;
struct ModelState;

constexpr int kModUnifacMaxMainGroup = 150;
constexpr int kModUnifacMaxSubgroup = 300;
constexpr int kModUnifacMaxEntries = 35;  // distinct subgroups per mixture
using common::kMaxComponents;
constexpr int kUnifacMaxMainGroup = 79;
constexpr int kUnifacMaxSubgroup = 232;
constexpr int kUnifacMaxEntries = 12;         // distinct subgroups per mixture
constexpr int kGroupCells = 7;                // cells of a 41-character group string
constexpr float kModUnifacMissing = 8999.0f;  // a(n, m) above this: pair not in the file

// One cell of a group string: nu groups of subgroup k.
struct GroupCell {
    short nu = 0;
    short k = 0;
};

// The filled cells of one component's group string, in string order; a
// subgroup named twice is merged into one cell with the summed count.
struct GroupCells {
    std::array<GroupCell, kGroupCells> cell{};
    int count = 0;
};

// Mixture tables of modified UNIFAC: built at a rebuild, reused until the next.
struct ModUnifacMixtureTables {
    int N = 0;  // components the tables were built for
    int G = 0;  // distinct subgroups (list entries 1..G)
    std::array<GroupCells, kMaxComponents + 1> Cells{};
    std::array<FixedText<41>, kMaxComponents + 1> Strings{};  // as split
    std::array<short, kModUnifacMaxEntries + 1> ModUnifacSubgroupList{};
    std::array<std::array<short, kMaxComponents + 1>, kModUnifacMaxEntries + 1> ModUnifacNu{};
    std::array<double, kModUnifacMaxEntries + 1> Q{};  // Q(K_g)
    // a, b, c of the entry pairs (g, h), row-major over 1..G
    std::array<double, (kModUnifacMaxEntries + 1) * (kModUnifacMaxEntries + 1)> A{}, B{}, C{};
    std::array<double, kMaxComponents + 1> r{}, q{}, r34{};
};

struct UnifacTables {
    UnifacTables();

    Matrix<float> ModUnifacA, ModUnifacB, ModUnifacC;  // (0..150, 0..150)
    std::vector<float> ModUnifacR, ModUnifacQ;         // 0..300
    std::vector<short> ModUnifacMainGroup;             // 0..300
    Matrix<float> UnifacA;                             // (0..79, 0..79)
    std::vector<float> UnifacR, UnifacQ;               // 0..232
    std::vector<short> UnifacMainGroup;                // 0..232

    ModUnifacMixtureTables Mod;
    // The modified model's mixture tables come from the last rebuild, which succeeded.
    bool ModUnifacTablesOK = false;
    // The last read of the UNIFAC file succeeded.
    bool UnifacTablesOK = false;
};

// Reads the modified UNIFAC file named by ModUnifacFile through the models'
// ParameterFiles; Err := -1 on failure, unchanged on success. Each read starts
// from empty tables (a preset 9000 for every a(n, m) of unlike groups).
void ReadModUnifacParameters(ThermoState& st, short& Err);
// Reads the UNIFAC file named by UnifacFile from empty tables; Err as above.
void ReadUnifacParameters(ThermoState& st, short& Err);

// Whether the parameter file of that name is in the program folder.
bool UnifacFileExists(const ModelState& models, const std::string& name);

// Splits a group string: "," appended, seven 6-character pieces, the code of
// a piece from its first five characters; codes > 0 become cells (count =
// code / 1000, subgroup = the remainder). False when a code overflows 16 bits.
bool SplitGroupString(std::string_view groups, GroupCells& cells);

}  // namespace thermo
