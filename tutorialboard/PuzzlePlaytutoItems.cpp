// The demo board's three in-game items.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Make_ItemUseAction_1() {}
void PuzzlePlaytuto::Make_ItemUseAction_2() {}
void PuzzlePlaytuto::Make_ItemUseAction_3() {}
void PuzzlePlaytuto::Play_Item_Action_1() {}
void PuzzlePlaytuto::Play_Item_Action_2() {}
void PuzzlePlaytuto::Play_Item_Action_3() {}
