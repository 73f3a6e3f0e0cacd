// The demo board's mission counters, its in-game items and the bubble gun.
#include "tutorialboard/PuzzlePlaytuto.h"

// The counters come with the mission demonstrations.
void PuzzlePlaytuto::UpCount_BreakClock() {}
void PuzzlePlaytuto::UpCount_BreakClock_2() {}
void PuzzlePlaytuto::UpCount_BreakClock_3() {}
