// Binary azeotrope search and three-phase temperature of components 1 and 2.
#include <cmath>

#include "solvers.h"
#include "thermo/properties/lle.h"
#include "work_size.h"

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
        if (mode == 1) {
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
    solverdetail::EnsureSize(w.BinaryX, n);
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
    auto bubble = [&](double x2, double start) {
        w.BinaryX[2] = x2;
        w.BinaryX[1] = 1 - x2;
        double Ts = start, VL = 0, VV = 0;
        short warn = 0;
        return BubblePointT(st, P, w.BinaryX, Ts, y, warn, K, VL, VV);
    };
    const double TScan = T3;
    T3 = bubble(XA, TScan);
    if (T3 == 0) T3 = bubble(XA, 0);
    if (T3 == 0) T3 = bubble(XB, 0);
    if (T3 == 0) {
        Msg = "Rechnung fehlgeschlagen";
        return false;
    }
    constexpr double kBubbleNoise = 1e-4;  // K
    double dT = 0.1, D = 0;
    int c = 0;
    do {
        if (CalcBinaryLLE(st, T3, XA, XB, Msg) == 0) {
            Msg = "Berechnung fehlgeschlagen (E4)";
            return false;
        }
        const double start = static_cast<float>(T3);
        const double ta = bubble(XA, start);
        const double tb = bubble(XB, start);
        const double F1 = tb - ta;
        const double TOld = T3;
        T3 += dT;
        if (CalcBinaryLLE(st, T3, XA, XB, Msg) == 0) {
            Msg = "Berechnung fehlgeschlagen (E4)";
            return false;
        }
        const double ta2 = bubble(XA, 0);
        const double tb2 = bubble(XB, 0);
        // A bubble temperature of 0 is no temperature: no difference to solve on.
        if (ta == 0 || tb == 0 || ta2 == 0 || tb2 == 0) {
            Msg = "Berechnung fehlgeschlagen (E3)";
            return false;
        }
        const double F2 = tb2 - ta2;
        // The bubble temperatures carry the rounding of their own iteration
        // (about 1e-6 K): a difference at that level is zero, and a change
        // at that level is no slope to step on.
        if (std::fabs(F2) <= kBubbleNoise) {
            // The two liquids boil together: that temperature is the
            // three-phase temperature (with a temperature-independent model
            // the difference vanishes at every T, so the iterate says nothing).
            T3 = 0.5 * (ta2 + tb2);
            D = 0;
            break;
        }
        const double slope = (F2 - F1) / dT;
        if (std::fabs(F2 - F1) > 2 * kBubbleNoise && std::fabs(static_cast<float>(slope)) > 0) {
            dT = -F2 / slope;
            T3 += dT;
            D = std::fabs(T3 - TOld);
            if (!std::isfinite(T3)) {
                Msg = "Berechnung fehlgeschlagen (E3)";
                return false;
            }
        } else {
            // A flat difference that is not zero has no root here.
            if (c == 0) D = 1;
            c = 100;
        }
        ++c;
    } while (D >= 0.001 && c <= 100);
    if (D >= 0.001) {
        Msg = "Berechnung fehlgeschlagen (E3)";
        return false;
    }
    CalcBinaryLLE(st, T3, XA, XB, Msg);
    return true;
}

}  // namespace thermo
