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

void PuzzlePlay::Boom_Crash_Part2(int radius) {
    // The second blast is not on this board yet: each pending blast only hits its cell's bottom
    // layer and turns back into a plain block, and the board settles again.
    platform::log("[PuzzlePlay] Boom_Crash_Part2 %d", radius);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockType& b = Blocks[r][c];
            if (b.Special != SPECIAL_BOTTOM_HIT_1 && b.Special != SPECIAL_BOTTOM_HIT_2) continue;
            if (b.Sprite) b.Sprite->stopActionByTag(kTagSpecialBlink);
            b.Special = SPECIAL_NONE;
            Crash_Ice_Object(IceObjects[r][c]);
            Crash_Ice_Infection_Object(IceObjects[r][c]);
        }
    }
    keepFalling();
}

void PuzzlePlay::Make_SpineEffect_FiveMatch(const platform::Vec2& pos, float hold) {
    // The charge effect, kept for `hold` seconds; the idle hint waits meanwhile.
    if (SpineManager* spine = SpineManager::getInstance()) {
        if (platform::Node* effect =
                spine->MakeSpine_Delay(kSpineFolder, "00", this, kSpineZ, pos, 1.1f, 1.1f, 1.f, "animation", 0.f, false)) {
            effect->setName("tag_fivematchSpine");
            effect->run(act::sequence({act::wait(hold), act::ease(platform::act::EaseKind::SineOut, act::scaleTo(0.15f, 0.f)),
                                       act::removeSelf()}));
        }
    }
    BlockPDGuideLock = true;
    stopActionsByTag(kTagGuideLockRelease);
    platform::Action* release = act::sequence({act::wait(kGuideLockHold), act::call([this] { setBlockPDGuideLock(false); })});
    release->setTag(kTagGuideLockRelease);
    run(release);
    fnSoundControllAtIndex(kSpecialCastCue);
}

// ---- combinations ------------------------------------------------------------------------------

void PuzzlePlay::endCombination(int* col1, int* row1, int* col2, int* row2) {
    int cells[2][2] = {};
    const bool first = takeCell(col1, row1, cells[0][0], cells[0][1]);
    const bool second = takeCell(col2, row2, cells[1][0], cells[1][1]);
    if (!first || !second) platform::log("[PuzzlePlay] combination: a cell is missing");
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 ? !first : !second) || !onBoard(cells[i][0], cells[i][1])) continue;
        BlockMoveLock[cells[i][1]][cells[i][0]] = false;
        Delete_Block_None_Action(cells[i][0], cells[i][1], 0.f);
    }
    EqualCrashAnimation = false;
    fnPuzzlePlayCheckAction(kCombinationFallWait, true);
}

void PuzzlePlay::CrashAction_Equal_Equal() {
    // Both five-matches stand on the cells of the swap.
    platform::log("stopAllActions Point :: 16");
    stopActionsByTag(kTagFall);
    BreakSpecialFiveCrash += 2;
    endCombination(new int(ChangeCells[0]), new int(ChangeCells[1]), new int(ChangeCells[2]), new int(ChangeCells[3]));
}

void PuzzlePlay::CrashAction_Equal_Normal(int* col1, int* row1, int* col2, int* row2) {
    platform::log("stopAllActions Point :: 17");
    stopActionsByTag(kTagFall);
    ++BreakSpecialFiveCrash;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Equal_WH(int* col1, int* row1, int* col2, int* row2, const platform::Vec2&) {
    ++BreakSpecialFiveCrash;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Equal_Boom(int* col1, int* row1, int* col2, int* row2, const platform::Vec2&) {
    ++BreakSpecialFiveCrash;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Equal(int* col1, int* row1, int* col2, int* row2, const platform::Vec2&) {
    ++BreakSpecialFiveCrash;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_WH_WH(int* col1, int* row1, int* col2, int* row2) {
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_WH_Boom(int* col1, int* row1, int* col2, int* row2) {
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Boom_Boom(int* col1, int* row1, int* col2, int* row2) {
    fnSoundControllAtIndex(kExplosionCue);
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Width(int* col1, int* row1, int* col2, int* row2) {
    ++BreakSpecialFish;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Height(int* col1, int* row1, int* col2, int* row2) {
    ++BreakSpecialFish;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Boom(int* col1, int* row1, int* col2, int* row2) {
    ++BreakSpecialFish;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Square(int* col1, int* row1, int* col2, int* row2) {
    BreakSpecialFish += 3;
    endCombination(col1, row1, col2, row2);
}
