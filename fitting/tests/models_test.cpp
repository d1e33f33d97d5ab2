#include <gtest/gtest.h>

#include <cmath>

#include "common/liquidmodels.h"
#include "common/testsupport/nrtl.h"
#include "fitting/fitcore.h"
#include "rk_reference.h"

namespace {

using fitting::FitContext;
using fitting::Vec12;
using fitting::Vec2;

void SetVapourPressure(FitContext& ctx, int k, int code, std::initializer_list<double> c) {
    ctx.dat.VapPressureCode[k] = code;
    int j = 1;
    for (double v : c) ctx.dat.VapPressureCoeff[k][j++] = static_cast<float>(v);
}

TEST(Fitfac, ScalingTable) {
    struct Case {
        short model;
        double factor[13];
    };
    const Case cases[] = {
        {1, {0, 0.001, 0.001, 0.1, 0.1, 10, 10, 1, 1, 10000, 0, 0, 0}},
        {2, {0, 0.001, 0.001, 0.1, 0.1, 1, 100, 1, 1, 10000, 0, 0, 0}},
        {4, {0, 0.1, 0.1, 0.1, 1, 1, 1, 10, 10, 10, 0.1, 1, 10}},
        {9, {0, 0.001, 0.001, 0.1, 0.1, 10, 10, 0, 0, 0, 0, 0, 0}},
        {0, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // no table: unchanged
    };
    for (const auto& c : cases) {
        FitContext ctx;
        ctx.set.GEModelCode = c.model;
        Vec12 p{};
        for (int s = 1; s <= 12; ++s) p[s] = 3.0 * s;
        short status = 9;
        fitting::FITFAC(ctx, 1, p, status);
        EXPECT_EQ(status, 0);
        for (int s = 1; s <= 12; ++s)
            EXPECT_DOUBLE_EQ(p[s], 3.0 * s * c.factor[s]) << "model " << c.model << " slot " << s;
        fitting::FITFAC(ctx, 2, p, status);
        for (int s = 1; s <= 12; ++s)
            EXPECT_NEAR(p[s], c.factor[s] == 0 ? 0.0 : 3.0 * s, 1e-12) << c.model << " " << s;
    }
    // The worked Wilson vector.
    FitContext ctx;
    ctx.set.GEModelCode = common::kWilson;
    Vec12 p{0, 1000, 1000, 10, 10, 0, 0, 0.1, 0.1, 0, 0, 0, 0};
    short status = 0;
    fitting::FITFAC(ctx, 1, p, status);
    EXPECT_EQ(p, (Vec12{0, 1, 1, 1, 1, 0, 0, 0.1, 0.1, 0, 0, 0, 0}));
    fitting::FITFAC(ctx, 3, p, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ctx.console.log.back(), "falscher Identifier");
}

TEST(Tempfu, Forms) {
    FitContext ctx;
    double F = -1, dF = -1;
    short st = 0;
    ctx.set.GEModelCode = common::kNrtl;
    fitting::TEMPFU(ctx, 5.0, 2.0, 0.5, 273.15, F, dF, st);
    EXPECT_DOUBLE_EQ(F, 5.0);
    EXPECT_DOUBLE_EQ(dF, 2.0);
    ctx.set.GEModelCode = common::kRedlichKister;  // a + b/T + c ln T
    fitting::TEMPFU(ctx, 5.0, 2.0, 0.5, 1.0, F, dF, st);
    EXPECT_DOUBLE_EQ(F, 7.0);
    EXPECT_DOUBLE_EQ(dF, 0.5 - 2.0);
    fitting::TEMPFU(ctx, 5.0, 2.0, 0.5, 0.0, F, dF, st);
    EXPECT_EQ(st, 2);
    EXPECT_DOUBLE_EQ(F, 7.0);  // unchanged
    EXPECT_EQ(ctx.console.log.back(), "temperatur  <=  0");
}

// Context for activity models: slot a-coefficients of the pair parameters.
FitContext ModelContext(short model, double p12, double p21, double third) {
    FitContext ctx;
    ctx.set.GEModelCode = model;
    ctx.set.ModelParamCount = model == 4 ? 12 : (model == 2 ? 9 : 6);
    ctx.par.ModelParams[1] = p12;
    ctx.par.ModelParams[2] = p21;
    ctx.par.ModelParams[5] = third;
    return ctx;
}

TEST(Xactl, NrtlAgainstInfiniteDilutionAndMidpoint) {
    FitContext ctx = ModelContext(2, 300.0, 150.0, 0.3);
    const double T = 300.0;
    Vec2 lng{}, x{0, 1.0, 0.0};
    short st = 0;
    fitting::XACTL(ctx, 2, x, T, lng, st);
    ASSERT_EQ(st, 0);
    // ln gamma2(inf) = tau12 + tau21 exp(-alpha tau21) = 1 + 0.5 exp(-0.15).
    EXPECT_NEAR(lng[1], 0.0, 1e-15);
    EXPECT_NEAR(lng[2], 1.0 + 0.5 * std::exp(-0.15), 1e-14);
    // Renon-Prausnitz at x1 = 0.3 (tau12 = 1, tau21 = 0.5).
    const testsupport::BinaryGamma g = testsupport::NrtlBinary(0.3, 1.0, 0.5, 0.3);
    // x(1) is never read: 0.9 in place of 0.3 changes nothing.
    x = {0, 0.9, 0.7};
    fitting::XACTL(ctx, 2, x, T, lng, st);
    EXPECT_NEAR(lng[1], std::log(g.g1), 1e-14);
    EXPECT_NEAR(lng[2], std::log(g.g2), 1e-14);
}

TEST(Xactl, WilsonAndUniquacLimits) {
    FitContext ctx = ModelContext(1, 200.0, 100.0, 0.0);
    ctx.dat.WilsonVolumeMode = {0, 0, 0};  // fixed volumes
    ctx.dat.WilsonVolume = {0, 0.07405, 0.04073};
    ctx.dat.PureConst[1][1] = 58.08f;
    ctx.dat.PureConst[1][23] = 790.0f;
    ctx.dat.PureConst[2][1] = 32.04f;
    ctx.dat.PureConst[2][23] = 791.0f;
    const double T = 320.0;
    Vec2 lng{}, x{0, 1.0, 0.0};
    short st = 0;
    fitting::XACTL(ctx, 2, x, T, lng, st);
    ASSERT_EQ(st, 0);
    // Wilson: ln gamma2(inf) = -ln L21 + 1 - L12, L12 = V2/V1 exp(-A12/T).
    const double L12 = 0.04073 / 0.07405 * std::exp(-200.0 / T);
    const double L21 = 0.07405 / 0.04073 * std::exp(-100.0 / T);
    EXPECT_NEAR(lng[1], 0.0, 1e-15);
    EXPECT_NEAR(lng[2], -std::log(L21) + 1.0 - L12, 1e-13);

    // UNIQUAC (Abrams-Prausnitz) at x1 = 0.4 against the Phi/x, theta/Phi form.
    FitContext u = ModelContext(9, 150.0, -50.0, 0.0);
    const double r1 = 2.5735, q1 = 2.336, r2 = 1.4311, q2 = 1.432;
    u.dat.PureConst[1][11] = static_cast<float>(r1);
    u.dat.PureConst[1][12] = static_cast<float>(q1);
    u.dat.PureConst[2][11] = static_cast<float>(r2);
    u.dat.PureConst[2][12] = static_cast<float>(q2);
    const double R1 = static_cast<float>(r1), Q1 = static_cast<float>(q1);
    const double R2 = static_cast<float>(r2), Q2 = static_cast<float>(q2);
    const double x1 = 0.4, x2 = 0.6;
    const double Phi1 = x1 * R1 / (x1 * R1 + x2 * R2);
    const double th1 = x1 * Q1 / (x1 * Q1 + x2 * Q2), th2 = 1 - th1;
    const double l1 = 5 * (R1 - Q1) - (R1 - 1), l2 = 5 * (R2 - Q2) - (R2 - 1);
    const double t12 = std::exp(-150.0 / T), t21 = std::exp(50.0 / T);
    const double g1 = std::log(Phi1 / x1) + 5 * Q1 * std::log(th1 / Phi1) + l1 -
                      Phi1 / x1 * (x1 * l1 + x2 * l2) - Q1 * std::log(th1 + th2 * t21) + Q1 -
                      Q1 * (th1 / (th1 + th2 * t21) + th2 * t12 / (th2 + th1 * t12));
    x = {0, x1, x2};
    fitting::XACTL(u, 2, x, T, lng, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(lng[1], g1, 1e-12);
    x = {0, 1.0, 0.0};  // pure component 1: finite, no division by x
    fitting::XACTL(u, 2, x, T, lng, st);
    EXPECT_NEAR(lng[1], 0.0, 1e-14);
    EXPECT_TRUE(std::isfinite(lng[2]));
}

TEST(Xactl, RedlichKisterAndFailures) {
    FitContext ctx = ModelContext(4, 0.8, 0.0, 0.0);
    Vec2 lng{}, x{0, 0.0, 0.25};
    short st = 0;
    fitting::XACTL(ctx, 2, x, 330.0, lng, st);
    EXPECT_DOUBLE_EQ(lng[1], 0.8 * 0.25 * 0.25);  // A x2^2
    EXPECT_DOUBLE_EQ(lng[2], 0.8 * 0.75 * 0.75);  // A x1^2

    // Wilson exponent at the limit: -A12/T = 70 passes, above fails.
    FitContext w = ModelContext(1, -70.0 * 300.0, 0.0, 0.0);
    w.dat.WilsonVolume = {0, 0.05, 0.05};
    w.dat.PureConst[1][1] = w.dat.PureConst[2][1] = 50.0f;
    w.dat.PureConst[1][23] = w.dat.PureConst[2][23] = 1000.0f;
    lng = {0, 1.5, 2.5};
    fitting::XACTL(w, 2, x, 300.0, lng, st);
    EXPECT_EQ(st, 0);
    w.par.ModelParams[1] = -70.001 * 300.0;
    lng = {0, 1.5, 2.5};
    fitting::XACTL(w, 2, x, 300.0, lng, st);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(lng, (Vec2{0, 1.5, 2.5}));
    EXPECT_EQ(w.console.log.back(), "Fehler bei Aktkoeff-UP ");
    EXPECT_EQ(w.console.log[w.console.log.size() - 2], "überlauf bei actkoeff-berechnung");
    // T = 0 fails in the temperature function.
    FitContext n = ModelContext(2, 300.0, 150.0, 0.3);
    fitting::XACTL(n, 2, x, 0.0, lng, st);
    EXPECT_EQ(st, 2);
    ASSERT_EQ(n.console.log.size(), 3u);
    EXPECT_EQ(n.console.log[0], "temperatur  <=  0");
    EXPECT_EQ(n.console.log[1], "Fehler bei UP tempfu");
    // Unknown model code: nothing computed, status 0.
    FitContext z = ModelContext(0, 1, 1, 1);
    lng = {0, 4.0, 5.0};
    fitting::XACTL(z, 2, x, 300.0, lng, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(lng, (Vec2{0, 4.0, 5.0}));
}

TEST(Pplv, EquationForms) {
    FitContext ctx;
    double ps = 0;
    short st = 0;
    // Acetone Antoine (kPa, °C): 6.24204 - 1210.595/(229.664 + t); at 56.05 °C
    // the normal boiling point, 101.3 kPa.
    SetVapourPressure(ctx, 1, 2, {6.24204, 1210.595, 229.664});
    SetVapourPressure(ctx, 2, 3, {6.24204, 1210.595, 229.664});
    fitting::PPLV(ctx, 1, 329.2, ps, st);
    EXPECT_NEAR(ps, 101325.0, 400.0);
    double ps2 = 0;
    fitting::PPLV(ctx, 2, 329.2, ps2, st);
    EXPECT_EQ(ps, ps2);  // ALP and AHP are one equation
    // AUG: ln p = c1 + c2/T.
    SetVapourPressure(ctx, 1, 1, {14.0, -3500.0});
    fitting::PPLV(ctx, 1, 350.0, ps, st);
    EXPECT_NEAR(ps, 1000.0 * std::exp(14.0 - 10.0), 1e-9 * ps);
    // Water, Wagner 3-6 form (Reid, Prausnitz, Poling, 4th ed.): 101.38 kPa at 100 °C.
    SetVapourPressure(ctx, 1, 5,
                      {-7.76451, 1.45838, -2.77580, 3.0, -1.23303, 6.0, 0.0, 0.0, 647.3, 22120.0});
    fitting::PPLV(ctx, 1, 373.15, ps, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(ps, 101378.0, 5.0);
    fitting::PPLV(ctx, 1, static_cast<float>(647.3), ps, st);
    EXPECT_NEAR(ps, 1000.0 * 22120.0, 1e-6);  // at Tc: pc
    fitting::PPLV(ctx, 1, 647.4, ps, st);
    EXPECT_EQ(st, 3);  // above Tc a failure, not a zero pressure with success
    EXPECT_EQ(ps, 0.0);
    EXPECT_EQ(ctx.console.log.back(), "Temperatur ist grösser Tc für Wagner !!");
    // Frost-Kalkwarf with c5 = 0 is explicit: p = 10^(c1 + c2/(c3+t) + c4 lg T).
    SetVapourPressure(ctx, 1, 4, {5.0, -1500.0, 230.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0});
    fitting::PPLV(ctx, 1, 340.0, ps, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(ps,
                1000.0 * std::pow(10.0, 5.0 - 1500.0 / (230.0 + 66.85) + 0.5 * std::log10(340.0)),
                1e-6 * ps);
    // A below -10 is solved with A = -10.
    SetVapourPressure(ctx, 1, 4, {-20.0, 0.0, 230.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    fitting::PPLV(ctx, 1, 340.0, ps, st);
    EXPECT_NEAR(ps, 1000.0 * std::exp(-10.0), 1e-12);
    // Poles have no value: a failure status, never a trapped division.
    SetVapourPressure(ctx, 1, 2, {6.0, 1200.0, 0.0});
    fitting::PPLV(ctx, 1, 273.15, ps, st);
    EXPECT_EQ(st, 3);
    SetVapourPressure(ctx, 1, 1, {14.0, -3500.0});
    fitting::PPLV(ctx, 1, 0.0, ps, st);
    EXPECT_EQ(st, 3);
}

TEST(Ptlv, InvertsEveryForm) {
    struct Case {
        int code;
        std::initializer_list<double> c;
        double T;
    };
    const Case cases[] = {
        {1, {14.0, -3500.0}, 350.0},
        {2, {6.24204, 1210.595, 229.664}, 329.2},
        {3, {7.20587, 1582.271, 239.726}, 337.0},
        {4, {5.0, -1500.0, 230.0, 0.5, 1e-4, 0.0, 1e-4, 0.0, 0.0}, 340.0},
        {5, {-7.76451, 1.45838, -2.77580, 3.0, -1.23303, 6.0, 0.0, 0.0, 647.3, 22120.0}, 373.15},
    };
    for (const auto& c : cases) {
        FitContext ctx;
        SetVapourPressure(ctx, 1, c.code, c.c);
        double ps = 0, T = 0;
        short st = 0;
        fitting::PPLV(ctx, 1, c.T, ps, st);
        ASSERT_EQ(st, 0) << c.code;
        fitting::PTLV(ctx, 1, ps, T, st);
        EXPECT_EQ(st, 0) << c.code;
        EXPECT_NEAR(T, c.T, c.code <= 3 ? 1e-9 : 1e-3) << c.code;
    }
    // A c4 below 1e-10 is left out of the inverse as of the pressure form:
    // c4 ln T here would move T by 7e-9 K.
    {
        FitContext ctx;
        SetVapourPressure(ctx, 1, 4, {5.0, -1500.0, 230.0, 5e-11, 0.0, 0.0, 1e-4, 0.0, 0.0});
        double ps = 0, T = 0;
        short st = 0;
        fitting::PPLV(ctx, 1, 340.0, ps, st);
        fitting::PTLV(ctx, 1, ps, T, st);
        EXPECT_EQ(st, 0);
        EXPECT_NEAR(T, 340.0, 1e-9);
    }
    // Wagner above pc has no solution below Tc.
    FitContext ctx;
    SetVapourPressure(ctx, 1, 5,
                      {-7.76451, 1.45838, -2.77580, 3.0, -1.23303, 6.0, 0.0, 0.0, 647.3, 22120.0});
    double T = 1;
    short st = 0;
    fitting::PTLV(ctx, 1, 1000.0 * 30000.0, T, st);
    EXPECT_TRUE(st == 4 || st == 5);
    EXPECT_EQ(T, 0.0);
    // No defined inverse: status 3, T = 0.
    SetVapourPressure(ctx, 1, 1, {0.0, -3500.0});
    fitting::PTLV(ctx, 1, 1000.0, T, st);  // ln p = c1
    EXPECT_EQ(st, 3);
    fitting::PTLV(ctx, 1, 0.0, T, st);
    EXPECT_EQ(st, 3);
}

TEST(Molvol, FormsAndFailures) {
    FitContext ctx;
    auto& pc = ctx.dat.PureConst;
    pc[1][1] = 58.08f;
    pc[1][23] = 790.0f;
    pc[1][30] = 508.1f;
    pc[2][1] = 32.04f;
    pc[2][23] = 0.0f;  // Rackett form rho = d2 / d3^(1 + (1 - T/d8)^d4)
    pc[2][24] = 80.0f;
    pc[2][25] = 0.27f;
    pc[2][26] = 0.2857f;
    pc[2][30] = 512.6f;
    Vec2 V{};
    short st = 9;
    fitting::MOLVOL(ctx, 300.0, V, st);
    EXPECT_EQ(st, 0);
    EXPECT_DOUBLE_EQ(V[1], 58.08f / 790.0);
    const double rho2 = 80.0f / std::pow(0.27f, 1.0 + std::pow(1.0 - 300.0 / 512.6f, 0.2857f));
    EXPECT_NEAR(V[2], 32.04f / rho2, 1e-12);
    fitting::MOLVOL(ctx, static_cast<float>(512.6), V, st);  // at d8: rho = d2/d3
    EXPECT_NEAR(V[2], 32.04f / (80.0 / static_cast<double>(0.27f)), 1e-15);
    pc[2][24] = 0.0f;  // zero density
    V = {0, 7.0, 7.0};
    fitting::MOLVOL(ctx, 300.0, V, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(V[2], 7.0);
    pc[2][24] = 80.0f;
    fitting::MOLVOL(ctx, 600.0, V, st);  // above the correlation's Tc
    EXPECT_EQ(st, 1);

    double rho = 0;
    fitting::XRHOL(ctx, 1, 300.0, rho, st);
    EXPECT_EQ(st, 8);  // limits 0 and 0 as read: every T is outside
    EXPECT_DOUBLE_EQ(rho, 790.0);
    fitting::XRHOL(ctx, 2, 300.0, rho, st);
    EXPECT_EQ(st, 0);  // Rackett form: no range test
    EXPECT_NEAR(rho, rho2, 1e-9);
}

// Two acetone-like components for the vapour correction (Pitzer-Curl data),
// vapour pressures ln(p/kPa) = c1 - 3500/T.
FitContext VirialPair(double c1a, double c1b) {
    FitContext ctx;
    auto& pc = ctx.dat.PureConst;
    for (int i = 1; i <= 2; ++i) {
        pc[i][1] = 58.08f;
        pc[i][15] = 508.1f;
        pc[i][16] = 4700.0f;
        pc[i][17] = 278.0f;
        pc[i][18] = 0.307f;
        pc[i][23] = 790.0f;
    }
    SetVapourPressure(ctx, 1, 1, {c1a, -3500.0});
    SetVapourPressure(ctx, 2, 1, {c1b, -3500.0});
    return ctx;
}

TEST(Xeps, ModelsAndLimits) {
    FitContext ctx = VirialPair(14.0, 13.0);
    ctx.set.GEModelCode = common::kIdealLiquid;  // no activity model: ln gamma 0
    Vec2 x{0, 0.4, 0.6}, eps{};
    short st = 0;
    ctx.set.VapourModelCode = 1;
    fitting::XEPS(ctx, 2, 3, x, 330.0, 50000.0, eps, st);
    EXPECT_EQ(eps, (Vec2{0, 1.0, 1.0}));

    // Virial model with identical components and k12 = 0: B12 = B11, and B11
    // is the Pitzer-Curl value 8.314 Tc/pc (f0 + w f1) = -0.93442 m3/kmol at 330 K.
    ctx.set.VapourModelCode = 2;
    fitting::XEPS(ctx, 2, 3, x, 330.0, 50000.0, eps, st);
    EXPECT_NEAR(ctx.VirialB[1][1], -0.9344211, 2e-5);
    EXPECT_DOUBLE_EQ(ctx.VirialB[1][2], ctx.VirialB[1][1]);
    EXPECT_GT(eps[1], 0.9);
    EXPECT_LT(eps[1], 1.1);
    // x1 = 0: the clamped y1 equals its start value and eps stays 1.
    Vec2 x0{0, 0.0, 1.0};
    fitting::XEPS(ctx, 2, 3, x0, 330.0, 50000.0, eps, st);
    EXPECT_EQ(eps, (Vec2{0, 1.0, 1.0}));
}

// The reference itself: n-butane at 350 K and its vapour pressure 9.4573 bar
// (Tc 425.1 K, pc 37.96 bar) has the Redlich-Kwong vapour volume 2555
// cm3/mol, Z = 0.8305 (Smith, Van Ness and Abbott, Introduction to Chemical
// Engineering Thermodynamics, Example 3.9); at low pressure ln phi tends to
// B P/(R T) with the equation's second virial coefficient B = b - a/(R T^1.5).
TEST(RkReference, PublishedVolumeAndLowPressureLimit) {
    const rktest::Critical butane[2] = {{425.1, 37.96e5}, {425.1, 37.96e5}};
    const double pure[2] = {1.0, 0.0};
    double phi[2], V = 0;
    rktest::Phi(butane, 0.0, pure, 350.0, 9.4573e5, phi, &V);
    EXPECT_NEAR(V * 1e6, 2555.0, 0.5);
    EXPECT_NEAR(9.4573e5 * V / (rktest::kR * 350.0), 0.8305, 5e-5);
    const double a = 0.42748023 * rktest::kR * rktest::kR * std::pow(425.1, 2.5) / 37.96e5;
    const double b = 0.08664035 * rktest::kR * 425.1 / 37.96e5;
    const double Bv = b - a / (rktest::kR * std::pow(350.0, 1.5));
    rktest::Phi(butane, 0.0, pure, 350.0, 10.0, phi);
    EXPECT_NEAR(std::log(phi[0]) / (Bv * 10.0 / (rktest::kR * 350.0)), 1.0, 1e-5);
}

// The saturated vapour's phi as code 4 uses it: n-butane at 350 K and its
// vapour pressure 9.4573 bar, where Redlich-Kwong gives Z = 0.8305 (the
// example above); by hand with beta = 0.08664 Pr/Tr and q = 0.42748/(0.08664
// Tr^1.5), ln phi = Z - 1 - ln(Z - beta) - q ln(1 + beta/Z), phi = 0.85474.
// Pure liquid butane under its vapour at 1 Pa: eps = Poynting factor times
// phi(1 Pa) / phi(sat), with ln phi(1 Pa) = B/(R T) (Pa) from the equation's
// second virial coefficient.
TEST(Xeps, RedlichKwongSaturatedButane) {
    FitContext ctx;
    auto& pc = ctx.dat.PureConst;
    for (int i = 1; i <= 2; ++i) {
        pc[i][1] = 58.12f;
        pc[i][15] = 425.1f;
        pc[i][16] = 3796.0f;
        pc[i][23] = 579.0f;
        SetVapourPressure(ctx, i, 1, {std::log(945.73), 0.0});
    }
    ctx.set.GEModelCode = common::kIdealLiquid;
    ctx.set.VapourModelCode = fitting::kFitRedlichKwong;
    const double T = 350.0, P = 1.0, R = 8.314;
    Vec2 x{0, 1.0, 0.0}, eps{};
    short st = 9;
    fitting::XEPS(ctx, 2, 3, x, T, P, eps, st);
    EXPECT_EQ(st, 0);
    const double ps = 1000.0 * std::exp(static_cast<float>(std::log(945.73)));
    const double poynting = std::exp(-58.12f / 579.0 * (P - ps) / 1000.0 / (8.3145 * T));
    const double a = 0.42748 * R * R * std::pow(425.1, 2.5) / 3796e3;
    const double b = 0.08664 * R * 425.1 / 3796e3;
    const double lnPhiLow = (b - a / (R * std::pow(T, 1.5))) * P / (R * T);
    EXPECT_NEAR(poynting * std::exp(lnPhiLow) / eps[1], 0.85474, 2e-5);
}

// Code 4, Redlich-Kwong: eps(i) = Poynting factor times phi(i) of the vapour
// over phi of the saturated pure vapour, both from Redlich-Kwong with the
// critical data and the vapour k12(T) = a + b/T + c ln T + d (T - 273.15);
// against the molar-volume form with the vapour settled by substitution.
TEST(Xeps, RedlichKwongAgainstTheMolarVolumeForm) {
    // n-butane (1) and n-pentane (2); no activity model (gamma 1); liquid
    // densities 579 and 626 kg/m3; ln(p/kPa) = c - 3500/T.
    FitContext ctx;
    auto& pc = ctx.dat.PureConst;
    const double M[3] = {0, 58.12, 72.15}, rho[3] = {0, 579.0, 626.0};
    const double Tc[3] = {0, 425.1, 469.7}, pcKPa[3] = {0, 3796.0, 3370.0};
    const double c1[3] = {0, 17.41, 16.31};
    for (int i = 1; i <= 2; ++i) {
        pc[i][1] = static_cast<float>(M[i]);
        pc[i][15] = static_cast<float>(Tc[i]);
        pc[i][16] = static_cast<float>(pcKPa[i]);
        pc[i][17] = 230.0f;
        pc[i][18] = 0.2f;
        pc[i][23] = static_cast<float>(rho[i]);
        SetVapourPressure(ctx, i, 1, {c1[i], -3500.0});
    }
    ctx.set.GEModelCode = common::kIdealLiquid;
    ctx.set.VapourModelCode = fitting::kFitRedlichKwong;
    const rktest::Critical crit[2] = {
        {static_cast<float>(Tc[1]), 1000.0 * static_cast<float>(pcKPa[1])},
        {static_cast<float>(Tc[2]), 1000.0 * static_cast<float>(pcKPa[2])}};
    const struct {
        double a, b, c, d;  // k12(T)
        double T, P, x1;
    } cases[] = {// pressures near the bubble pressure: the vapour fractions stay inside (0, 1)
                 {0, 0, 0, 0, 330.0, 5e5, 0.4},
                 {0.05, 0, 0, 0, 330.0, 5e5, 0.4},
                 {0.02, 3.0, 0.001, 1e-4, 350.0, 1.3e6, 0.7},
                 {0, 0, 0, 0, 300.0, 1.5e5, 0.1},
                 {-0.1, 0, 0, 0, 360.0, 2.0e6, 0.9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.T << " " << c.P << " " << c.x1);
        auto& kb = ctx.par.FitBinaryParams;
        kb[7][1][2] = c.a, kb[8][1][2] = c.b, kb[7][2][1] = c.c, kb[8][2][1] = c.d;
        const double k12 = c.a + c.b / c.T + c.c * std::log(c.T) + c.d * (c.T - 273.15);
        const double x[2] = {c.x1, 1.0 - c.x1};
        double ps[2], poynting[2], phiSat[2];
        for (int k = 0; k < 2; ++k) {
            ps[k] = 1000.0 * std::exp(static_cast<float>(c1[k + 1]) - 3500.0 / c.T);
            const double V =
                static_cast<float>(M[k + 1]) / static_cast<double>(static_cast<float>(rho[k + 1]));
            poynting[k] = std::exp(-V * (c.P - ps[k]) / 1000.0 / (8.3145 * c.T));
            double pure[2] = {0.0, 0.0}, phi[2];
            pure[k] = 1.0;
            rktest::Phi(crit, k12, pure, c.T, ps[k], phi);
            phiSat[k] = phi[k];
        }
        double eps[2] = {1.0, 1.0};
        for (int pass = 0; pass < 200; ++pass) {
            double y[2];
            for (int k = 0; k < 2; ++k) y[k] = x[k] * ps[k] / c.P / eps[k];
            y[1] = 1.0 - y[0];
            double phi[2];
            rktest::Phi(crit, k12, y, c.T, c.P, phi);
            for (int k = 0; k < 2; ++k) eps[k] = poynting[k] * phi[k] / phiSat[k];
        }
        Vec2 xv{0, x[0], x[1]}, e{};
        short st = 9;
        fitting::XEPS(ctx, 2, 3, xv, c.T, c.P, e, st);
        EXPECT_EQ(st, 0);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(e[k + 1], eps[k], 1e-9 * eps[k]) << k;
            // The vapour's non-ideality counts: well beyond the Poynting factor alone.
            EXPECT_GT(std::fabs(e[k + 1] / poynting[k] - 1.0), 1e-3) << k;
        }
    }
}

TEST(BubblePoint, PressureAndTemperature) {
    FitContext ctx = ModelContext(2, 300.0, 150.0, 0.3);
    ctx.set.VapourModelCode = 1;
    SetVapourPressure(ctx, 1, 2, {6.24204, 1210.595, 229.664});
    SetVapourPressure(ctx, 2, 2, {7.20587, 1582.271, 239.726});
    const double T = 330.0;
    Vec2 x{0, 0.4, 0.6}, y{};
    double P = 0;
    short st = 0;
    fitting::BP(ctx, T, x, 2, P, y, st);
    ASSERT_EQ(st, 0);
    // Independent: P = sum x gamma ps with the NRTL coefficients of XACTL.
    Vec2 lng{}, ps{};
    fitting::XACTL(ctx, 2, x, T, lng, st);
    fitting::PPLV(ctx, 1, T, ps[1], st);
    fitting::PPLV(ctx, 2, T, ps[2], st);
    const double Pref = 0.4 * std::exp(lng[1]) * ps[1] + 0.6 * std::exp(lng[2]) * ps[2];
    EXPECT_NEAR(P, Pref, 1e-9 * Pref);
    EXPECT_NEAR(y[1], 0.4 * std::exp(lng[1]) * ps[1] / Pref, 1e-12);
    EXPECT_NEAR(y[1] + y[2], 1.0, 1e-15);

    double Tb = 0;
    Vec2 yb{};
    fitting::BT(ctx, P, x, 2, Tb, yb, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(Tb, T, 1e-3 * T);
    EXPECT_NEAR(yb[1], y[1], 1e-3);

    // Pure component 2: one pass, P = ps2 gamma2.
    Vec2 x2{0, 0.0, 1.0};
    fitting::BP(ctx, T, x2, 2, P, y, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(P, ps[2], 1e-9 * ps[2]);
}

}  // namespace

// Successive substitution that cannot settle ends at the pass bound with
// status 1 and finite factors. A cross coefficient k12 = -1.5 (Tc12 = 2.5
// Tc) gives B12 = 8.314 Tc/pc (f0 + w f1) at Tr = 0.26, about -100 m3/kmol:
// ln eps1 carries beta (2 B12 - B11 - B22) y2^2 with beta = P/RT, so y1 = 1
// (y2 = 0) gives a small next y1 and a small y1 a next y1 clamped to 1; the
// vapour composition alternates for ever. With k12 = 0 the same liquids
// settle.
TEST(Xeps, UnsettledVapourEndsAtTheBound) {
    const struct {
        double k12, P;
        short status;
    } cases[] = {{-1.5, 1e5, 1}, {-1.5, 2e5, 1}, {-2.0, 5e5, 1}, {0.0, 2e5, 0}, {-0.5, 2e5, 0}};
    for (const auto& c : cases) {
        FitContext ctx = VirialPair(14.0, 13.0);
        ctx.set.VapourModelCode = 2;
        ctx.par.FitBinaryParams[7][1][2] = c.k12;
        Vec2 x{0, 0.9, 0.1}, eps{};
        short st = 9;
        fitting::XEPS(ctx, 2, 3, x, 330.0, c.P, eps, st);
        EXPECT_EQ(st, c.status) << c.k12 << " " << c.P;
        for (int i = 1; i <= 2; ++i)
            EXPECT_TRUE(std::isfinite(eps[i]) && eps[i] > 0) << c.k12 << " " << c.P;
    }
}

// BP with the Redlich-Kwong vapour (code 4) and very large liquid volumes
// (V1 = 2, V2 = 1 m3/kmol), whose Poynting factors rule: where P V/(R T)
// exceeds 1 the substitution
// P -> sum x ps/eps(P) runs away from its root until exp(-V (P - ps)/RT)
// underflows and eps falls back to 1, then starts again; y1 never settles.
// It ends at the pass bound with status 1 and both reports. The same liquid
// with an ideal vapour settles.
TEST(BubblePoint, UnsettledPressureEndsAtTheBound) {
    const struct {
        short vapourModel;
        double c1, rho1;
        short status;
    } cases[] = {{4, 21.0, 29.04, 1}, {4, 20.0, 10.0, 1}, {4, 19.0, 10.0, 1}, {1, 21.0, 29.04, 0}};
    for (const auto& c : cases) {
        FitContext ctx = VirialPair(c.c1, c.c1 - 0.6);
        ctx.dat.PureConst[1][23] = static_cast<float>(c.rho1);  // M = 58.08 kg/kmol
        ctx.dat.PureConst[2][23] = static_cast<float>(2 * c.rho1);
        ctx.set.VapourModelCode = c.vapourModel;
        Vec2 x{0, 0.5, 0.5}, y{};
        double P = 0;
        short st = 9;
        fitting::BP(ctx, 330.0, x, 2, P, y, st);
        EXPECT_EQ(st, c.status) << c.c1 << " " << c.rho1;
        EXPECT_TRUE(std::isfinite(P) && std::isfinite(y[1]) && std::isfinite(y[2]));
        if (c.status == 1) {
            ASSERT_EQ(ctx.console.log.size(), 2u);
            EXPECT_EQ(ctx.console.log[0], "Fehler in bp: keine Konvergenz");
            EXPECT_EQ(ctx.console.log[1], "fehler in pplv oder ln(fi) > 65");
        } else {
            EXPECT_TRUE(ctx.console.log.empty());
            // Ideal vapour: P = sum x ps, ps = exp(c1 - 3500/T) kPa.
            const double ps1 = 1000 * std::exp(static_cast<float>(c.c1) - 3500.0 / 330.0);
            const double ps2 = 1000 * std::exp(static_cast<float>(c.c1 - 0.6) - 3500.0 / 330.0);
            EXPECT_NEAR(P, 0.5 * (ps1 + ps2), 1e-9 * P);
        }
    }
}
