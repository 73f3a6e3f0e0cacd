// Firing the demo board's specials: the dispatcher every caller goes through, its end-bonus
// variant, the hit of a waiting bomb's bottom layer and the colour-clear end.
#include "tutorialboard/PuzzlePlaytuto.h"

int PuzzlePlaytuto::SpecialBlock_Crash(BlockTypeTuto&, int, int, float) { return 0; }
int PuzzlePlaytuto::SpecialBlock_Crash_EndingAction(BlockTypeTuto&, int, int, float) { return 0; }
void PuzzlePlaytuto::crashBottomLayerOfSpecial(int, int) {}
void PuzzlePlaytuto::EqualBlock_Crash_End() {}
void PuzzlePlaytuto::EqualBlock_Crash(BlockTypeTuto&, int, int) {}
void PuzzlePlaytuto::EqualCrash_Crash(int, int, int) {}
void PuzzlePlaytuto::CreateEffect_Equal_NormalSprite(int, int) {}
void PuzzlePlaytuto::Wave_Width(int, int) {}
void PuzzlePlaytuto::Wave_Height(int, int) {}
void PuzzlePlaytuto::CreateEffect_LineBoomCrash(const platform::Vec2&, float) {}
void PuzzlePlaytuto::Action_Quake() {}
