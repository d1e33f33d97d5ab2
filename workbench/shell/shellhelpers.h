#pragma once
// Helpers of the shell that windows of every folder call: the nesting busy
// pointer and twips.

namespace wb {

// Hourglass from the outermost BeginBusy to its EndBusy; always paired.
void BeginBusy();
void EndBusy();

// Window sizes and positions given in twips: 15 twips are one pixel.
constexpr int TwipsToPixels(int twips) { return twips / 15; }

}  // namespace wb
