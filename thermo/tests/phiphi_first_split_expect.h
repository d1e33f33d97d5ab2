#pragma once
// The engine's T(p, eta 1) of a binary against the reference's verdict on
// what the feed meets first on cooling.
#include <gtest/gtest.h>

#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

namespace phiphitest {

// T, the engine's answer, against the verdict kind at the reference's
// first change of stability ch: the dew point there within tolT (K), the
// gap of two liquids, or none.
inline void ExpectFirstSplit(scanref::FirstSplit kind, float T, const scanref::Change& ch,
                             double tolT) {
    switch (kind) {
        case scanref::FirstSplit::Dew:
            EXPECT_NEAR(T, ch.T, tolT);
            break;
        case scanref::FirstSplit::Gap:
            EXPECT_EQ(T, thermo::kFeedInMiscibilityGap);
            break;
        case scanref::FirstSplit::None:
            EXPECT_EQ(T, 0.0f);
            break;
    }
}

}  // namespace phiphitest
