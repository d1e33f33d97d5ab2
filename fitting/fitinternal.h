#pragma once
// Helpers shared between the routines of GRADUX; not part of its interface.
#include "fitting/fitcore.h"

namespace fitting::internal {

using TermFn = void (*)(FitContext&, short, short, short, TermVector&, short&);

// One entry of the objective: data set, its point count, weight and term.
struct ObjectiveEntry {
    short setId = 0;
    short points = 0;
    double weight = 0.0;
    TermFn term = nullptr;
};

// Position (1..DataSetCount) of the data set with this id, 0 when unknown.
int DataSetIndex(const FitDataCommon& dat, short setId);

// Resolves objective entry e; false, with status -1, after reporting why it
// cannot be evaluated.
bool ResolveEntry(FitContext& ctx, int e, ObjectiveEntry& entry, short& status);

// Records the first point of the entry's terms z[1..np] that carries the
// penalty, unless an earlier one of this evaluation was recorded.
void NotePenalties(FitContext& ctx, short setId, short np, const TermVector& z);

// Free slots from x, unscale, project onto the bounds, set ModelParams,
// rescale and write the projected point back. Returns 0, or the status of the
// failed FITFAC call with its mode in failedMode.
short TransferParameters(FitContext& ctx, Vec12& x, int& failedMode);

// Trial points 2..m around x with step widths w; the random numbers are seeded
// from the coordinates, so the same x gives the same batch. Returns false when
// an evaluation failed (f and status of that evaluation in fFail, st).
bool RandomBatch(const Objective& funk, short n, const Vec12& x, const Vec12& w, short m,
                 std::array<Vec12, 51>& t, std::array<double, 51>& F, short& counter, short& st,
                 double& lastSign, double& fFail);

// Best point l of the batch values F[1..m]: its value goes to fbest and F[1],
// its gain over the old F[1] to delta.
int BestOfBatch(std::array<double, 51>& F, short m, double& fbest, double& delta);

// A pair matrix of the binary, m(i, j) with i, j = 1, 2.
struct BinaryMatrix {
    double a[3][3];
    double& operator()(int i, int j) { return a[i][j]; }
    double operator()(int i, int j) const { return a[i][j]; }
};

// Activity models at one temperature: NRTL's tau and G, UNIQUAC's tau (in
// its exponential form) with r and q, the Redlich-Kister coefficients. Their
// preparation writes every element it reads.
struct NrtlAtT {
    BinaryMatrix tau, G;
};
struct UniquacAtT {
    BinaryMatrix tau;
    std::array<double, 3> r, q;
};
struct RedlichKisterAtT {
    double A = 0.0, B = 0.0, C = 0.0, D = 0.0;
};

// The activity model being fitted with its parameters taken at one
// temperature: ln gamma of many liquids at that temperature for the cost of
// the model's algebra, by the operations of XACTL. Wilson's liquid never
// splits; it is not prepared.
class ModelAtT {
public:
    // False where the parameters have no value at T (reported as XACTL
    // reports it), and for Wilson.
    bool Prepare(FitContext& ctx, double T);
    // ln gamma of the liquid x2; false without a finite value.
    bool LnGamma(double x2, Vec2& lngamma) const;

private:
    short model_ = 0;
    NrtlAtT nrtl_;
    UniquacAtT uniquac_;
    RedlichKisterAtT rk_;
};

// Liquid density (kg/m3) of component i from its correlation; false where the
// fractional powers have no value (above the correlation's Tc, Tc <= 0).
bool LiquidDensity(const FitContext& ctx, int i, double T, double& rho);

}  // namespace fitting::internal
