#pragma once
// Line writers of the exchange files with the calculation programs: one
// record per line, CR LF, numbers in the exchange format.
#include <string>

#include "common/numformat.h"

namespace wbcore {

inline void Line(std::string& out, const std::string& text) { out += text + "\r\n"; }
inline void Real(std::string& out, double v) { Line(out, common::ExchangeReal(v)); }

}  // namespace wbcore
