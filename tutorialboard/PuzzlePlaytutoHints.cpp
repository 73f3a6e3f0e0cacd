// The demo board's possible-move search, the start-board check and its shuffles, the hint wiggle,
// the gravity arrows and the item-mode backdrop.
#include "tutorialboard/PuzzlePlaytuto.h"

bool PuzzlePlaytuto::Find_Match_Possible_Block() { return false; }
bool PuzzlePlaytuto::Find_Match_Possible_Block_For_Serch() { return false; }
bool PuzzlePlaytuto::Find_Match_Possible_Block_forStart() { return false; }
bool PuzzlePlaytuto::Find_SpecialBlock_For_Serch() { return false; }
bool PuzzlePlaytuto::Check_Start_Blocks() { return true; }
bool PuzzlePlaytuto::Check_Block_FirstGame(int, int) { return false; }
void PuzzlePlaytuto::Suffle_Start_Blocks() {}
void PuzzlePlaytuto::Suffle_Normal_Block() {}
void PuzzlePlaytuto::Suffle_CallBack() {}
void PuzzlePlaytuto::MatchAble_Action(BlockTypeTuto&) {}
void PuzzlePlaytuto::MatchAble_Action_AllStop() {}
void PuzzlePlaytuto::MatchAble_Action_Stop(platform::Node*) {}
void PuzzlePlaytuto::Play_Arrow_Effect() {}
void PuzzlePlaytuto::Play_Arrow_Effect_NextTarget() {}
void PuzzlePlaytuto::Remove_Arrow_Effect() {}
void PuzzlePlaytuto::setting_Dark_BackGround(bool, float, float) {}
bool PuzzlePlaytuto::isDontMove_Block(int, int) const { return false; }
