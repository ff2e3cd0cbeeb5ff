#pragma once
// --layout-check: every board the game can deal (the ladder, the curtain
// rows, the special cup rows, the pet levels) laid out on the gameplay
// screen's HUD at 9:16, 9:20 and 3:4, without drawing. A tube's rectangle,
// resting or lifted, that meets a HUD widget, the banner's strip or the
// screen's edge fails its board. Prints a line a content kind and a summary.

namespace Tovalen::App {

class Runner;

// 0 when no board overlaps anything.
int RunLayoutCheck(Runner& runner);

}  // namespace Tovalen::App
