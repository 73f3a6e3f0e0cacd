// Firing special blocks and the combinations of two specials.
//
// The kinds' own effects (line sweeps, blasts, the colour clear, the fish's missile) and the full
// combination shows are not on this board yet: a fired special, and a combination, removes its
// own blocks quietly and lets the board fall, so that every turn still ends.
#include <string>

#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "fx/SpineManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

constexpr int kExplosionCue = 12;
constexpr int kSpecialCastCue = 13;
constexpr float kWebFade = 0.1f;
constexpr float kFiredFallWait = 0.4f;
constexpr float kCombinationFallWait = 0.3f;
constexpr const char* kSpineFolder = "Img/play/spine/effect/";
constexpr int kSpineZ = 10000;
constexpr const char* kCoinFrame = "block_special_coin_01.png";
constexpr int kTagGuideLockRelease = 542843;
constexpr float kGuideLockHold = 4.f;

// Coins that a fired special sends to the coin counter during the end bonus.
int bonusCoins(ENUM_SPECIAL_BLOCK_TYPE kind) {
    switch (kind) {
        case SPECIAL_ROW:
        case SPECIAL_COLUMN:
        case SPECIAL_FISH: return 1;
        case SPECIAL_BOMB: return 2;
        case SPECIAL_FIVE_MATCH: return 3;
        default: return 0;
    }
}

// Reads and frees two separately allocated integers; false when either is missing.
bool takeCell(int* col, int* row, int& c, int& r) {
    const bool ok = col && row;
    if (ok) {
        c = *col;
        r = *row;
    }
    delete col;
    delete row;
    return ok;
}

}  // namespace

// Fires the kind of (col, row). `deferred` is the relays' and the end bonus' form: no extra delay,
// its own log lines and skeletal animation names.
int PuzzlePlay::fireSpecialKind(BlockType& block, int col, int row, float delay, bool deferred) {
    const ENUM_SPECIAL_BLOCK_TYPE kind = block.Special;
    const platform::Vec2 centre = BlockPos[row][col];
    int result = 0;
    bool ownEffect = false;
    switch (kind) {
        case SPECIAL_ROW:
        case SPECIAL_COLUMN:
            if (!EqualCrashAnimation) {
                stopActionsByTag(kTagFall);
                if (deferred) platform::log(kind == SPECIAL_ROW ? "stopAllActions Point :: 3" : "stopAllActions Point :: 4");
            }
            // The line sweep would start here with `delay`.
            if (kind == SPECIAL_ROW) {
                ++BreakSpecialLineWidth;
                result = 1;
            } else {
                ++BreakSpecialLineHeight;
                result = 2;
            }
            ownEffect = true;
            break;
        case SPECIAL_BOMB:
            if (!EqualCrashAnimation) {
                stopActionsByTag(kTagFall);
                if (deferred) platform::log("stopAllActions Point :: 5");
            }
            // The blast would start here, `delay` + 0.2 s from now (at once when deferred).
            ++BreakSpecialBoom;
            if (SpineManager* spine = SpineManager::getInstance()) {
                spine->MakeSpine_Delay(kSpineFolder, "06", this, kSpineZ, centre, 1.f, 1.f, 1.f,
                                       deferred ? "animation" : "animation2", 0.f, false);
            }
            fnSoundControllAtIndex(kExplosionCue);
            result = 3;
            ownEffect = true;
            break;
        case SPECIAL_BOTTOM_HIT_1:
        case SPECIAL_BOTTOM_HIT_2:
            Crash_Ice_Object(IceObjects[row][col]);
            Crash_Ice_Infection_Object(IceObjects[row][col]);
            result = 4;
            break;
        case SPECIAL_FIVE_MATCH:
            if (deferred) {
                platform::log("stopAllActions Point :: 6");
                stopActionsByTag(kTagFall);
            } else {
                fnSoundControllAtIndex(kSpecialCastCue);
            }
            // The colour clear would start here.
            ++BreakSpecialFiveCrash;
            result = 5;
            ownEffect = true;
            break;
        case SPECIAL_FISH:
            if (deferred) platform::log("stopAllActions Point :: 7");
            // The missile and the four-neighbour hit would start here. The missile's target flag
            // is not set: with no missile in flight nothing would ever clear it.
            ++BreakSpecialFish;
            if (!deferred) {
                if (SpineManager* spine = SpineManager::getInstance()) {
                    spine->MakeSpine_Delay(kSpineFolder, "04", this, kSpineZ, centre, 1.f, 1.f, 1.f, "animation", 0.f,
                                           false);
                }
            }
            result = 6;
            ownEffect = true;
            break;
        default:
            return 0;
    }
    (void)delay;

    if (SuccessGame) {
        const int coins = bonusCoins(kind);
        FxManager* fx = FxManager::PeekInstance();
        for (int i = 0; i < coins && fx; ++i) {
            fx->MakeEffectGetMissionForCoin(toWorld(centre), kCoinFrame, 0.f, 0.5f, [this] { UpCount_BreakCoin(); },
                                            false);
        }
    }
    if (ownEffect) {
        Delete_Block_None_Action(col, row, 0.f);
        if (!EqualCrashAnimation) fnPuzzlePlayCheckAction(kFiredFallWait, true);
    }
    return result;
}

