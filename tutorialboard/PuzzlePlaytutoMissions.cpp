// The demo board's mission counters, the count queries and the mission target search.
#include "tutorialboard/PuzzlePlaytuto.h"

void PuzzlePlaytuto::UpCount_BreakIceBlock() {}
void PuzzlePlaytuto::UpCount_BreakButterFly() {}
void PuzzlePlaytuto::UpCount_BreakClock() {}
void PuzzlePlaytuto::UpCount_BreakClock_2() {}
void PuzzlePlaytuto::UpCount_BreakClock_3() {}
void PuzzlePlaytuto::UpCount_BreakBoxKey() {}
void PuzzlePlaytuto::UpCount_BreakBlock1() {}
void PuzzlePlaytuto::UpCount_BreakBlock2() {}
void PuzzlePlaytuto::UpCount_BreakBlock3() {}
void PuzzlePlaytuto::UpCount_BreakBlock4() {}
void PuzzlePlaytuto::UpCount_BreakBlock5() {}
void PuzzlePlaytuto::UpCount_BreakBlock6() {}
void PuzzlePlaytuto::UpCount_BreakBlock7() {}
void PuzzlePlaytuto::UpCount_Statue_Object() {}
int PuzzlePlaytuto::getIceBlockCount(ENUM_OBJECT_ICE) const { return 0; }
int PuzzlePlaytuto::GetIceBlockCountType1() const { return 0; }
int PuzzlePlaytuto::getUseBlockCount() const { return 0; }
int PuzzlePlaytuto::getBlockCount(ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) const { return 0; }
int PuzzlePlaytuto::getStatueCount(int) const { return 0; }
int PuzzlePlaytuto::getStatueCount_EndCheck() const { return 0; }
int PuzzlePlaytuto::getBigBoxCount_at_BoxType(ENUM_BLOCK_TYPE) const { return 0; }
void PuzzlePlaytuto::setting_Mission_Info() {}
void PuzzlePlaytuto::getBlock_forMission(int, int, float) {}
void PuzzlePlaytuto::FindBlockPos_at_MissionType(int, std::vector<platform::Vec2>&) {}
