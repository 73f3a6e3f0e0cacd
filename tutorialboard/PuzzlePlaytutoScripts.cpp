// The demo board's scripted moves: the swap and the tap that the tutorial popup's scripts make, and
// the collect flight of removed mission pieces.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Tutorial_MoveBlock(int, int, int, int) {}
void PuzzlePlaytuto::Tutorial_Touched(int, int) {}

// The flights come with the tutorial popup; until then a removed piece flies nowhere.
float PuzzlePlaytuto::Make_GetAction(const std::string&, const platform::Vec2&, int, int) { return 0.f; }
