// Levenberg-Marquardt least squares (MINPACK lmdif) over the residuals of
// the measured points.
#include <cminpack.h>

#include <cmath>
#include <vector>

#include "fitting/fitcore.h"

namespace fitting {

double DPMPAR(short /*i*/) { return 1e-15; }

namespace {

struct LmqData {
    FitContext* ctx;
    short m;
    const std::function<void(const Vec12&, double, short)>* observe;
};

// lmdif's residual function over FCN. lmdif keeps its own (unprojected)
// point; the projected point goes to the observer.
int LmqResiduals(void* p, int m, int n, const double* x, double* fvec, int /*iflag*/) {
    auto* data = static_cast<LmqData*>(p);
    Vec12 v{};
    for (int k = 0; k < n && k < 12; ++k) v[k + 1] = x[k];
    double f = 0.0;
    short status = 0;
    FCN(*data->ctx, static_cast<short>(m), v, fvec, f, status);
    if (status == 0)
        for (int i = 0; i < m; ++i)
            if (!std::isfinite(fvec[i])) fvec[i] = kPenalty;
    if (*data->observe) (*data->observe)(v, f, status);
    return status < 0 ? -1 : 0;
}

}  // namespace

int OPTLMQ(FitContext& ctx, short m, short n, Vec12& x, short maxEvaluations, int& nfev,
           const std::function<void(const Vec12& x, double f, short status)>& observe) {
    nfev = 0;
    if (n < 1 || m < n) return 0;  // lmdif needs at least as many residuals as unknowns
    std::vector<double> fvec(static_cast<std::size_t>(m)), fjac(static_cast<std::size_t>(m) * n),
        wa4(static_cast<std::size_t>(m));
    double diag[12] = {}, qtf[12] = {}, wa1[12] = {}, wa2[12] = {}, wa3[12] = {};
    int ipvt[12] = {};
    double xv[12] = {};
    for (int k = 0; k < n; ++k) xv[k] = x[k + 1];
    LmqData data{&ctx, m, &observe};
    const double tol = std::sqrt(DPMPAR(1));
    const int info =
        lmdif(LmqResiduals, &data, m, n, xv, fvec.data(), tol, tol, 0.0, maxEvaluations, 1e-6, diag,
              1, 10.0, 0, &nfev, fjac.data(), m, ipvt, qtf, wa1, wa2, wa3, wa4.data());
    for (int k = 0; k < n; ++k) x[k + 1] = xv[k];
    return info;
}

}  // namespace fitting
