#pragma once
// The most theoretical stages of a batch distillation column: the batch
// window takes no more, and OSTRELBATCH's tables hold this many with the
// still and the head. Likewise the most distillate fractions of a run.

namespace common {

inline constexpr int kMaxStages = 100;
inline constexpr int kMaxFractions = 100;

}  // namespace common
