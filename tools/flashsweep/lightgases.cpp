/*
 * Builds the list of light-gas test mixtures by crossing components, vapour-pressure equations and
 * liquid models. Components are looked up by CAS number, then each is loaded alone to see which
 * equations it has data for. Each system carries a function that writes its chosen equation codes
 * into a thermo state, so the caller must load the mixture first and call that function
 * afterwards.
 */
#include "lightgases.h"

#include <string>

#include "thermo/properties/vapourpressure.h"
#include "wbcore/databank.h"
#include "wbcore/mixtureload.h"
#include "../quietdialogs.h"

namespace flashsweep {

namespace {

using NoDialogs = tools::QuietDialogs;

// The vapour-pressure equations the databank holds for one component.
std::vector<std::string> Codes(const wbcore::WorkbenchState& base, int bank) {
    // Work on a copy: the probe resizes the component arrays to one component and loads over them,
    // and base is reused for every later lookup.
    wbcore::WorkbenchState ws = base;
    NoDialogs ui;
    ws.thermo.mix.NumComponents = 1;
    thermo::ReDimComponentArrays(ws.thermo, 1);
    // Components count from 1, so slot 0 is only a filler.
    ws.CompBankIndex = {0, bank};
    std::vector<std::string> codes;
    // A failed load gives an empty list, and the loops over it then add no system with this
    // component.
    if (!wbcore::LoadMixtureFromBank(ws, ui)) return codes;
    const thermo::MixtureData& m = ws.thermo.mix;
    if (m.AntoineLowCoeffs[1].TLo > thermo::kPresent) codes.push_back("ALP");
    if (m.AntoineHighCoeffs[1].TLo > thermo::kPresent) codes.push_back("AHP");
    // The magnitude is tested here, so a negative TLo also counts as present, unlike in the other
    // three sets.
    if (std::abs(m.FrostKalkwarfCoeffs[1].TLo) > thermo::kPresent) codes.push_back("FRO");
    if (m.WagnerCoeffs[1].TLo > thermo::kPresent) codes.push_back("WAG");
    return codes;
}

}  // namespace

std::vector<ExtraSystem> LightGasSystems(const wbcore::WorkbenchState& base) {
    auto byCas = [&](const char* cas) {
        for (int b = 1; b <= base.BankCount; ++b)
            if (base.BankCasNo[b].trimmed() == cas) return b;
        // Bank indices start at 1, which leaves 0 free to mean not found.
        return 0;
    };
    const int ethane = byCas("74-84-0"), propane = byCas("74-98-6"), butane = byCas("106-97-8"),
              co2 = byCas("124-38-9");
    const char* heavyCas[] = {"106-97-8", "109-66-0", "110-54-3", "142-82-5", "111-65-9",
                              "124-18-5", "71-43-2",  "108-88-3", "106-42-3", "110-82-7"};
    std::vector<int> heavy;
    for (const char* c : heavyCas)
        if (int b = byCas(c)) heavy.push_back(b);
    std::vector<ExtraSystem> out;
    auto withCodes = [](std::vector<std::string> codes) {
        // The codes are captured by value because the function outlives the loop variables they
        // came from. With {"ALP", "WAG"}, component 1 gets ALP and component 2 gets WAG.
        return [codes](thermo::ThermoState& st) {
            for (std::size_t i = 0; i < codes.size(); ++i)
                st.mix.P0EquationCode[static_cast<int>(i) + 1] = std::string_view(codes[i]);
        };
    };
    auto model = [](int m) { return m == 0 ? " ideal" : m == 20 ? " mod. UNIFAC" : " UNIFAC"; };
    for (int light : {ethane, propane, butane, co2}) {
        if (light == 0) continue;
        const std::vector<std::string> lc = Codes(base, light);
        for (int h : heavy) {
            // n-Butane is in both lists and must not be paired with itself.
            if (h == light) continue;
            const std::vector<std::string> hc = Codes(base, h);
            for (const std::string& a : lc)
                for (const std::string& b : hc)
                    for (int m : {0, 20, 21}) {
                        const std::string name = base.BankName[light].trimmed() + " (" + a + ")-" +
                                                 base.BankName[h].trimmed() + " (" + b + ")" +
                                                 model(m);
                        out.push_back({name, {light, h}, m, withCodes({a, b})});
                    }
        }
    }
    // Ternaries: a light gas beside two heavier components, each equation.
    const int heptane = byCas("142-82-5"), decane = byCas("124-18-5"), toluene = byCas("108-88-3");
    for (int light : {ethane, propane, co2}) {
        // One missing heavy component drops all ternaries, even those that do not contain it.
        if (light == 0 || heptane == 0 || decane == 0 || toluene == 0) continue;
        for (const std::string& a : Codes(base, light))
            for (int m : {0, 21})
                for (int third : {decane, toluene}) {
                    const std::string name = base.BankName[light].trimmed() + " (" + a + ")-" +
                                             base.BankName[heptane].trimmed() + "-" +
                                             base.BankName[third].trimmed() + model(m);
                    // Only component 1 gets a code here; components 2 and 3 keep whatever the
                    // state already holds.
                    out.push_back({name, {light, heptane, third}, m, withCodes({a})});
                }
    }
    return out;
}

}  // namespace flashsweep
