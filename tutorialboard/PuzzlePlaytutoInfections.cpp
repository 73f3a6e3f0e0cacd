// The demo board's infections: bad infection on the bottom layer, area infection in the block
// layer and good infection that fills, with their hits, spreads and fills.
//
// They come with the infection demonstrations; until then nothing spreads or fills.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Create_Fill_Infection_Object(int, int, int) {}
void PuzzlePlaytuto::Create_Stone_Infection_Object() {}
void PuzzlePlaytuto::Create_Ice_Infection_Object() {}
void PuzzlePlaytuto::Crash_Stone_Infection_Object(int, int, int, float) {}
void PuzzlePlaytuto::Check_Fill_Infection_Object(int, int, int) {}
