// The demo board's cascade step: what the board does each time it has settled.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::CreateBlock_EmptyPos() {}
