// The activity models refuse a liquid without any amount.
#include <gtest/gtest.h>

#include "thermo/properties/gamma.h"
#include "unifac_testutil.h"

using namespace thermo;

class GammaComposition : public unifactest::ScratchDir {};

// Ethanol (CH3, CH2, OH) / water: the group-contribution models form
// fractions of the groups, which have no value when every mole fraction is 0.
TEST_F(GammaComposition, ZeroAmountFailsEveryModel) {
    SetMixture({"01001,01002,01014", "01016"}, {"01001,01002,01014", "01016"});
    CopyShipped("MODUNIF4B.PAR");
    CopyShipped("OUNIF6PLUS.PAR");
    st.models.ModUnifacFile = "MODUNIF4B.PAR";
    st.models.UnifacFile = "OUNIF6PLUS.PAR";
    st.models.WilsonUnit = st.models.NrtlUnit = st.models.UniquacUnit = 2;
    for (int code : {1, 2, 4, 9, 20, 21}) {
        SCOPED_TRACE(code);
        st.models.GEModel = code;
        st.models.UnifacReinit = kTrue;  // each group model builds its own tables
        std::vector<double> x{0, 0.0, 0.0}, g{0, 7.0, 7.0};
        short status = 0;
        CalcGamma(st, 350.0, x, g, status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(g[1], 7.0);  // untouched
        // A real liquid of the same mixture is computed.
        std::vector<double> x2{0, 0.3, 0.7};
        CalcGamma(st, 350.0, x2, g, status);
        if (code >= 20) {
            EXPECT_EQ(status, 0);
            EXPECT_GT(g[1], 1.5);
        }
    }
    // The ideal liquid has gamma = 1 whatever x holds.
    st.models.GEModel = common::kIdealLiquid;
    std::vector<double> x{0, 0.0, 0.0}, g;
    short status = -1;
    CalcGamma(st, 350.0, x, g, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g[1], 1.0);
}
