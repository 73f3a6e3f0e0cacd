// The idle hint's pieces: the driver that picks what to suggest (the searches themselves are in
// PuzzlePlayGuideLines.cpp), the nudge of the block to move and the stops that end a hint.
#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "board/PuzzlePlay.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {
// A block's resting scale, which a stopped wiggle gives back.
constexpr float kRestScale = 0.5f;
// How far the nudge jerks the block toward the cell it should move into.
constexpr float kNudgeDistance = 20.f;
constexpr float kNudgeWait = 0.5f;
constexpr float kNudgeStep = 0.3f;
constexpr unsigned kNudgeRepeats = 4;
// The memory of shown suggestions is dropped once it holds this many and a search finds nothing new.
constexpr std::size_t kUsedListRotateAt = 7;

void stopWiggle(platform::SpriteNode* sprite, int tag) {
    if (!sprite->actionByTag(tag)) return;
    sprite->setScale(kRestScale);
    sprite->stopActionsByTag(tag);
}
}  // namespace

// ---- the nudge ----------------------------------------------------------------------------------

void PuzzlePlay::fnSearchBlockActionRun(platform::SpriteNode* sprite, const platform::Vec2& origin,
                                        const platform::Vec2& direction) {
    if (!sprite) return;
    // A sprite still nudged goes back to where it rests first.
    if (HintSprite) fnSearchBlockActionStop(nullptr, 0);
    HintSprite = sprite;
    HintPos = origin;
    const platform::Vec2 jerk = direction * kNudgeDistance;
    platform::Action* body = act::sequence({act::wait(kNudgeWait), act::moveBy(kNudgeStep, jerk),
                                            act::moveTo(kNudgeStep, origin), act::moveBy(kNudgeStep, jerk),
                                            act::moveTo(kNudgeStep, origin)});
    platform::Action* nudge = act::repeat(body, kNudgeRepeats);
    nudge->setTag(kTagHintWiggleB);
    sprite->run(nudge);
}

// Any nudged sprite other than `sprite` is put back at its origin; the record is cleared either
// way. Putting a sprite back arms the hint; forgetting the caller's own sprite leaves it where it
// is (the caller removes or moves it) but ends its nudge, which would otherwise pull it back to
// its old cell.
void PuzzlePlay::fnSearchBlockActionStop(platform::SpriteNode* sprite, int unused) {
    (void)unused;
    if (!HintSprite) return;
    if (HintSprite == sprite) {
        sprite->stopActionsByTag(kTagHintWiggleB);
        HintSprite = nullptr;
        HintPos = platform::Vec2();
        return;
    }
    if (HintSprite->actionByTag(kTagHintWiggleB)) {
        HintSprite->setPosition(HintPos);
        HintSprite->stopActionsByTag(kTagHintWiggleB);
    }
    fnSearchBlockActionStop_NoCheck();
}

void PuzzlePlay::fnSearchBlockActionStop_NoCheck() {
    HintSprite = nullptr;
    HintPos = platform::Vec2();
    HintReady = true;
}

// ---- stopping the hint --------------------------------------------------------------------------

void PuzzlePlay::MatchAble_Action_Stop(platform::SpriteNode* sprite) {
    if (!sprite) return;
    fnSpecialBlockGuideLineInit(false);
    fnSearchBlockActionStop(sprite, 0);
    auto listed = std::find(MatchAbleSprites.begin(), MatchAbleSprites.end(), sprite);
    if (listed == MatchAbleSprites.end()) return;
    stopWiggle(sprite, kTagHintWiggleA);
    MatchAbleSprites.erase(listed);
}

void PuzzlePlay::MatchAble_Action_AllStop(bool fade) {
    for (platform::SpriteNode* sprite : MatchAbleSprites) {
        if (sprite) stopWiggle(sprite, kTagHintWiggleA);
    }
    // The nudged sprite, wiggling or not, is put back rather than left running after its record
    // is gone.
    if (HintSprite) fnSearchBlockActionStop(nullptr, 0);
    fnSearchBlockActionStop_NoCheck();
    fnSpecialBlockGuideLineInit(fade);
    MatchAbleSprites.clear();
}

// ---- the idle hint's searches -------------------------------------------------------------------

bool PuzzlePlay::fnSearchBlockConvex() {
    if (!IsPlayGame) {
        IdleTime = 0.f;
        return false;
    }
    platform::log("[PuzzlePlay] fnSearchBlockConvex");
    MatchAble_Action_AllStop(false);
    // The special-block suggestions first, in their order. When one finds nothing new and the
    // memory of shown suggestions is long (kinds 1 to 5) or not empty (kind 6), the memory is
    // dropped and the kinds up to this one are tried again, so the hints rotate.
    const std::function<bool()> searches[] = {
        [this] { return fnSearch59SpecialBlockSynthesis(); }, [this] { return fnSearch59BombCreateBlock(0); },
        [this] { return fnSearchSpecialBlockSynthesis(); },   [this] { return fnSearchAreaBombCreateBlock(0); },
        [this] { return fnSearchLineBombCreateBlock(0); },    [this] { return fnSearchMissileCreateBlock(0); },
    };
    constexpr std::size_t kinds = std::size(searches);
    for (std::size_t k = 0; k < kinds; ++k) {
        if (searches[k]()) return true;
        const bool last = k + 1 == kinds;
        const bool rotate = last ? !GuideInfos.empty() : GuideInfos.size() >= kUsedListRotateAt;
        if (!rotate) continue;
        fnUsedGuideBlockInfoAllDestroy();
        for (std::size_t again = 0; again <= k; ++again) {
            if (searches[again]()) return true;
        }
    }
    return fnSearchMatchBlock(0);
}

void PuzzlePlay::Play_Arrow_Effect() { platform::log("[PuzzlePlay] Play_Arrow_Effect"); }
