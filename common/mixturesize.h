#pragma once
// The most components a mixture has, in the three programs: the mixture
// window takes no more, a project file with more is refused, and the fixed
// tables of the engine and of OSTRELBATCH hold this many.

namespace common {

inline constexpr int kMaxComponents = 10;

}  // namespace common
