// Making the demo board's specials: the special a shape earns, the gather of its matched blocks and
// the swap highlight.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Make_SpecialBlockInfo(BlockTypeTuto&, int, int, int, int, bool) {}
void PuzzlePlaytuto::Make_SpecialBlock_Action(int, int, int, int, int) {}
void PuzzlePlaytuto::Make_Effect_Blocks(int, int) {}
void PuzzlePlaytuto::Cheat_Make_Block() {}
