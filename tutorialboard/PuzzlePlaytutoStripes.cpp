// The demo board's rocket and comet effects of the line clears.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Create_Eff_Stripe(int, int, int, float, bool) {}
void PuzzlePlaytuto::Create_Eff_Stripe2(int, int, int, float) {}
void PuzzlePlaytuto::Create_Eff_Stripe_WB(int, int, int, float) {}
