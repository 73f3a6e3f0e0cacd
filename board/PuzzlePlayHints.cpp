// Hints, items, missions and the end of a level: the parts the board core calls so far.
#include <algorithm>

#include "board/PuzzlePlay.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace {
// A block's resting scale, which a stopped wiggle gives back.
constexpr float kRestScale = 0.5f;

void stopWiggle(platform::SpriteNode* sprite, int tag) {
    if (!sprite->actionByTag(tag)) return;
    sprite->setScale(kRestScale);
    sprite->stopActionsByTag(tag);
}
}  // namespace

void PuzzlePlay::MatchAble_Action_AllStop(bool rearm) {
    (void)rearm;
    for (platform::SpriteNode* sprite : MatchAbleSprites) {
        if (sprite) stopWiggle(sprite, kTagHintWiggleA);
    }
    MatchAbleSprites.clear();
    HintReady = true;
}

void PuzzlePlay::MatchAble_Action_Stop(platform::SpriteNode* sprite) {
    if (!sprite) return;
    sprite->stopActionByTag(kTagHintWiggleB);
    auto listed = std::find(MatchAbleSprites.begin(), MatchAbleSprites.end(), sprite);
    if (listed == MatchAbleSprites.end()) return;
    stopWiggle(sprite, kTagHintWiggleA);
    MatchAbleSprites.erase(listed);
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

void PuzzlePlay::fnTutorialDelay_SpecialCrash_for_UseItem(int col, int row) {
    platform::log("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem %d %d", col, row);
}
