// The demo board's cells as text, for the runner's board dump.
#include "tutorialboard/PuzzlePlaytuto.h"

std::string PuzzlePlaytuto::DebugBoardText() const { return std::string(); }
