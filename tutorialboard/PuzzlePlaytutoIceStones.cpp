// The demo board's ice, stones and infections: the bottom-layer hits, the pending stone hits of a
// move, the statues, the drop-object exits and the spreads at the end of a turn.
//
// They come with the obstacle demonstrations; until then no hit changes a layer, no stone hit is
// pending and nothing spreads.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Crash_Ice_Object(Object_Ice_TypeTuto&) {}
void PuzzlePlaytuto::Create_Fill_Infection_Object(int, int, int) {}
void PuzzlePlaytuto::setting_StoneCrashHistory(int, int, bool) {}
bool PuzzlePlaytuto::Crash_Stone_Play() { return false; }
void PuzzlePlaytuto::Check_Statues_GetAble() {}
void PuzzlePlaytuto::ObjectCheck_Stone_1Type() {}
void PuzzlePlaytuto::Create_Stone_Infection_Object() {}
void PuzzlePlaytuto::Create_Ice_Infection_Object() {}
void PuzzlePlaytuto::Crash_Stone_Infection_Object(int, int, int, float) {}
void PuzzlePlaytuto::Crash_Stone_Object_Delay(int, int, int, float) {}
void PuzzlePlaytuto::Check_Fill_Infection_Object(int, int, int) {}
