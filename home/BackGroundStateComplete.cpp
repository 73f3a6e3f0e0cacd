// The room-complete show of a room (stand-in: a completed room changes nothing here yet).
#include "home/BackGroundState.h"

void BackGroundState::BuildAllAction(BackGround*) {}
