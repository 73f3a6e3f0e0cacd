// Firing the demo board's specials: the dispatcher, the row and column clears, the bombs and their
// second blasts.
//
// The firings come with the demonstrations of the specials; until then the dispatcher fires
// nothing (its result has no bit set) and the second blasts do nothing.
#include "tutorialboard/PuzzlePlaytuto.h"

int PuzzlePlaytuto::SpecialBlock_Crash(BlockTypeTuto&, int, int, float) { return 0; }
void PuzzlePlaytuto::Boom_Crash_Part2() {}
void PuzzlePlaytuto::Boom_Crash_Part2_Big() {}
