// The demo board's combinations of two swapped specials and the relays that follow them.
//
// They come with the demonstrations of the combinations; until then a swap of two specials plays
// its swap and nothing follows.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::CrashAction_Equal_Equal() {}
void PuzzlePlaytuto::CrashAction_Equal_Normal() {}
void PuzzlePlaytuto::CrashAction_Equal_WH() {}
void PuzzlePlaytuto::CrashAction_Equal_Boom() {}
void PuzzlePlaytuto::CrashAction_WH_Boom() {}
void PuzzlePlaytuto::CrashAction_WH_WH() {}
void PuzzlePlaytuto::CrashAction_Boom_Boom() {}
void PuzzlePlaytuto::CrashAction_Square_Square() {}
