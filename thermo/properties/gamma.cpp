#include "thermo/properties/gamma.h"

#include <cmath>
#include <string>

#include "common/liquidmodels.h"
#include "common/units.h"
#include "thermo/properties/modunifac.h"
#include "thermo/properties/pair_coeffs.h"
#include "thermo/properties/unifac.h"

namespace thermo {

double UnitGasConstant(int unitCode) {
    switch (unitCode) {
        case common::kUnitCalorie:
            return common::kRCal;
        case common::kUnitDimensionless:
            return 0.0;  // R*T taken as 1
        case common::kUnitKelvin:
            return 1.0;
        default:
            return kR;  // J/(mol K)
    }
}

namespace {

// Inputs the analytic models index 1..n; anything else is a failure, not a
// subscript fault.
bool AnalyticInputsOk(int n, double T, const std::vector<double>& X) {
    if (n < 1 || n > kMaxGammaComponents) return false;
    if (static_cast<int>(X.size()) <= n) return false;
    if (!checkFinite(T)) return false;
    for (int i = 1; i <= n; ++i)
        if (!checkFinite(X[i])) return false;
    return true;
}

// tau = E(T)/RT varies with T unless the parameters are dimensionless and
// have no temperature terms (alpha never has an RT).
bool NrtlDependsOnT(const BinaryParamTable& par, int n, int unit) {
    if (unit != 2) return true;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            for (int p = 1; p <= 3; ++p) {
                const PairCoeffs c = PairParameter(par, p, i, j);
                if (c.b != 0 || c.c != 0) return true;
            }
    return false;
}

// NRTL tau and G of the cache at T; NrtlParams runs again only when one of
// its inputs changed. Status as NrtlParams.
void NrtlParamsCached(ThermoState& st, double T, short& Status) {
    NrtlParamCache& c = st.work.Nrtl;
    const BinaryParamTable& par = st.models.BinaryParams;
    const int n = st.mix.NumComponents;
    const int unit = st.models.NrtlUnit;
    const bool sameParams =
        c.params == &par && c.version == par.version() && c.n == n && c.unit == unit;
    if (sameParams && c.valid && (!c.tdep || c.T == T)) return;
    c.valid = false;
    if (!sameParams) {
        // Every entry NrtlParams does not write stays as a new matrix has it.
        if (c.n != n) c.Tau = c.G = c.Alpha = PairMatrix(n);
        c.params = &par;
        c.version = par.version();
        c.n = n;
        c.unit = unit;
        c.tdep = NrtlDependsOnT(par, n, unit);
    }
    NrtlParams(st, T, c.Tau, c.G, c.Alpha, Status);
    if (Status != 0) return;
    c.T = T;
    c.valid = true;
}

}  // namespace

void CalcGamma(ThermoState& st, double T, std::vector<double>& X, std::vector<double>& Gamma,
               short& Status) {
    Status = 0;
    const int n = st.mix.NumComponents;
    // A liquid without any amount has no activity coefficients.
    const int model = st.models.GEModel;
    if (common::RealLiquidModel(model) && n >= 1 && static_cast<int>(X.size()) > n) {
        double sum = 0;
        for (int i = 1; i <= n; ++i) sum += X[i];
        if (!(sum > 0)) {
            Status = -1;
            return;
        }
    }
    switch (st.models.GEModel) {
        case common::kIdealLiquid:
            if (n < 1) return;
            EnsureSize(Gamma, n);
            for (int i = 1; i <= n; ++i) Gamma[i] = 1.0;
            return;

        case common::kWilson: {
            if (!AnalyticInputsOk(n, T, X)) break;
            PairMatrix lambda(n);
            WilsonParams(st, T, lambda, Status);
            if (Status != 0) return;
            EnsureSize(Gamma, n);
            WilsonGamma(st, T, X, lambda, Gamma, Status);
            return;
        }

        case common::kNrtl: {
            if (!AnalyticInputsOk(n, T, X)) break;
            NrtlParamsCached(st, T, Status);
            if (Status != 0) return;
            EnsureSize(Gamma, n);
            NrtlGamma(st, T, X, Gamma, st.work.Nrtl.Tau, st.work.Nrtl.G, Status);
            return;
        }

        case common::kRedlichKister: {
            if (!AnalyticInputsOk(n, T, X)) break;
            PairMatrix m1(n), m2(n), m3(n);
            RedlichKisterParams(st, T, m1, m2, m3, Status);
            if (Status != 0) return;
            EnsureSize(Gamma, n);
            RedlichKisterGamma(st, T, X, m1, m2, m3, Gamma, Status);
            return;
        }

        case common::kUniquac: {
            if (!AnalyticInputsOk(n, T, X)) break;
            PairMatrix tau(n), work(n);
            UniquacParams(st, T, tau, work, Status);
            if (Status != 0) return;
            EnsureSize(Gamma, n);
            UniquacGamma(st, T, X, tau, work, Gamma, Status);
            return;
        }

        case common::kModUnifac:
            // Modified UNIFAC (Dortmund). The flag is lowered only once the
            // mixture tables were rebuilt, so a failed read is retried.
            ModUnifacGamma(st, 0, 0, T, X, Gamma, Status);
            if (st.models.UnifacReinit != 0 && st.unifac.ModUnifacTablesOK)
                st.models.UnifacReinit = kFalse;
            return;

        case common::kUnifac: {
            std::vector<std::string> groups(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i) groups[i] = st.mix.ComponentInfo[i].UnifacGroups.str();
            EnsureSize(Gamma, n);
            UnifacGamma(st, groups, static_cast<float>(T), X, Gamma, Status);
            if (st.models.UnifacReinit != 0 && st.unifac.UnifacTablesOK)
                st.models.UnifacReinit = kFalse;
            return;
        }

        default:
            return;  // no model chosen: Gamma untouched, success
    }
    Status = -1;  // unusable input for an analytic model: Gamma untouched
}

}  // namespace thermo
