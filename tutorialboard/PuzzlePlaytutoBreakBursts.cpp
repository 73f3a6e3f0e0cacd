// The bursts of picture fragments that the demo board's layer obstacles show when they break.
#include "tutorialboard/PuzzlePlaytuto.h"

// The bursts come with the obstacle demonstrations.
void PuzzlePlaytuto::CreateEffect_LockCrash(const platform::Vec2&) {}
void PuzzlePlaytuto::CreateEffect_IceCrash(const platform::Vec2&, int) {}
void PuzzlePlaytuto::CreateEffect_IceCoverCrash(const platform::Vec2&, int) {}
void PuzzlePlaytuto::CreateEffect_InfectIceCrash(const platform::Vec2&) {}
void PuzzlePlaytuto::CreateEffect_InfectStoneCrash(const platform::Vec2&) {}
void PuzzlePlaytuto::CreateEffect_StoneCrash(const platform::Vec2&, int) {}
void PuzzlePlaytuto::CreateEffect_ButterFlyCrash(const platform::Vec2&, int) {}
void PuzzlePlaytuto::CreateEffect_BoxCrash(const platform::Vec2&, int) {}
void PuzzlePlaytuto::CreateEffect_BreakLightCircle(const platform::Vec2&) {}
