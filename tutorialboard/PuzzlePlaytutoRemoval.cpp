// Block removal on the demo board and the hits of a match on its neighbours.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Delete_Block_Action(int, int, float) {}
void PuzzlePlaytuto::Delete_Block_None_Action(int, int, float) {}
void PuzzlePlaytuto::Delete_Block_Action_Skip(int, int, float) {}
void PuzzlePlaytuto::Delay_RemoveBlock(platform::Node*, int, int) {}
void PuzzlePlaytuto::Delete_Block(platform::Node*) {}
void PuzzlePlaytuto::Remove_Delete_Effect(platform::Node*) {}
void PuzzlePlaytuto::CrashBlock_at_Point(int, int, float) {}
void PuzzlePlaytuto::Check_BlockAround_Crash(int, int, float, bool) {}
bool PuzzlePlaytuto::isPossible_CrashBlock(const BlockTypeTuto&) const { return false; }
void PuzzlePlaytuto::setBlockMoveAction_Lock(int, int, bool) {}
void PuzzlePlaytuto::Create_Delete_Effect(platform::Node*) {}
void PuzzlePlaytuto::DelayAction_BitmapFont(platform::Node*) {}
void PuzzlePlaytuto::Remove_Score_Font(platform::Node*) {}
void PuzzlePlaytuto::Create_Score_Font(platform::Node*, float, int) {}
void PuzzlePlaytuto::Create_Score_Font(platform::Node*, int, float, int) {}
