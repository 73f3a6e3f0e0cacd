// The demo board's swaps and match detection.
#include "tutorialboard/PuzzlePlaytuto.h"

// Judges the board after a swap or a shuffle; comes with the demo turn.
void PuzzlePlaytuto::MatchCheck_Normal() {}
