// The demo board's end check, its celebration, the ending bonus and the result splash.
#include "tutorialboard/PuzzlePlaytuto.h"

// The end check comes with the ending; until then no demonstration ends, and the board waits after
// its last move as it does when no move is left.
bool PuzzlePlaytuto::is_EndGame_Check() { return false; }
void PuzzlePlaytuto::runLastAreaEnding() {}
