// The bursts of picture fragments that the demo board's layer obstacles show when they break.
#include "tutorialboard/PuzzlePlaytuto.h"

// The bursts come with the obstacle demonstrations.
void PuzzlePlaytuto::CreateEffect_InfectIceCrash(const platform::Vec2&) {}
void PuzzlePlaytuto::CreateEffect_LockCrash(const platform::Vec2&) {}
