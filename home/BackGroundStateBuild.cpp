// The task build show of a room (stand-in: a finished task changes nothing here yet).
#include "home/BackGroundState.h"

void BackGroundState::BuildAction(BackGround*, DataInfo::tTaskOpenTable) {}
void BackGroundState::BuildCatAction(BackGround*, int) {}