bool PuzzlePlay::tearWebIfAny(BlockType& block) {
    if (block.TopType != 1 || !block.Sprite) return false;
    platform::Node* spider = block.Sprite->childByName("Spider");
    if (!spider) return false;
    CreateEffect_LockCrash(block.Sprite);
    spider->run(act::sequence({act::fadeOut(kWebFade), act::call([this, spider] { Remove_Delete_Effect(spider); })}));
    block.TopType = 0;
    return true;
}

int PuzzlePlay::SpecialBlock_Crash(BlockType& block, int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] SpecialBlock_Crash: no cell %d %d", col, row);
        return 0;
    }
    if (block.SkipCrash) {
        block.SkipCrash = false;
        return 0;
    }
    if (tearWebIfAny(block)) return 0;
    BlockMoveLock[row][col] = false;
    if (FxManager* fx = FxManager::PeekInstance()) fx->fnBlockTouchEffectFinish(block.Sprite);
    return fireSpecialKind(block, col, row, delay, false);
}

int PuzzlePlay::Delay_SpecialBlock_Crash(int* col, int* row) {
    int c = 0;
    int r = 0;
    if (!takeCell(col, row, c, r) || !onBoard(c, r)) {
        platform::log("[PuzzlePlay] Delay_SpecialBlock_Crash: no cell");
        return 0;
    }
    BlockMoveLock[r][c] = false;
    BlockType& block = Blocks[r][c];
    if (tearWebIfAny(block)) return 0;
    return fireSpecialKind(block, c, r, 0.f, true);
}

void PuzzlePlay::Delay_SpecialCrash_for_UseItem(int* col, int* row) {
    int c = 0;
    int r = 0;
    if (!takeCell(col, row, c, r) || !onBoard(c, r)) {
        platform::log("[PuzzlePlay] Delay_SpecialCrash_for_UseItem: no cell");
        return;
    }
    SpecialBlock_Crash(Blocks[r][c], c, r, 0.f);
}

void PuzzlePlay::BlockAction_Before_Explore(platform::SpriteNode* sprite) {
    if (!sprite || sprite->childByName("eff_union")) return;
    const float d = 0.05f;
    sprite->run(act::forever(act::sequence({
        act::moveBy(d, platform::Vec2(-2.f, 2.f)), act::moveBy(d, platform::Vec2(2.f, -2.f)),
        act::moveBy(d, platform::Vec2(2.f, -2.f)), act::moveBy(d, platform::Vec2(0.f, 2.f)),
        act::moveBy(d, platform::Vec2(0.f, 2.f)), act::moveBy(d, platform::Vec2(-2.f, -2.f)),
        act::moveBy(d, platform::Vec2(-2.f, -2.f)), act::moveBy(d, platform::Vec2(2.f, 2.f)),
    })));
    platform::SpriteNode* glow = platform::SpriteNode::createWithFrameName("eff_union.png");
    if (!glow) {
        platform::log("[PuzzlePlay] no sprite frame eff_union.png");
        return;
    }
    glow->setScale(2.f);
    glow->setGlobalZOrder(2.f);
    const platform::Size size = sprite->contentSize();
    glow->setPosition(platform::Vec2(size.width * 0.5f, size.height * 0.5f));
    sprite->addChild(glow, 10000, "eff_union");
    glow->run(act::forever(act::sequence({act::fadeTo(0.1f, 0), act::fadeTo(0.1f, 100)})));
}

void PuzzlePlay::EqualBlock_Crash_End() {
    EqualCrashAnimation = false;
    Crash_Stone_Play();
}

// ---- to be built ----

void PuzzlePlay::setTraceSink(TraceSink) {
}

void PuzzlePlay::traceFiring(const char*, int, int, float) const {
}

void PuzzlePlay::traceCombination(const char*, int, int, int, int, float) const {
}

void PuzzlePlay::Relay_WH_Crash(ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

void PuzzlePlay::Relay_Boom_Crash(ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

void PuzzlePlay::Relay_Fish_Crash(ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

bool PuzzlePlay::SpecialBlock_Crash_EndingAction(BlockType&, int, int, float) {
    return false;
}

void PuzzlePlay::Serch_CrashBlock_for_Fish(BlockType&, int, float) {
}
