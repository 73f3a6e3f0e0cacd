// The demo board's touch path and cell predicates. The board installs no touch listener, so only a
// caller that forwards touches reaches the handlers.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Checking_BlockMove(const platform::Vec2&) {}
bool PuzzlePlaytuto::isPossible_MoveBlock(const BlockTypeTuto&) const { return false; }
bool PuzzlePlaytuto::isPossible_MatchPossibleBlock(const BlockTypeTuto&) const { return false; }
bool PuzzlePlaytuto::isPossible_NormalBlock(const BlockTypeTuto&) const { return false; }
bool PuzzlePlaytuto::TouchBegin_CheckPuzzle(const platform::Touch&) { return false; }
bool PuzzlePlaytuto::TouchMove_CheckPuzzle(const platform::Touch&) { return false; }
bool PuzzlePlaytuto::TouchEnd_CheckPuzzle(const platform::Touch&) { return false; }
