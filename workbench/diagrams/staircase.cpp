/*
 * Builds the McCabe-Thiele staircase and counts its stages. McCabeStaircase starts at (xD, op(xD))
 * and alternates between the caller's equilibrium step, which moves horizontally to a new liquid
 * x, and McCabeOperatingY, which moves vertically to the next vapour y. It stops at xB or at the
 * first failure, keeping the points drawn so far. McCabeCurvedLine samples the same operating line
 * for plotting.
 */
#include "workbench/diagrams/staircase.h"

#include <cmath>

namespace wbdiag {

namespace {
constexpr int kMaxPoints = 3000;  // 1000 stages
}

double McCabeOperatingY(const McCabeInput& in, double x) {
    if (x < in.xF) return in.sS * x + in.bS;
    if (in.curved) {
        // Both terms divided by r bend the line; with the default heatRatio of 1e10 they vanish
        // and y = RV/(RV+1) x + xD/(RV+1) remains. At x = xD the quotient gives xD for any r, so
        // the line starts on the diagonal.
        const double r = in.heatRatio, rv = in.RV, xd = in.xD;
        const float n = static_cast<float>((rv / (rv + 1) - xd / r) * x + xd / (rv + 1));
        const float d = static_cast<float>(1 - x / ((rv + 1) * r) - rv * xd / ((rv + 1) * r));
        return static_cast<double>(n) / static_cast<double>(d);
    }
    return in.sE * x + in.bE;
}

std::vector<McCabePoint> McCabeCurvedLine(const McCabeInput& in) {
    std::vector<McCabePoint> pts;
    const float xd = static_cast<float>(in.xD);
    for (float x = static_cast<float>(in.xF); x <= xd; x += 0.02f) {
        McCabeInput c = in;
        c.xF = 0;  // the curved branch for every point of the line
        pts.push_back({x, McCabeOperatingY(c, x)});
    }
    return pts;
}

McCabeResult McCabeStaircase(const McCabeInput& in, const McCabeEquilibrium& equilibrium) {
    McCabeResult r;
    double x = static_cast<float>(in.xD);
    double y = McCabeOperatingY(in, x);
    bool enriching = !in.batch;
    int rectStage = -1;
    int stage = 0;
    r.stairs.push_back({x, y});
    for (;;) {
        double x2 = 0;
        if (!equilibrium(y, x2)) {
            r.error = "Gleichgewichtsberechnung in Stufe " + std::to_string(stage + 1) +
                      " fehlgeschlagen";
            break;
        }
        ++stage;
        x = x2;
        r.stairs.push_back({x, y});
        if (!(x > 0) || !(x < 1)) {
            r.error = "Flüssigkeitszusammensetzung in Stufe " + std::to_string(stage) +
                      " außerhalb 0 < x < 1";
            break;
        }
        // The stage whose liquid first falls below xF already counts as stripping: liquids 0.8,
        // 0.6, 0.4 with xF = 0.5 give rectStage = 2. The switch happens once.
        if (enriching && x < in.xF) {
            rectStage = stage - 1;
            enriching = false;
        }
        y = McCabeOperatingY(in, x);
        r.stairs.push_back({x, y});
        if (static_cast<float>(x - 0.001) < static_cast<float>(in.xB)) {
            r.ok = true;
            break;
        }
        if (static_cast<int>(r.stairs.size()) > kMaxPoints) {
            r.error = "mehr als 1000 Trennstufen (Pinch?)";
            break;
        }
    }
    r.resultX = x;
    // The loop's limit counts points, so a staircase can still reach xB with 1000 or more stages
    // and has to be refused here.
    if (r.ok && stage >= 1000) {
        r.ok = false;
        r.error = "mehr als 1000 Trennstufen (Pinch?)";
    }
    if (r.ok && !in.batch && rectStage < 0) rectStage = stage;  // no step below the feed
    if (r.ok) {
        r.stagesRect = in.batch ? stage : rectStage;
        r.stagesStrip = in.batch ? 0 : stage - rectStage;
    }
    return r;
}

}  // namespace wbdiag
