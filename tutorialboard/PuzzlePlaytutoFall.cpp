// The demo board's fall: the per-frame motion of falling blocks, the connections and the refill.
#include "tutorialboard/PuzzlePlaytuto.h"

// The motion runs only while blocks are falling (Moving); the fall itself comes with the demo turn.
void PuzzlePlaytuto::tick_for_moving(float) {}
