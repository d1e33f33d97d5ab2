#pragma once
// Helpers of the shell that windows of every folder call: the nesting busy
// pointer and the test whether a window is loaded.

namespace wb {

// Hourglass from the outermost BeginBusy to its EndBusy; always paired.
void BeginBusy();
void EndBusy();

// True when the window of that form name ("frmGraph2D") is loaded; asking
// does not load it. False while no main window exists.
bool IsFormLoaded(const char* formName);

// Window sizes and positions given in twips: 15 twips are one pixel.
constexpr int TwipsToPixels(int twips) { return twips / 15; }

}  // namespace wb
