#pragma once
// ln phi of the generic cubic P = RT/(V - b) - a/((V + c)(V + d)) from the
// mixture parameters of a phase and the composition derivatives n dQ/dn_k,
// for plain numbers and for numbers that carry a first derivative along
// (the phi-phi solvers' Newton steps).
#include <cmath>

namespace thermo::eosdetail {

inline double Value(double v) { return v; }
// log(a) where its value is known already.
inline double LogOfKnown(double, double logValue) { return logValue; }

// Guards where EosFugacityCoefficient fails: a volume at or below b, a zero
// pressure, T = 0 and non-positive arguments of the logarithms. logsOut
// receives the values of the two logarithms (ln(V/((V - b) Z)), then
// ln((V + c)/(V + d))); logsIn hands them to a later call on numbers of the
// same values (the derivatives of the same phase).
template <class S>
bool LnPhiTerms(const S& RT, const S& P, const S& V, bool vdw, const S& A, const S& B, const S& C,
                const S& D, const S* dA, const S* dB, const S* dC, const S* dD, int N, S* lnPhi,
                double* logsOut = nullptr, const double* logsIn = nullptr) {
    using std::log;
    if (Value(RT) == 0 || Value(P) == 0 || Value(V) == 0 || !(Value(V) - Value(B) != 0))
        return false;
    const S Z = P * V / RT;
    const S vr = V / (V - B);
    if (!(Value(vr) > 0)) return false;
    const S ivb = 1.0 / (V - B);
    if (vdw) {
        if (Value(V) + Value(C) == 0 || !(Value(Z) > 0)) return false;
        // Terms common to every component; ln(V/(V - b)) - ln Z in one logarithm.
        const S base = logsIn ? LogOfKnown(vr / Z, logsIn[0]) : log(vr / Z);
        if (logsOut) logsOut[0] = Value(base);
        const S kc = A / (RT * (V + C) * (V + C));
        const S ka = 1.0 / (RT * (V + C));
        for (int k = 1; k <= N; ++k) {
            const S v = kc * (C + dC[k]) + base + (B + dB[k]) * ivb - (2.0 * A + dA[k]) * ka;
            if (!std::isfinite(Value(v))) return false;
            lnPhi[k] = v;
        }
        return true;
    }
    const S cd = C - D;
    if (Value(cd) == 0 || Value(V) + Value(C) == 0 || Value(V) + Value(D) == 0) return false;
    const S ratio = (V + C) / (V + D);
    if (!(Value(ratio) > 0)) return false;
    const S L = logsIn ? LogOfKnown(ratio, logsIn[1]) : log(ratio);
    // ln phi_k = ln(V/(V - b)) - ln Z + b_k/(V - b) - a_k L/(RT (c - d))
    //          + a/(RT (c - d)^2) [c_k (L - (c - d)/(V + c)) + d_k ((c - d)/(V + d) - L)]
    // with the partial quantities a_k = 2a + A_k, b_k = b + B_k, ...
    const S base = logsIn ? LogOfKnown(vr / Z, logsIn[0]) : log(vr / Z);
    if (logsOut) {
        logsOut[0] = Value(base);
        logsOut[1] = Value(L);
    }
    const S ka = L / (RT * cd);
    const S kq = A / (RT * cd * cd);
    const S tc = L - cd / (V + C);
    const S td = cd / (V + D) - L;
    for (int k = 1; k <= N; ++k) {
        const S v = base + (B + dB[k]) * ivb - (2.0 * A + dA[k]) * ka +
                    kq * ((C + dC[k]) * tc + (D + dD[k]) * td);
        if (!std::isfinite(Value(v))) return false;
        lnPhi[k] = v;
    }
    return true;
}

// The fugacity coefficient exp(ln phi) of one component, with the terms
// that every component of a phase shares (the logarithms, the quotients of
// V, b, c, d) taken once per phase.
struct PhiTerms {
    bool vdw = false;
    double A = 0, B = 0, C = 0, D = 0, Z = 0, vmb = 0, lvr = 0;
    double L = 0, rtcd = 0, kq = 0, tc = 0, td = 0;  // c != d
    double lz = 0, rtvc = 0, rtvc2 = 0;              // van der Waals

    // false where EosFugacityCoefficient fails for every component.
    bool Init(double RT, double P, double V, bool isVdw, double a, double b, double c, double d) {
        vdw = isVdw;
        A = a, B = b, C = c, D = d;
        if (RT == 0 || P == 0 || V == 0 || !(V - B != 0)) return false;
        Z = P * V / RT;
        vmb = V - B;
        const double vr = V / vmb;
        if (!(vr > 0)) return false;
        if (vdw) {
            if (V + C == 0 || !(Z > 0)) return false;
            rtvc = RT * (V + C);
            rtvc2 = rtvc * (V + C);
            lvr = std::log(vr);
            lz = std::log(Z);
            return true;
        }
        const double cd = C - D;
        if (cd == 0 || V + C == 0 || V + D == 0) return false;
        const double ratio = (V + C) / (V + D);
        if (!(ratio > 0)) return false;
        L = std::log(ratio);
        lvr = std::log(vr);
        rtcd = RT * cd;
        kq = A / (rtcd * cd);
        tc = L - cd / (V + C);
        td = cd / (V + D) - L;
        return true;
    }

    // phi of the component with the composition derivatives Ai..Di; not
    // checked for being finite.
    double Phi(double Ai, double Bi, double Ci, double Di) const {
        const double ab = 2.0 * A + Ai;  // partial molar forms
        const double bb = B + Bi;
        const double cb = C + Ci;
        if (vdw) return std::exp(A * cb / rtvc2 + lvr + bb / vmb - lz - ab / rtvc);
        const double db = D + Di;
        const double S = lvr + bb / vmb - ab * L / rtcd + kq * (cb * tc + db * td);
        return std::exp(S) / Z;
    }
};

}  // namespace thermo::eosdetail
