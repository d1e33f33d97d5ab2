#pragma once
// The vapour models, the equations of state and their mixing rules as the
// workbench offers them: their display names, as the model window lists them
// and the diagram titles and the fitting window name them, and the families
// of the codes.
#include <array>

#include "common/liquidmodels.h"
#include "common/vapourmodels.h"
#include "thermo/eos/eos.h"

namespace wbcore {

// The arithmetic-mean rule of a project file; the model window offers it no
// more.
inline constexpr int kMixArithmetic = 1;

// The GE mixing rules (reference pressure infinite or zero); the others mix
// a and b by van der Waals' rules.
constexpr bool GeMixingRule(int code) { return code >= thermo::kMixGeInf; }

// The equations of state whose binary k(ij) the program's k(ij) lists hold.
constexpr bool KijListEos(int code) { return code == thermo::kEosSRK || code == thermo::kEosPR; }

struct NamedCode {
    int code;
    const char* name;
};

// In the order of the model window's list, which is the codes' order.
inline constexpr std::array<NamedCode, 6> kVapourModels = {{
    {common::kIdealGas, "Idealgas-Gleichung"},
    {common::kVirialWithoutKij, "Virialgleichung ohne kij"},
    {common::kVirialWithKij, "Virialgleichung mit kij"},
    {common::kVapourRedlichKwong, "CEOS Redlich/Kwong"},
    {common::kVapourSrk, "CEOS Soave/Redlich/Kwong"},
    {common::kVapourPengRobinson, "CEOS Peng/Robinson"},
}};

// In the order of the model window's list.
inline constexpr std::array<NamedCode, 4> kEquationsOfState = {{
    {thermo::kEosVdW, "CEOS v. d. Waals"},
    {thermo::kEosRK, "CEOS Redlich / Kwong"},
    {thermo::kEosSRK, "CEOS SRK"},
    {thermo::kEosPR, "CEOS Peng / Robinson"},
}};

// Entry 0 stands for every code the window does not offer.
inline constexpr std::array<NamedCode, 4> kMixingRules = {{
    {kMixArithmetic, "v.d.Waals (arithm. Mittel) 'nicht in benutzung"},
    {thermo::kMixVdW, "v.d.Waals-Mischungsregel"},
    {thermo::kMixGeInf, "GE-Mischungsregel, p => oo"},
    {thermo::kMixGeZero, "GE-Mischungsregel, p => 0"},
}};

// The gE models inside a GE mixing rule.
inline constexpr std::array<NamedCode, 3> kGeRuleModels = {{
    {common::kWilson, "Wilson"},
    {common::kNrtl, "NRTL"},
    {common::kUniquac, "UNIQUAC"},
}};

// The name of a vapour-model code; empty for a code without one.
constexpr const char* VapourModelName(int code) {
    for (const NamedCode& e : kVapourModels)
        if (e.code == code) return e.name;
    return "";
}

// The name of an EosCode; empty for a code without one.
constexpr const char* EosName(int code) {
    for (const NamedCode& e : kEquationsOfState)
        if (e.code == code) return e.name;
    return "";
}

// The name of a MixingRuleCode; entry 0's for a code the window does not
// offer.
constexpr const char* MixingRuleName(int code) {
    for (std::size_t k = 1; k < kMixingRules.size(); ++k)
        if (kMixingRules[k].code == code) return kMixingRules[k].name;
    return kMixingRules[0].name;
}

}  // namespace wbcore
