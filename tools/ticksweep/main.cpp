// Sweep of the 3D chart's axis ticks over ranges as the window keeps them
// (single precision): positions from 1e-6 to 1e6 in size, widths from 5e-6
// (some 40 steps of a float) to 1e3 of the position. Counts ranges whose ticks are too few or too many,
// lie outside the range, miss an end that is a whole multiple of the step,
// or whose numbers at six digits (or more, as the chart gives them) repeat.
#include <QString>
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/chart3d/surfacemath.h"
#include "../usage.h"

using platform::chart3d::NiceTicks;

int main(int argc, char** argv) {
    tools::NoArguments(argc, argv, "usage: ticksweep (no arguments; prints its counts)\n");
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    long total = 0, few = 0, many = 0, outside = 0, endLost = 0, repeated = 0, needMore = 0;
    for (int n = 0; n < 200000; ++n) {
        const double pos = std::pow(10.0, -6 + 12 * u(rng)) * (u(rng) < 0.3 ? -1 : 1);
        const double width = std::fabs(pos) * 5e-6 * std::pow(10.0, 8.3 * u(rng));
        // Half the ranges start on a round value, as typed limits do.
        double lo = pos, hi = pos + width;
        if (n % 2 == 0) {
            const double step = std::pow(10.0, std::floor(std::log10(width)) - 1);
            lo = std::round(lo / step) * step;
            hi = std::round(hi / step) * step;
        }
        const float flo = static_cast<float>(lo), fhi = static_cast<float>(hi);
        if (!(fhi > flo)) continue;
        ++total;
        const auto t = NiceTicks(flo, fhi, 5);
        if (t.size() < 2) ++few;
        if (t.size() > 11) {
            if (many < 3) std::printf("many: %.10g..%.10g, %zu ticks\n", flo, fhi, t.size());
            ++many;
        }
        if (t.size() < 2) continue;
        const double step = t[1] - t[0];
        const double tol = 4e-7 * std::max(std::fabs(flo), std::fabs(fhi)) + 1e-9 * step;
        if (t.front() < flo - tol || t.back() > fhi + tol) ++outside;
        // An end on a whole step (up to the float's rounding) is a tick.
        for (const double end : {static_cast<double>(flo), static_cast<double>(fhi)}) {
            const double k = std::round(end / step);
            if (std::fabs(end - k * step) > 6e-8 * std::fabs(end)) continue;
            double nearest = 1e300;
            for (double v : t) nearest = std::min(nearest, std::fabs(v - k * step));
            if (nearest > 1e-3 * step) {
                if (endLost < 5)
                    std::printf("end lost: %.10g..%.10g step %g, end %.10g\n", flo, fhi, step, end);
                ++endLost;
            }
        }
        int digits = 6;
        for (;; ++digits) {
            bool apart = true;
            for (std::size_t i = 1; i < t.size(); ++i)
                apart = apart &&
                        QString::number(t[i], 'g', digits) != QString::number(t[i - 1], 'g', digits);
            if (apart || digits == 17) break;
        }
        if (digits == 17) ++repeated;
        if (digits > 6) ++needMore;
    }
    std::printf("ranges %ld: too few ticks %ld, too many %ld, outside %ld, end lost %ld, "
                "repeated at 17 digits %ld (more than 6 digits needed: %ld)\n",
                total, few, many, outside, endLost, repeated, needMore);
    return few + many + outside + endLost + repeated > 0 ? 1 : 0;
}
