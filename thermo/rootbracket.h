#pragma once
// A root of a function of one variable that may lack a value in places:
// stepped out from a start until the sign changes, then closed by Illinois
// regula falsi.

#include <cmath>

namespace thermo {

// f(x, fx) gives false where it has no value. From a (fa = f(a)) steps of h,
// halved where f has no value and grown by `grow` while the sign holds, at
// most `tries` of them, look for a change of sign; the bracket [a, b] is
// then narrowed until |b - a| <= abs + rel |a| (at most 200 steps). False
// where no bracket is found, f has no value inside it, or it stays wider;
// else [a, b] is the narrowed bracket, a the end last moved from its side
// (a = b and fa = 0 where f is exactly 0).
template <class F>
bool BracketAndSettle(F&& f, double& a, double& fa, double& b, double h, double grow, int tries,
                      double abs, double rel) {
    b = a;
    double fb = fa;
    bool bracket = false;
    for (int k = 0; k < tries && !bracket; ++k) {
        b = a + h;
        if (!f(b, fb)) {
            h *= 0.5;
            continue;
        }
        bracket = (fa > 0) != (fb > 0);
        if (!bracket) {
            a = b;
            fa = fb;
            h *= grow;
        }
    }
    if (!bracket) return false;
    int side = 0;
    for (int it = 0; it < 200 && std::fabs(b - a) > abs + rel * std::fabs(a); ++it) {
        double c = (a * fb - b * fa) / (fb - fa);
        if (!(c > std::fmin(a, b) && c < std::fmax(a, b))) c = 0.5 * (a + b);
        double fc = 0;
        if (!f(c, fc)) return false;
        if (fc == 0) {
            a = b = c;
            fa = fb = 0;
            return true;
        }
        if ((fc > 0) == (fb > 0)) {
            b = c;
            fb = fc;
            if (side == -1) fa *= 0.5;
            side = -1;
        } else {
            a = c;
            fa = fc;
            if (side == 1) fb *= 0.5;
            side = 1;
        }
    }
    return std::fabs(b - a) <= abs + rel * std::fabs(a);
}

}  // namespace thermo
