// The demo board's fall: the per-frame motion of falling blocks, their landing and the jumps
// through the area's connections.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::BlockMove_EmptyPos() {}
void PuzzlePlaytuto::setMovingFlag(bool) {}
void PuzzlePlaytuto::tick_for_moving(float) {}
bool PuzzlePlaytuto::setting_Moving_Block(MapData*, int, int, bool) { return false; }
bool PuzzlePlaytuto::Check_Before_Blocked(int, int) { return false; }
bool PuzzlePlaytuto::ConnectPoint_Moving(int, int) { return false; }
bool PuzzlePlaytuto::CreateBlock_ConnectPoint_forMoving() { return false; }
void PuzzlePlaytuto::MoveTime_at_EmptyBlock() {}
void PuzzlePlaytuto::Check_MoveBlock_for_Gravity(int, int) {}
void PuzzlePlaytuto::Action_BlockBounce_201(platform::Node*) {}
void PuzzlePlaytuto::Action_BlockBounce_202(platform::Node*) {}
void PuzzlePlaytuto::Action_BlockBounce_203(platform::Node*) {}
void PuzzlePlaytuto::Action_BlockBounce_204(platform::Node*) {}
