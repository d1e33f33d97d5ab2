#pragma once
// The programs read and write numbers with a decimal point whatever the
// user's locale (printf, strtod; the files go between machines). Qt's
// application object sets the C library's locale from the environment, so
// each program, and each test that creates one, sets the numeric part back
// right after.
#include <clocale>

namespace common {

inline void ResetNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace common
