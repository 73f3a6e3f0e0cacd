// The demo board's five-match colour clear, its lasers and the fish missile.
#include "tutorialboard/PuzzlePlaytuto.h"

// The skeleton effect comes with the five-match demonstration.
void PuzzlePlaytuto::Make_SpineEffect_FiveMatch(const platform::Vec2&) {}
