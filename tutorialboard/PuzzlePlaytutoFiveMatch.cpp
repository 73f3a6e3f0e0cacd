// The demo board's five-match colour clear, its lasers and the fish missile.
#include "tutorialboard/PuzzlePlaytuto.h"

// The skeleton effect comes with the five-match demonstration.
void PuzzlePlaytuto::Make_SpineEffect_FiveMatch(const platform::Vec2&) {}
// The fish missile and the colour clear come with their demonstrations.
void PuzzlePlaytuto::Serch_CrashBlock_for_Fish(BlockTypeTuto&, int, float) {}
void PuzzlePlaytuto::FiveMatchBlock_Action(ENUM_BLOCK_TYPE, const platform::Vec2&) {}
void PuzzlePlaytuto::CreateEffect_Equal_Lazer(BlockTypeTuto&, const platform::Vec2&, float, float) {}
void PuzzlePlaytuto::CBEqualLazerFinish(platform::Node*, const platform::Vec2&) {}
void PuzzlePlaytuto::fnEqualBlackShakeAction(platform::SpriteNode*) {}
void PuzzlePlaytuto::CreateLazerEffectAni(platform::Node*) {}
BigBlockInfoTuto* PuzzlePlaytuto::getBigBlockInfo_at_MapPos_for_Missile(int, int) { return nullptr; }
