// Binary azeotrope search and three-phase temperature of components 1 and 2.
// Azeotrope: L = ln(K1/K2) of the bubble point (T or p after the diagram
// mode) scanned from x2 0.001 in steps of 0.01; at a change of sign the scan
// turns back with a tenth of the step, down to 1e-6. A scan point without a
// bubble point ends the search with a message; a scan that leaves (0, 1)
// finds none, one not closed in within 200 steps fails (Status -1). The
// kind from the bubble pressure 0.02 beside it.
// Three-phase temperature: the interval scanned in eighths for a gap of two
// liquids, then the secant on ln sum K x of the gap's liquid at P, from its
// bubble temperature (steps of at most 5 K); the answer holds only where
// both liquids of the gap boil at P (else message E3; E4 where the gap is
// lost on the way).
#include <algorithm>
#include <cmath>

#include "diagramkinds.h"
#include "solvers.h"
#include "thermo/properties/lle.h"
#include "thermo/properties/pureprops.h"
#include "thermo/arrays.h"

namespace thermo {

namespace {

constexpr std::string_view kAzeotropTitle = "Message from Function IsBinaerAzeotrop";

// One scan point of the azeotrope search at the composition in BinaryX:
// the bubble point and L = ln(K1/K2). False with a message text on a fault.
struct AzeotropPoint {
    ThermoState& st;
    int mode;
    double T, P;
    std::vector<double> y;
    double Tw = 0;

    bool Eval(double& L, std::string_view& err) {
        WorkArrays& w = st.work;
        double start = 0, VL = 0, VV = 0;
        double res;
        if (mode == kIsotherm) {
            Tw = T;
            res =
                BubblePointP(st, Tw, w.BinaryX, start, y, w.Gamma, w.VapourCorr, w.KValues, VL, VV);
        } else {
            short warn = 0;
            res = Tw = BubblePointT(st, P, w.BinaryX, start, y, warn, w.KValues, VL, VV);
        }
        // Without a bubble point the K-values would belong to another liquid.
        if (!(res > 0)) {
            err = "Siedepunktberechnung fehlgeschlagen";
            return false;
        }
        const double k1 = w.KValues[1], k2 = w.KValues[2];
        if (!(k1 > 0) || !(k2 > 0) || !std::isfinite(k1 / k2)) {
            err = "Ungültiger Prozeduraufruf oder ungültiges Argument";
            return false;
        }
        L = std::log(k1 / k2);
        return std::isfinite(L);
    }

    double PressureAt() {
        WorkArrays& w = st.work;
        double start = 0, VL = 0, VV = 0;
        return BubblePointP(st, Tw, w.BinaryX, start, y, w.Gamma, w.VapourCorr, w.KValues, VL, VV);
    }
};

}  // namespace

bool IsBinaerAzeotrop(ThermoState& st, int DiagramMode, const MessageSink& Message, double T,
                      double P, double& XAz, short& Kind, short& Status) {
    const int n = st.mix.NumComponents;
    if (n < 2) return false;
    auto report = [&](std::string_view text) {
        if (Message) Message(kAzeotropTitle, text);
    };
    WorkArrays& w = st.work;
    w.BinaryX.assign(static_cast<std::size_t>(n) + 1, 0.0);
    AzeotropPoint pt{st, DiagramMode, T, P,
                     std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0)};
    pt.y[2] = 1;
    w.BinaryX[2] = 0.001;
    w.BinaryX[1] = 1 - 0.001;
    std::string_view err;
    double L = 0;
    if (!pt.Eval(L, err)) {
        report(err);
        return false;
    }
    double LPrev = L;
    double s = 0.01;
    XAz = 0;
    int i = 0;
    bool found = false;
    while (!found) {
        ++i;
        XAz += s;
        if (!(XAz > 0 && XAz < 1)) return false;
        w.BinaryX[2] = XAz;
        w.BinaryX[1] = 1 - XAz;
        if (!pt.Eval(L, err)) {
            report(err);
            return false;
        }
        if (L == 0) {
            found = true;  // exactly on the root
            break;
        }
        const double ratio = LPrev / L;
        LPrev = L;
        if (ratio > 0) continue;
        s = -0.1 * s;  // turn back with a tenth of the step
        if (std::fabs(s) > 1e-6 && i <= 200) continue;
        if (i > 200) {
            Status = -1;
            return false;
        }
        found = true;
    }
    // Classification: the bubble pressure at the azeotrope against one 0.02
    // towards component 1 (towards component 2 near the pure component 1);
    // at an extremum both neighbours lie on the same side.
    const float Pw = static_cast<float>(pt.PressureAt());
    if (w.BinaryX[1] + 0.02 <= 1) {
        w.BinaryX[1] += 0.02;
        w.BinaryX[2] = 1 - w.BinaryX[1];
    } else {
        w.BinaryX[2] += 0.02;
        w.BinaryX[1] = 1 - w.BinaryX[2];
    }
    const float P2 = static_cast<float>(pt.PressureAt());
    Kind = P2 < Pw ? -1 : 0;
    return true;
}

