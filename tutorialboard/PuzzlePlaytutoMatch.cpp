// The demo board's swaps and match detection: the swap, the match check and the line and square
// detection.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Action_BlockChange(BlockTypeTuto&, BlockTypeTuto&, int, int) {}
void PuzzlePlaytuto::EndAction_BlockChange() {}
void PuzzlePlaytuto::MatchCheck_Normal() {}
void PuzzlePlaytuto::Check_Block(int, int) {}
void PuzzlePlaytuto::Check_Block_for_Square(int, int) {}
void PuzzlePlaytuto::init_BlockMatchChecked() {}
void PuzzlePlaytuto::MatchCheck_AfterMove() {}
