// Building the demo board's obstacle layers: drop objects, stone tiles and butterfly stones, the top
// layer, the bottom layer and the hidden objects, the connection and exit pictures, the palette.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::CreateMapObject_Stone_ActionPlay() {}
void PuzzlePlaytuto::CreateMapObject_Stone() {}
void PuzzlePlaytuto::CreateMapObject_Stone_Crash_ActionPlay() {}
void PuzzlePlaytuto::CreateMapObject_Stone_Crash() {}
void PuzzlePlaytuto::CreateMapObject_Stone_Butterfly_Action() {}
void PuzzlePlaytuto::CreateMapObject_Stone_Butterfly() {}
void PuzzlePlaytuto::CreateMapBlock_ForTop() {}
void PuzzlePlaytuto::CreateMapObject_Ice_ActionPlay() {}
void PuzzlePlaytuto::CreateMapObject_Ice() {}
void PuzzlePlaytuto::CreateMapObject_Statue() {}
void PuzzlePlaytuto::CreateConnection_IN_Image() {}
void PuzzlePlaytuto::CreateObjectOutGate_Image() {}
void PuzzlePlaytuto::setting_Color() {}
void PuzzlePlaytuto::Make_GoodInfection_Effect(platform::Node*) {}
void PuzzlePlaytuto::CreateMapObject_Hole() {}
void PuzzlePlaytuto::CreateMapObject_TopLine() {}
void PuzzlePlaytuto::CreateMapObject_TopLine_ActionPlay() {}
void PuzzlePlaytuto::Check_Hole_Direction(int, int) {}
