// Saturation temperature of a pure component at a given pressure, the
// inverse of its vapour-pressure equation.
#include <cmath>

#include "common/units.h"
#include "common/vapourpressure.h"
#include "fitting/fitcore.h"

namespace fitting {

// Saturation temperature (K) of component k at the vapour pressure P (Pa), the
// inverse of PPLV. Status 2, 3: Frost-Kalkwarf failed; 4, 5: Wagner failed.
// A pressure without a defined inverse (p <= 0, a pole of the closed forms)
// also gives status 3 with T = 0.
void PTLV(FitContext& ctx, short k, double P, double& T, short& status) {
    T = 0.0;
    status = 0;
    const auto& cf = ctx.dat.VapPressureCoeff[k];
    double c[11];
    for (int j = 1; j <= 10; ++j) c[j] = static_cast<double>(cf[j]);
    const double ln10 = std::log(10.0);
    const double p = P / 1000.0;
    const int code = ctx.dat.VapPressureCode[k];
    if (code != common::kNoVapourPressure && p <= 0.0) {
        status = 3;
        return;
    }
    double result = 0.0;
    switch (code) {
        case common::kAugust: {
            const double den = std::log(p) - c[1];
            if (den == 0.0) {
                status = 3;
                return;
            }
            result = c[2] / den;
            break;
        }
        case common::kAntoineLow:
        case common::kAntoineHigh: {
            const double den = c[1] - std::log10(p);
            if (den == 0.0) {
                status = 3;
                return;
            }
            result = c[2] / den - c[3] + common::kT0;
            break;
        }
        case common::kFrostKalkwarf: {
            const double L = std::log(p) - ln10 * c[1];
            const double E = ln10 * c[5] * p;
            if (L == 0.0) {
                status = 3;
                return;
            }
            double Tk = ln10 * c[2] / L - c[3] + common::kT0;
            // c4 ln T as the pressure form takes it.
            const double c4 = common::FrostKalkwarfHasLogTerm(c[4]) ? c[4] : 0.0;
            bool converged = false;
            for (int step = 1; step < 100; ++step) {
                const double t = Tk - common::kT0;
                if (Tk <= 0.0 || c[3] + t == 0.0) break;  // left the domain: no convergence
                const double fT =
                    ln10 * (c[2] / (c[3] + t) + c[7] * Tk + c[8] * std::pow(Tk, c[9])) +
                    c4 * std::log(Tk) + E / std::pow(Tk, c[6] + 2.0) - L;
                const double dfT = -ln10 * c[2] / ((c[3] + t) * (c[3] + t)) + ln10 * c[7] +
                                   ln10 * c[8] * c[9] * std::pow(Tk, c[9] - 1.0) + c4 / Tk -
                                   (c[6] + 2.0) * E / std::pow(Tk, c[6] + 3.0);
                if (std::fabs(dfT) <= 1e-10) {
                    ctx.console.Report("singulärer Punkt bei Frost/Kalkwarf");
                    status = 2;
                    return;
                }
                const double delta = -fT / dfT;
                Tk += delta;
                if (std::fabs(delta / Tk) <= 1e-5) {
                    converged = true;
                    break;
                }
            }
            if (!converged || !std::isfinite(Tk)) {
                ctx.console.Report("keine Konvergenz bei Frost/Kalkwarf");
                status = 3;
                return;
            }
            result = Tk;
            break;
        }
        case common::kWagner: {
            const common::WagnerCoeffs w{c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]};
            if (c[9] <= 0.0 || c[10] <= 0.0) {
                status = 3;
                return;
            }
            const double target = std::log(p / c[10]);
            double Tk = 0.8 * c[9];
            bool converged = false;
            for (int pass = 1; pass <= 100; ++pass) {
                const double tau = 1.0 - Tk / c[9];
                if (tau <= 0.0 || Tk <= 0.0) {
                    ctx.console.Report("Wagner versagt bei pplv");
                    status = 5;
                    return;
                }
                double dS = 0.0;
                const double S = common::WagnerSum(w, tau, &dS).value_or(0.0);  // tau > 0 here
                dS *= -1.0 / c[9];
                const double f = S * c[9] / Tk - target;
                const double df = c[9] / Tk * dS - S * c[9] / (Tk * Tk);
                if (df == 0.0 || !std::isfinite(df)) break;
                const double delta = -f / df;
                Tk += delta;
                if (std::fabs(delta / Tk) <= 1e-5) {
                    converged = true;
                    break;
                }
            }
            if (!converged || !std::isfinite(Tk)) {
                ctx.console.Report("keine Konvergenz bei Wagner");
                status = 4;
                return;
            }
            result = Tk;
            break;
        }
        default:
            return;
    }
    if (!std::isfinite(result)) {
        status = 3;
        return;
    }
    T = result;
}

}  // namespace fitting
