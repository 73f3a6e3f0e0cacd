#include "board/MissionInfo.h"

int MissionCountInfo::operator()(const MapDataLight*, int) const { return 0; }
int MissionCountInfo::operator()(const MapDataLight*, const PuzzlePlay*, int, bool) const { return 0; }
platform::Frame* MissionTextureInfo::operator()(const MapDataLight*, int) const { return nullptr; }
std::string MissionTextureInfo::operator()(const MapDataLight*, int, bool, bool) const { return std::string(); }
