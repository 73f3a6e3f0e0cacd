// The task topic's four CSV tables (stand-in bodies until the tables are read).
#include "tasks/TaskInfo.h"

bool TaskInfo::loadRoomTables() { return true; }
bool TaskInfo::loadRoomSizes() { return true; }
bool TaskInfo::loadRoomRewards() { return true; }
bool TaskInfo::loadCatTables() { return true; }
