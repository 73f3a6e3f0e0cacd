// The demo board's fixed obstacles: the magic hat, the bird house, the bush, the vase, the pinwheel
// and the cabinet.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::Make_PinWheel_Wing_setting(platform::Node*) {}
