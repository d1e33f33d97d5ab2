#pragma once
// Working storage of the phase-equilibrium routines and the UNIFAC unit.
#include <array>
#include <cstdint>
#include <string>

#include "common/groupcontribution.h"
#include "common/mixturesize.h"

namespace batchsim {

constexpr int kMaxMixtureSubgroups = common::kMaxMixtureGroups;

// Group tables of one UNIFAC routine, kept from one set-up to the next.
struct UnifacSetup {
    int SubgroupCount = 0;                                              // NS
    std::array<std::int16_t, kMaxMixtureSubgroups + 1> Subgroup{};      // L(m)
    std::array<common::GroupCounts, kMaxMixtureSubgroups + 1> Count{};  // nu(m, i)
    std::array<double, common::kMaxComponents + 1> R{}, Q{}, RPrime{};
    std::array<common::GroupSurfaceRow, kMaxMixtureSubgroups + 1> S{};  // S(k, i)
};

struct EquilibriumWork {
    UnifacSetup Unifac;      // FUNIFAC
    UnifacSetup ModUnifac;   // FMUNIFDO
    std::string AktMessage;  // text of the last failed activity evaluation
};

}  // namespace batchsim
