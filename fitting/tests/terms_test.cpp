#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "common/liquidmodels.h"
#include "fitting/fitcore.h"

namespace {

using fitting::FitContext;
using fitting::TermVector;
using fitting::Vec12;

constexpr double kPenalty = 1e30;

// Redlich-Kister with only A: ln gamma1 = A x2^2, ln gamma2 = A x1^2; ideal
// vapour; AUG pressures with c2 = 0, so ps = 1000 exp(c1) Pa at every T.
FitContext TermContext(double A, double ps1kPa, double ps2kPa) {
    FitContext ctx;
    ctx.set.GEModelCode = common::kRedlichKister;
    ctx.set.ModelParamCount = 12;
    ctx.set.VapourModelCode = 1;
    ctx.set.ObjectiveMode = 1;
    ctx.par.ModelParams[1] = A;
    ctx.dat.VapPressureCode = {0, 1, 1};
    ctx.dat.VapPressureCoeff[1][1] = static_cast<float>(std::log(ps1kPa));
    ctx.dat.VapPressureCoeff[2][1] = static_cast<float>(std::log(ps2kPa));
    ctx.dat.DataSetCount = 1;
    ctx.dat.DataSetId[1] = 1;
    ctx.dat.ObjectiveEntryCount = 1;
    ctx.dat.ObjectiveEntryDataSet[1] = 1;
    return ctx;
}

double Ps(const FitContext& ctx, int k) {
    return 1000.0 * std::exp(static_cast<double>(ctx.dat.VapPressureCoeff[k][1]));
}

void AddPoint(FitContext& ctx, double T, double PPa, double x2, double y2, double w = 1.0) {
    auto& d = ctx.dat;
    const int i = ++d.DataSetPoints[1];
    d.PointT[1][i] = static_cast<float>(T);
    d.PointP[1][i] = static_cast<float>(PPa);
    d.PointX[1][2][i] = static_cast<float>(x2);
    d.PointX[1][1][i] = 1.0f - static_cast<float>(x2);
    d.PointY[1][2][i] = static_cast<float>(y2);
    d.PointY[1][1][i] = 1.0f - static_cast<float>(y2);
    d.PointWeight[1][i] = w;
}

TermVector RunTerm(void (*term)(FitContext&, short, short, short, TermVector&, short&),
                   FitContext& ctx, short& status) {
    TermVector F(static_cast<std::size_t>(ctx.dat.DataSetPoints[1]) + 1, -1.0);
    status = 0;
    term(ctx, 2, ctx.dat.DataSetPoints[1], 1, F, status);
    return F;
}

TEST(Terms, BubblePressureTermFzl105) {
    FitContext ctx = TermContext(0.0, 100.0, 50.0);
    AddPoint(ctx, 350.0, 75000.0, 0.5, 0.0);  // Raoult: 0.5 * 100 + 0.5 * 50 kPa
    AddPoint(ctx, 350.0, 60000.0, 0.5, 0.0, 2.0);
    AddPoint(ctx, 350.0, 0.0, 0.5, 0.0);  // no relative deviation at p = 0
    short st = 0;
    auto F = RunTerm(fitting::FZL105, ctx, st);
    EXPECT_EQ(st, 0);
    const double Pcalc = 0.5f * Ps(ctx, 1) + 0.5f * Ps(ctx, 2);
    EXPECT_NEAR(F[1], std::pow((Pcalc - 75000.0) / 75000.0, 2), 1e-12);
    EXPECT_NEAR(F[2], 2.0 * std::pow((Pcalc - 60000.0) / 60000.0, 2), 1e-12);
    EXPECT_EQ(F[3], kPenalty);

    // ln gamma2 = A at x2 = 0: 70 passes, above 70 is the penalty.
    FitContext lim = TermContext(70.0, 100.0, 50.0);
    AddPoint(lim, 350.0, 1e5, 0.0, 0.0);
    F = RunTerm(fitting::FZL105, lim, st);
    EXPECT_LT(F[1], kPenalty);
    lim.par.ModelParams[1] = 70.001;
    F = RunTerm(fitting::FZL105, lim, st);
    EXPECT_EQ(F[1], kPenalty);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(lim.console.log.back(), "Fehler fz105 aktkoeff-modell");
}

TEST(Terms, FailedModelCallCostsThePenaltyInEveryTerm) {
    // Wilson with an exponent beyond the overflow limit fails in XACTL; no term
    // may reuse the logarithms of an earlier point.
    using Term = void (*)(FitContext&, short, short, short, TermVector&, short&);
    const Term terms[] = {fitting::FZL101, fitting::FZL102, fitting::FZL103, fitting::FZL104,
                          fitting::FZL105, fitting::FZL106, fitting::FZL107, fitting::FZL108};
    for (Term term : terms) {
        FitContext ctx = TermContext(0.0, 100.0, 50.0);
        ctx.set.GEModelCode = common::kWilson;
        ctx.set.ModelParamCount = 6;
        ctx.par.ModelParams[1] = -1e5;
        ctx.dat.WilsonVolume = {0, 0.05, 0.05};
        ctx.dat.PureConst[1][1] = ctx.dat.PureConst[2][1] = 50.0f;
        ctx.dat.PureConst[1][23] = ctx.dat.PureConst[2][23] = 1000.0f;
        AddPoint(ctx, 350.0, 75000.0, 0.5, 0.4);
        short st = 0;
        const auto F = RunTerm(term, ctx, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(F[1], kPenalty);
    }
}

TEST(Terms, VapourCompositionTermFzl103) {
    FitContext ctx = TermContext(0.0, 100.0, 50.0);
    // Raoult: y2 = 0.5 * 50 / 75 = 1/3.
    AddPoint(ctx, 350.0, 75000.0, 0.5, 0.3);
    AddPoint(ctx, 350.0, 75000.0, 0.5, 0.3);
    short st = 0;
    auto F = RunTerm(fitting::FZL103, ctx, st);
    EXPECT_EQ(st, 0);
    const double y2 = 0.5f * Ps(ctx, 2) / (0.5f * Ps(ctx, 1) + 0.5f * Ps(ctx, 2));
    const double expected = std::pow(y2 - 0.3f, 2) + std::pow((1 - y2) - (1.0f - 0.3f), 2);
    EXPECT_NEAR(F[1], expected, 1e-12);
    EXPECT_EQ(F[1], F[2]);  // identical points, identical values

    // Overflow guard: ps1 = 1e20 Pa with gamma1 = 1e11 (sum 31) is refused,
    // with gamma1 = 1e9 (sum 29) accepted. At x2 = 1, ln gamma1 = A.
    FitContext g = TermContext(std::log(1e11), 1e17, 50.0);
    AddPoint(g, 350.0, 75000.0, 1.0, 1.0);
    F = RunTerm(fitting::FZL103, g, st);
    EXPECT_EQ(F[1], kPenalty);
    EXPECT_EQ(g.console.log.back(), "fz103 produktüberlauf");
    g.par.ModelParams[1] = std::log(1e9);
    F = RunTerm(fitting::FZL103, g, st);
    EXPECT_LT(F[1], kPenalty);
}

TEST(Terms, PointWithoutVapourPressureCostsOnlyItsPointInEveryTerm) {
    // Wagner with Tc = 400 K for component 1: point 3 at 410 K has no vapour
    // pressure. Every term gives it the penalty and evaluates the others.
    using Term = void (*)(FitContext&, short, short, short, TermVector&, short&);
    const struct {
        Term term;
        const char* message;
    } terms[] = {{fitting::FZL101, "Fehler fz101 fehler in pplv"},
                 {fitting::FZL102, "Fehler fz102 fehler in pplv"},
                 {fitting::FZL103, "Fehler fz103 fehler in pplv"},
                 {fitting::FZL104, "Fehler fz104 fehler in pplv"},
                 {fitting::FZL105, "Fehler fz105 fehler in pplv"},
                 {fitting::FZL106, "Fehler fz106 fehler in pplv"},
                 {fitting::FZL107, "Fehler fz107 fehler in pplv"},
                 {fitting::FZL108, "Fehler fz108 fehler in pplv"}};
    for (const auto& t : terms) {
        FitContext w = TermContext(0.0, 100.0, 50.0);
        w.dat.VapPressureCode[1] = 5;
        w.dat.VapPressureCoeff[1] = {0,    -7.0f, 1.5f, -2.8f,  3.0f,   -1.2f,
                                     6.0f, 0,     0,    400.0f, 5000.0f};
        for (double T : {350.0, 350.0, 410.0, 350.0, 350.0}) AddPoint(w, T, 75000.0, 0.5, 0.3);
        short st = 0;
        const auto F = RunTerm(t.term, w, st);
        EXPECT_EQ(st, 0) << t.message;
        EXPECT_EQ(F[3], kPenalty) << t.message;
        for (int i : {1, 2, 4, 5}) {
            EXPECT_GE(F[i], 0.0) << t.message << " point " << i;
            EXPECT_LT(F[i], kPenalty) << t.message << " point " << i;
        }
        EXPECT_EQ(w.console.log.back(), t.message);
    }
}

TEST(Terms, DewPressureTermsFzl107AndFzl108) {
    FitContext ctx = TermContext(0.0, 100.0, 50.0);
    // Ideal: P = 1 / (y1/ps1 + y2/ps2) = 1 / (0.6/100 + 0.4/50) kPa = 71.4286 kPa.
    const double Pdew = 1.0 / (0.6f / Ps(ctx, 1) + 0.4f / Ps(ctx, 2));
    AddPoint(ctx, 350.0, Pdew, 0.9, 0.4);
    AddPoint(ctx, 350.0, 70000.0, 0.1, 0.4);  // the liquid is not used
    short st = 0;
    auto F = RunTerm(fitting::FZL107, ctx, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(F[1], 0.0, 1e-12);
    EXPECT_NEAR(F[2], std::pow((Pdew - 70000.0) / 70000.0, 2), 1e-9);
    auto G = RunTerm(fitting::FZL108, ctx, st);
    EXPECT_NEAR(G[2], std::pow(Pdew - 70000.0, 2), 1e-3 * G[2]);  // absolute, same pressure
    // Measured pressure 0: no relative deviation, the penalty.
    AddPoint(ctx, 350.0, 0.0, 0.1, 0.4);
    F = RunTerm(fitting::FZL107, ctx, st);
    EXPECT_EQ(F[3], kPenalty);
}

TEST(Terms, FurtherBubbleTerms) {
    FitContext ctx = TermContext(0.0, 100.0, 50.0);
    AddPoint(ctx, 350.0, 60000.0, 0.5, 0.4);
    short st = 0;
    const auto F1 = RunTerm(fitting::FZL101, ctx, st);
    const auto F2 = RunTerm(fitting::FZL102, ctx, st);
    EXPECT_NEAR(F1[1], F2[1] / (60000.0 * 60000.0), 1e-12 * F1[1]);
    // ln gamma2 = 80 at x2 = 0: FZL106 accepts it, FZL102 gives the penalty.
    FitContext big = TermContext(80.0, 100.0, 50.0);
    AddPoint(big, 350.0, 60000.0, 0.0, 0.0);
    EXPECT_EQ(RunTerm(fitting::FZL102, big, st)[1], kPenalty);
    EXPECT_LT(RunTerm(fitting::FZL106, big, st)[1], kPenalty);
    // FZL104 with x2 = 0: gamma_exp(2) = 0, so gamma2^2 w is added.
    FitContext g = TermContext(0.5, 100.0, 50.0);
    AddPoint(g, 350.0, 100000.0, 0.0, 0.0);
    const auto F4 = RunTerm(fitting::FZL104, g, st);
    const double gexp1 = (1.0 / 1.0) * 100000.0 / Ps(g, 1);  // gamma1 = 1 at x2 = 0
    EXPECT_NEAR(F4[1], std::pow(1.0 - gexp1, 2) + std::exp(2 * 0.5), 1e-9);
}

TEST(Objective, ParameterTransferAndBounds) {
    FitContext ctx = TermContext(0.0, 100.0, 50.0);
    ctx.dat.ObjectiveEntryKind[1] = 'i';
    ctx.dat.KindWeight[1][6] = 1.0;
    AddPoint(ctx, 350.0, 75000.0, 0.5, 0.0);
    AddPoint(ctx, 350.0, 80000.0, 0.3, 0.0);
    auto& par = ctx.par;
    // Slot 1 fixed at 0.2 (outside its own bounds), slot 2 free in [-1, 1],
    // slot 4 free with lower > upper.
    par.ParamFree[1] = 0;
    par.ParamInitial[1] = 0.2;
    par.ParamLower[1] = 0.5;
    par.ParamUpper[1] = 0.6;
    par.ParamFree[2] = 1;
    par.ParamLower[2] = -1.0;
    par.ParamUpper[2] = 1.0;
    par.ParamFree[4] = 1;
    par.ParamLower[4] = 3.0;
    par.ParamUpper[4] = 2.0;
    Vec12 x{0, 0.5, 7.0};  // scaled: slot 2 factor 0.1, slot 4 factor 1
    double f = -1;
    short counter = 0, st = 0;
    fitting::FUNK(ctx, x, f, counter, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(counter, 1);
    EXPECT_DOUBLE_EQ(par.ModelParams[1], 0.2);  // fixed: as read
    EXPECT_DOUBLE_EQ(par.ModelParams[2], 1.0);  // 5.0 projected on the upper bound
    EXPECT_DOUBLE_EQ(par.ModelParams[4], 2.0);  // the upper bound wins
    EXPECT_DOUBLE_EQ(x[1], 0.1);                // projected point written back, scaled
    EXPECT_DOUBLE_EQ(x[2], 2.0);
    EXPECT_GE(f, 0.0);
    // FUNK's value is the sum of the FZL105 terms; FCN stacks them.
    short st2 = 0;
    TermVector z(3);
    fitting::FZL105(ctx, 2, 2, 1, z, st2);
    EXPECT_DOUBLE_EQ(f, z[1] + z[2]);
    double fvec[2] = {-1, -1}, fsum = 0;
    fitting::FCN(ctx, 2, x, fvec, fsum, st);
    EXPECT_EQ(st, 0);
    EXPECT_DOUBLE_EQ(fvec[0], z[1]);
    EXPECT_DOUBLE_EQ(fvec[1], z[2]);
    // A kind weight below 1e-10 skips the entry.
    ctx.dat.KindWeight[1][6] = 1e-11;
    fitting::FUNK(ctx, x, f, counter, st);
    EXPECT_EQ(f, 0.0);
    // An entry without a data set, or with an unknown one, makes the
    // evaluation fail in both functions.
    for (short set : {0, 3}) {
        ctx.dat.ObjectiveEntryDataSet[1] = set;
        const char* text = set == 0 ? "keine datei gesetzt" : "datei unbekannt";
        st = 0;
        fitting::FUNK(ctx, x, f, counter, st);
        EXPECT_LT(st, 0) << text;
        EXPECT_EQ(ctx.console.log.back(), text);
        st = 0;
        fitting::FCN(ctx, 2, x, fvec, fsum, st);
        EXPECT_LT(st, 0) << text;
        EXPECT_EQ(ctx.console.log.back(), text);
    }
}

}  // namespace

namespace {

TEST(Console, PausesOnlyWhileInputCanCome) {
    std::ostringstream out;
    std::istringstream in("\n");  // one answer, then end of input
    fitting::Console c;
    c.out = &out;
    c.in = &in;
    c.pauseAfterReport = true;
    c.Report("erste Meldung");
    EXPECT_TRUE(c.pauseAfterReport);
    c.Report("zweite Meldung");  // end of input: go on, and never wait again
    EXPECT_FALSE(c.pauseAfterReport);
    c.Report("dritte Meldung");
    EXPECT_EQ(out.str().substr(0, 15), " erste Meldung\n");
    EXPECT_NE(out.str().find(" dritte Meldung\n"), std::string::npos);
    EXPECT_EQ(c.log.size(), 3u);
}

TEST(Console, RepeatedTextsAreShownOnceWithTheirCount) {
    std::ostringstream out;
    std::istringstream in("\n\n\n");
    fitting::Console c;
    c.out = &out;
    c.in = &in;
    c.pauseAfterReport = true;
    for (int k = 0; k < 500; ++k) {
        c.Report("Fehler fz105 fehler in pplv");
        c.Report("Temperatur ist grösser Tc für Wagner !!");
    }
    c.Report("einmal");
    c.Summary();
    EXPECT_EQ(out.str(),
              " Fehler fz105 fehler in pplv\n Weiter mit der Eingabetaste ..."
              " Temperatur ist grösser Tc für Wagner !!\n Weiter mit der Eingabetaste ..."
              " einmal\n Weiter mit der Eingabetaste ..."
              " Fehler fz105 fehler in pplv (insgesamt 500-mal)\n"
              " Temperatur ist grösser Tc für Wagner !! (insgesamt 500-mal)\n");
    EXPECT_EQ(in.rdbuf()->in_avail(), 0);  // one pause per distinct text
}

}  // namespace