bool FindThreePhaseT(ThermoState& st, double P, double T1, double T2, double& T3, double& XA,
                     double& XB, std::vector<double>& K, std::string& Msg) {
    Msg.clear();
    const int n = st.mix.NumComponents;
    const std::string kNoGap = "im betrachteten T-Intervall keine Mischungslücke";
    // An empty or reversed interval has no scan (a zero step would not end).
    if (n < 2 || !(T1 < T2) || !std::isfinite(T1) || !std::isfinite(T2)) {
        Msg = kNoGap;
        return false;
    }
    WorkArrays& w = st.work;
    EnsureSize(w.BinaryX, n);
    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
    const double h = (T2 - T1) / 8;
    bool split = false;
    for (T3 = T1; T3 <= T2; T3 += h) {
        if (CalcBinaryLLE(st, T3, XA, XB, Msg) != 0) {
            split = true;
            break;
        }
    }
    if (!split) {
        Msg = kNoGap;
        return false;
    }
    // The three-phase temperature is where the liquids of the gap boil at
    // P: g(T) = ln sum K_i x_i of the liquid XA(T) at T and P vanishes (the
    // other liquid has the same activities and the same sum). g rises with
    // T like the vapour pressures, so a secant on it converges to the
    // resolution of the 32-bit vapour pressures (about 2e-6 K); the
    // difference of the two bubble temperatures, which is flat where the
    // gap edges move with T, bounds T3 no better than to 1e-3 K.
    const std::string kFailedLle = "Berechnung fehlgeschlagen (E4)";
    auto boil = [&](double T, double& g) {
        if (CalcBinaryLLE(st, T, XA, XB, Msg) == 0) {
            Msg = kFailedLle;
            return false;
        }
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        if (status != 0) return false;
        w.BinaryX.assign(static_cast<std::size_t>(n) + 1, 0.0);
        w.BinaryX[1] = 1 - XA;
        w.BinaryX[2] = XA;
        CalcKValues(st, T, P, w.VirialB, w.BinaryX, w.Gamma, w.PhiV, w.VapourCorr, K, y, status);
        if (status != 0) return false;
        const double s = K[1] * w.BinaryX[1] + K[2] * w.BinaryX[2];
        g = std::log(s);
        return std::isfinite(g);
    };
    // Start: the bubble temperature of the gap's liquid at the scan's T.
    w.BinaryX[1] = 1 - XA;
    w.BinaryX[2] = XA;
    double Ts = T3, VL = 0, VV = 0;
    short warn = 0;
    const double start = BubblePointT(st, P, w.BinaryX, Ts, y, warn, K, VL, VV);
    if (start > 0) T3 = start;
    // The second point 0.1 K below, or above where the gap ends there.
    double g = 0, TPrev = T3 - 0.1, gPrev = 0;
    if (!boil(T3, g) || (!boil(TPrev, gPrev) && !boil(TPrev = T3 + 0.1, gPrev)) || !boil(T3, g)) {
        if (Msg != kFailedLle) Msg = "Berechnung fehlgeschlagen (E3)";
        return false;
    }
    // The 32-bit vapour pressures leave g in steps of about 6e-8 (2e-6 K).
    constexpr double kNoise = 2e-7;
    bool converged = std::fabs(g) < 1e-12;
    for (int it = 0; it < 50 && !converged; ++it) {
        if (g == gPrev) {
            converged = std::fabs(g) < kNoise;
            break;
        }
        double step = -g * (T3 - TPrev) / (g - gPrev);
        // No step beyond 5 K at once.
        step = std::clamp(step, -5.0, 5.0);
        TPrev = T3;
        gPrev = g;
        T3 += step;
        if (!(T3 > 0) || !boil(T3, g)) {
            if (Msg != kFailedLle) Msg = "Berechnung fehlgeschlagen (E3)";
            return false;
        }
        converged = std::fabs(step) < 1e-6 || std::fabs(g) < 1e-12;
    }
    if (!converged) {
        Msg = "Berechnung fehlgeschlagen (E3)";
        return false;
    }
    // The answer: two distinct liquids of the stable gap at T3 (CalcBinaryLLE
    // tests both) that boil at P alike.
    std::vector<double> xB(static_cast<std::size_t>(n) + 1, 0.0), KB;
    xB[1] = 1 - XB;
    xB[2] = XB;
    short status = 0;
    CalcKValues(st, T3, P, w.VirialB, xB, w.Gamma, w.PhiV, w.VapourCorr, KB, y, status);
    const double gB = status == 0 ? std::log(KB[1] * xB[1] + KB[2] * xB[2]) : NAN;
    if (!(std::fabs(g) < 1e-6) || !(std::fabs(gB) < 1e-6)) {
        Msg = "Berechnung fehlgeschlagen (E3)";
        return false;
    }
    Msg.clear();
    return true;
}

}  // namespace thermo
