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
void PuzzlePlaytuto::CrashAction_Equal_Equal_infectionAction(int, int) {}
void PuzzlePlaytuto::CrashAction_Equal_Equal_CallBack() {}
void PuzzlePlaytuto::CrashAction_Equal_WH_CallBack() {}
void PuzzlePlaytuto::CrashAction_Equal_Boom_CallBack() {}
void PuzzlePlaytuto::Relay_WH_Crash() {}
void PuzzlePlaytuto::Relay_Boom_Crash() {}
void PuzzlePlaytuto::CrashAction_Equal_Normal_CallBack() {}
void PuzzlePlaytuto::CrashAction_WH_Boom_CallBack() {}
void PuzzlePlaytuto::CrashAction_WH_WH_CallBack() {}
void PuzzlePlaytuto::CrashAction_Boom_Boom_CallBack() {}
void PuzzlePlaytuto::CrashAction_Square_Square_CallBack() {}
