// Building the demo board's block layer: the floor tiles and the outline, the block pass of both
// builds and the resting look of a block.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::FirstSetting_UseBlock() {}
void PuzzlePlaytuto::FirstSetting_UseBlock_For_Maptool() {}
void PuzzlePlaytuto::CreateMapBlock_ActionPlay() {}
void PuzzlePlaytuto::CreateMapBlock() {}
void PuzzlePlaytuto::Make_Map_OutLine(int, int) {}
void PuzzlePlaytuto::Make_Map_OutLine_SideCheck(int, int) {}
void PuzzlePlaytuto::Make_Block_Action(BlockTypeTuto&) {}
platform::Vec2 PuzzlePlaytuto::getBlockOriPos_WorldPosition(const BlockTypeTuto&) const { return platform::Vec2(); }
