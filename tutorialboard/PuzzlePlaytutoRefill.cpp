// The demo board's refill: new blocks at the create points and at the exits of the previous area's
// connections.
#include "tutorialboard/PuzzlePlaytuto.h"

bool PuzzlePlaytuto::CreateBlock_CreatePoint_forMoving() { return false; }
bool PuzzlePlaytuto::CreateBlock_CreatePoint() { return false; }
bool PuzzlePlaytuto::CreateBlock_ConnectPoint() { return false; }
