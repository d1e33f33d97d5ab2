// Pseudo-random numbers of the random searches.
#include <cmath>

#include "common/fortranio.h"
#include "fitting/fitcore.h"

namespace fitting {

// Uniform numbers on the grid 0.000 .. 0.999 from a chaotic recurrence of the
// seed; the number is read off the second to fourth mantissa digits of the
// new state written as D15.8.
void ZUFALL(double& seed, double& r) {
    const double c1 = 0.1 * 3.141596;
    const double c2 = 10.0 + c1;
    seed = std::fabs(seed);
    if (seed == 0.0) seed = 3.141596;
    seed = c1 * seed;
    while (seed < 1.0) seed = c2 * seed;
    // The integer part is at most 10 after the first call; a larger first seed
    // is taken as it is (no 16-bit wrap).
    const double k = std::floor(seed);
    seed = seed / (k + 1.0);
    seed = (seed - 0.5) * 2.0;
    const std::string buf = common::FormatD(seed, 15, 8);
    long digits = 0;
    if (!common::ReadFortranInt(buf, 5, 3, digits)) digits = 0;
    r = static_cast<double>(digits) * 0.001;
}

}  // namespace fitting
