// The demo board's bomb: the blast, its shock wave, its layered explosion and the second blasts.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Boom_Crash_Part1(int, int, int, float) {}
void PuzzlePlaytuto::Boom_Crash_Part2() {}
void PuzzlePlaytuto::Boom_Crash_Part2_Big() {}
void PuzzlePlaytuto::Boom_Crash_ShockWaveAction(BlockTypeTuto&, const platform::Vec2&, int) {}
void PuzzlePlaytuto::Create_Eff_Boom(int, int, float, ENUM_BLOCK_TYPE) {}
