// What the batch benchmarks share: a screen that answers every question "No"
// and counts them, and the three component blocks of benzene, toluene and p-xylene in a
// TO_BATCH.DAT of the benchmarks: M, Tc, pc, rhoc, omega, r, q, 7 density
// coefficients and T; Wilson flag and volume; Antoine "ALP" (Smith, Van Ness,
// Abbott, Table B.2, in lg form). line writes one line, real one number.
#pragma once

#include <cmath>
#include <string_view>

#include "batchsim/batchcore.h"

class NullScreen : public batchsim::Screen {
public:
    void OpenWindow(std::string_view) override {}
    void SetBackground(int) override {}
    void Clear() override {}
    void PutText(int, int, std::string_view) override {}
    batchsim::BoxAnswer Ask(std::string_view, std::string_view, batchsim::BoxButtons) override {
        ++questions;
        return batchsim::BoxAnswer::No;
    }
    bool AbortRequested() const override { return false; }
    int questions = 0;
};

template <class Line, class Real>
void WriteBtxComponents(Line line, Real real) {
    const double ln10 = std::log(10.0);
    const struct {
        double M, Tc, pc, rhoc, omega, r, q, V, A, B, C;
    } comps[] = {
        {78.114, 562.05, 4895, 305, 0.210, 3.1878, 2.400, 89.4, 13.7819, 2726.81, 217.572},
        {92.141, 591.75, 4108, 292, 0.264, 3.9228, 2.968, 106.8, 13.9320, 3056.96, 217.625},
        {106.167, 616.2, 3511, 280, 0.322, 4.6578, 3.536, 123.9, 14.0579, 3331.45, 214.627}};
    for (const auto& c : comps) {
        for (double v : {c.M, c.Tc, c.pc, c.rhoc, c.omega, c.r, c.q}) line(real(v));
        for (int k = 0; k < 8; ++k) line(real(0.0));
        line("-1");
        line(real(c.V));
        line("ALP");
        for (double v : {c.A / ln10, c.B / ln10, c.C}) line(real(v));
    }
}
