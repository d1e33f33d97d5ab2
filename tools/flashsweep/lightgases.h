#pragma once
// Light gases with heavier components in gamma-phi for the flashsweep run:
// ethane, propane, n-butane and carbon dioxide with alkanes, aromatics and
// cyclohexane of the sample databank, every liquid model that has groups for
// them, and every vapour-pressure equation the databank holds for each
// component (so also a light gas run above the Tc of its Wagner set).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "thermo/state.h"
#include "wbcore/workbench_state.h"

namespace flashsweep {

struct ExtraSystem {
    std::string name;
    std::vector<int> bank;  // databank indices of the components
    int model;              // gE model
    std::function<void(thermo::ThermoState&)> params;
};

std::vector<ExtraSystem> LightGasSystems(const wbcore::WorkbenchState& base);

// Appends them to the sweep's systems; with --light-gases-only on the
// command line they replace the others.
template <class System>
void AddLightGasSystems(const wbcore::WorkbenchState& base, std::vector<System>& systems, int argc,
                        char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--light-gases-only") systems.clear();
    for (ExtraSystem& x : LightGasSystems(base))
        systems.push_back({x.name, x.bank, x.model, x.params});
}

}  // namespace flashsweep
