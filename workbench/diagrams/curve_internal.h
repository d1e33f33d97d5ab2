#pragma once
// Working context of one CalcCurve call, shared by the branch files.
#include <cmath>
#include <string>
#include <vector>

#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "workbench/diagrams/diagrams.h"

namespace wbdiag::detail {

// A point series rewritten from element 0; every stored value is finite.
class Series {
public:
    explicit Series(std::vector<CurvePointRec>& c) : c_(c) { c_.assign(2, CurvePointRec{}); }
    // Stores (y, x, z) as 32-bit values; false (nothing stored) when one of
    // them is not finite as a float.
    bool Add(double y, double x, double z) {
        const float fy = static_cast<float>(y), fx = static_cast<float>(x),
                    fz = static_cast<float>(z);
        if (!std::isfinite(fy) || !std::isfinite(fx) || !std::isfinite(fz)) return false;
        ++count_;
        if (c_.size() < static_cast<std::size_t>(count_) + 1) c_.resize(count_ + 1);
        c_[count_] = CurvePointRec{fy, fx, fz};
        return true;
    }
    void Header(float kind) {
        c_[0].X = static_cast<float>(count_);
        c_[0].Z = kind;
    }
    void HeaderCount() { c_[0].X = static_cast<float>(count_); }
    void Sort() { SortCurveByAbscissa(count_, c_); }
    int Count() const { return count_; }
    std::vector<CurvePointRec>& Points() { return c_; }

private:
    std::vector<CurvePointRec>& c_;
    int count_ = 0;
};

// Sweep values start + i*step by an integer counter, never beyond end; the
// step is widened when it would give more than kMaxSweepPoints values.
class Sweep {
public:
    Sweep(double start, double end, double step) : start_(start), end_(end), step_(step) {
        if (!(step != 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end))
            return;
        const double span = (end - start) / step;
        if (span < -1e-9) return;
        double cnt = std::floor(span * (1 + 1e-9) + 1e-9) + 1;
        if (cnt > kMaxSweepPoints) {
            step_ = (end - start) / (kMaxSweepPoints - 1);
            cnt = kMaxSweepPoints;
            if (!(step_ != 0)) cnt = 1;
        }
        n_ = static_cast<long>(cnt);
    }
    long Size() const { return n_; }
    double At(long i) const {
        const double v = start_ + static_cast<double>(i) * step_;
        return step_ > 0 ? std::min(v, end_) : std::max(v, end_);
    }

private:
    double start_, end_, step_;
    long n_ = 0;
};

// Jump over the interior of a miscibility gap: the first value inside
// [lo, hi] becomes the far end in the sweep direction, later ones are skipped.
struct GapJump {
    bool on = false;
    float lo = 0, hi = 0;
    bool toHigh = true;
    bool done = false;
    // False when the value is to be skipped.
    bool Apply(float& x) {
        if (!on || !(x >= lo && x <= hi)) return true;
        if (done) return false;
        done = true;
        x = toHigh ? hi : lo;
        return true;
    }
};

struct Ctx {
    WorkbenchState& ws;
    thermo::ThermoState& st;
    const CurveSink& sink;
    int type;
    double T, P;
    float X2Fixed;
    std::vector<double>& X;
    int c1, c2;
    int n;
    Flag& outside;
    Flag gapOption;
    float TLimit;
    float &gx1, &gy1, &gx2, &gy2, &gvap;
    std::string& label;
    Flag& abort;
    CoordWindowRec win;
    float stepX = 0, stepY = 0;
    double gapLow = 0, gapHigh = 0;
    double a = 0, b = 0;     // gap compositions in diagram order
    std::vector<double> sv;  // start vector of the three-phase bubble points

    bool PhiPhi() const { return st.models.PhiPhiConcept != 0; }
    bool GapFound() const { return ws.GapFound != 0; }
    // Abscissa of a mole fraction of Comp2 in the diagram's composition basis.
    double Abs(double x) const {
        if (ws.CompositionBasis != wbcore::kMassFractions) return x;
        const double m1 = st.mix.MolarMass[c1], m2 = st.mix.MolarMass[c2];
        if (!(m2 > 0) || !(m1 > 0)) return x;
        const double d = x + (m1 / m2) * (1 - x);
        if (!(d != 0)) return x;
        const double w = x / d;
        return std::isfinite(w) ? w : x;
    }
    bool InY(double v) const {
        const float f = static_cast<float>(v);
        return win.YMin < f && f < win.YMax;
    }
    bool InX(double v) const {
        const float f = static_cast<float>(v);
        return win.XMin < f && f < win.XMax;
    }
    void Hit(bool inside) {
        if (outside == thermo::kTrue && inside) outside = thermo::kFalse;
    }
    void Message(wbcore::MsgIcon icon, std::string_view title, std::string_view text) const {
        if (sink.Messages) sink.Messages->ShowMessage(icon, std::string(title), std::string(text));
    }
    void SetX(double x2) {
        X[c1] = 1 - x2;
        X[c2] = x2;
    }
    std::vector<double> Zeros() const { return std::vector<double>(n + 1, 0.0); }
    // Vapour start vector with y(Comp2) = y2.
    std::vector<double> Start(double y2) const {
        std::vector<double> y = Zeros();
        y[c2] = y2;
        y[c1] = 1 - y2;
        return y;
    }
    double BubbleP(double atT, double pStart, const std::vector<double>& y, double& VL,
                   double& VV) {
        VL = VV = 0;
        const double p = thermo::BubblePointP(st, atT, X, pStart, y, st.work.Gamma,
                                              st.work.VapourCorr, st.work.KValues, VL, VV);
        return std::isfinite(p) ? p : 0;
    }
    double BubbleT(double atP, double tStart, const std::vector<double>& y, short& warn, double& VL,
                   double& VV) {
        VL = VV = 0;
        double t = tStart;
        warn = 0;
        const double r = thermo::BubblePointT(st, atP, X, t, y, warn, st.work.KValues, VL, VV);
        return std::isfinite(r) ? r : 0;
    }
    double K(int i) const {
        const std::vector<double>& k = st.work.KValues;
        return i < static_cast<int>(k.size()) ? k[i] : 0;
    }
};

// Branches (curve_vle.cpp, curve_props.cpp).
void CurvePX(Ctx& c, Series& s1, Series& s2);
void CurveXYIsotherm(Ctx& c, Series& s1);
void CurveTX(Ctx& c, Series& s1, Series& s2);
void CurveXYIsobar(Ctx& c, Series& s1);
void CurveIsoster(Ctx& c, Series& s1);
void CurveBinodal(Ctx& c, Series& s1, Series& s2);
void CurveKAlpha(Ctx& c, Series& s1, Series& s2);
void CurveGamma(Ctx& c, Series& s1, Series& s2);
void CurveGammaRatio(Ctx& c, Series& s1);
void CurveGibbs(Ctx& c, Series& s1);
void CurveHS(Ctx& c, Series& s1);
void CurveCp(Ctx& c, Series& s1);
void CurveDensity(Ctx& c, Series& s1, Series& s2);

}  // namespace wbdiag::detail
