// The seven rooms of the home (stand-in: no room is made until the rooms are built).
#include "home/Rooms.h"

BackGroundState* getRoomInstance(int) { return nullptr; }
bool destroyRoomInstance(BackGroundState*) { return false; }
