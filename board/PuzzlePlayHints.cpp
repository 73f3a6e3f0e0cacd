// Hints, items, missions and the end of a level: the parts the board core calls so far.
#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/sprite.h"

void PuzzlePlay::MatchAble_Action_AllStop(bool rearm) {
    (void)rearm;
    for (platform::SpriteNode* sprite : MatchAbleSprites) MatchAble_Action_Stop(sprite);
    MatchAbleSprites.clear();
    HintReady = true;
}

void PuzzlePlay::MatchAble_Action_Stop(platform::SpriteNode* sprite) {
    if (!sprite) return;
    sprite->stopActionByTag(kTagHintWiggleA);
    sprite->stopActionByTag(kTagHintWiggleB);
}

void PuzzlePlay::fnSearchBlockConvex() { platform::log("[PuzzlePlay] fnSearchBlockConvex"); }

void PuzzlePlay::fnSpecialBlockGuideLineInit(bool show) { GuideLineOn = show; }

void PuzzlePlay::Play_Arrow_Effect() { platform::log("[PuzzlePlay] Play_Arrow_Effect"); }

void PuzzlePlay::Check_Start_Blocks() {}

void PuzzlePlay::setting_StartItem_Action() { platform::log("[PuzzlePlay] setting_StartItem_Action"); }

void PuzzlePlay::fnButlerApply() { platform::log("[PuzzlePlay] fnButlerApply"); }

void PuzzlePlay::StartItem_Action_End() { platform::log("[PuzzlePlay] StartItem_Action_End"); }

void PuzzlePlay::fnSuffleInit() { platform::log("[PuzzlePlay] fnSuffleInit"); }

void PuzzlePlay::fnSuffleProduction() { platform::log("[PuzzlePlay] fnSuffleProduction"); }

void PuzzlePlay::fnSuffleFinish() { platform::log("[PuzzlePlay] fnSuffleFinish"); }

void PuzzlePlay::Tutorial_MoveBlock(int col1, int row1, int col2, int row2) {
    platform::log("[PuzzlePlay] Tutorial_MoveBlock %d %d %d %d", col1, row1, col2, row2);
}

void PuzzlePlay::fnTutorialDelay_SpecialCrash_for_UseItem(int col, int row) {
    platform::log("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem %d %d", col, row);
}
