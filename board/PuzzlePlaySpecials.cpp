// Firing special blocks: the dispatcher by special kind, its deferred and end-of-level forms, the
// relays that fire the specials a five-match combination has made, the glow of a block about to
// explode, the end of a colour clear and the runner's trace of firings and combinations.
//
// Timed call-backs capture their cells by value; where an operation still takes separately
// allocated integers, the copies are made only when the timed call-back runs, so a cancelled
// step (board actions stopped, board cleared) leaves nothing behind.
#include <cstdio>
#include <string>
#include <utility>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "fx/SpineManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;

using board_cells::endTouchProduction;
using board_cells::onBoard;

namespace {

constexpr int kExplosionCue = 12;
constexpr int kSpecialCastCue = 13;
constexpr int kBombRadius = 2;
constexpr float kBombExtraDelay = 0.2f;
constexpr const char* kSpineFolder = "Img/play/spine/effect/";
constexpr int kSpineZ = 10000;
constexpr const char* kCoinFrame = "block_special_coin_01.png";
constexpr float kCoinScale = 0.5f;

// Spacing of the relayed firings and the wait before a relay's closing fall.
constexpr float kRelayLineStep = 0.05f;
constexpr float kRelayBombStep = 0.08f;
constexpr float kRelayFishStep = 0.05f;  // doubled between two fish
constexpr float kRelayCloseWait = 0.4f;
constexpr float kRelayFishCloseWait = 1.4f;

// The relays' delay accumulators; each relay call spaces its firings from 0 and resets its own.
float g_relayLineDelay = 0.f;
float g_relayBombDelay = 0.f;
float g_relayFishDelay = 0.f;

// The three forms of the dispatcher.
enum class FireMode { kDirect, kDeferred, kEnding };

PuzzlePlay::TraceSink& traceSink() {
    static PuzzlePlay::TraceSink sink;
    return sink;
}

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

// A skeletal effect of the firing at the cell centre, played at once, not looping.
void playFiringSpine(PuzzlePlay& board, const char* name, const char* animation, int col, int row) {
    if (SpineManager* spine = SpineManager::getInstance()) {
        spine->MakeSpine_Delay(kSpineFolder, name, &board, kSpineZ, board.BlockPos[row][col], 1.f, 1.f, 1.f, animation,
                               0.f, false);
    }
}

// During the end bonus, the fired kind's coins fly from the cell centre to the coin counter.
void sendBonusCoins(PuzzlePlay& board, ENUM_SPECIAL_BLOCK_TYPE kind, int col, int row) {
    if (!board.SuccessGame) return;
    FxManager* fx = FxManager::PeekInstance();
    if (!fx) return;
    const platform::Vec2 start = board.toWorld(board.BlockPos[row][col]);
    const int coins = bonusCoins(kind);
    for (int i = 0; i < coins; ++i) {
        PuzzlePlay* b = &board;
        fx->MakeEffectGetMissionForCoin(start, kCoinFrame, 0.f, kCoinScale, [b] { b->UpCount_BreakCoin(); }, false);
    }
}

// The fish's four neighbours, left, up, right, down.
void hitFishNeighbours(PuzzlePlay& board, int col, int row) {
    board.Square_Crash(col - 1, row, 0);
    board.Square_Crash(col, row + 1, 0);
    board.Square_Crash(col + 1, row, 0);
    board.Square_Crash(col, row - 1, 0);
}

void showFishStreaks(PuzzlePlay& board, int col, int row) {
    for (int d = 0; d < 4; ++d) board.Square_Crash_Effect(col, row, d);
}

// The relayed firing of (col, row) after `delay`; the cell is busy until it fires.
void scheduleRelayedFiring(PuzzlePlay& board, int col, int row, float delay) {
    board.BlockMoveLock[row][col] = true;
    PuzzlePlay* b = &board;
    board.run(act::sequence({act::wait(delay), act::call([b, col, row] {
                                 b->Delay_SpecialBlock_Crash(new int(col), new int(row));
                             })}));
}

// The relay's closing sequence: the end of the colour clear and the fall, as board tag 1.
void scheduleRelayClose(PuzzlePlay& board, float wait) {
    PuzzlePlay* b = &board;
    platform::Action* close = act::sequence({act::wait(wait), act::call([b] { b->EqualBlock_Crash_End(); }),
                                             act::call([b] { b->BlockMove_EmptyPos(); })});
    close->setTag(PuzzlePlay::kTagFall);
    board.run(close);
}

}  // namespace

// ---- trace ---------------------------------------------------------------------------------------

void PuzzlePlay::setTraceSink(TraceSink sink) {
    traceSink() = std::move(sink);
}

void PuzzlePlay::traceFiring(const char* operation, int col, int row, float delay) const {
    const TraceSink& sink = traceSink();
    if (!sink) return;
    char line[160];
    std::snprintf(line, sizeof(line), "%s %d,%d delay %.3f", operation ? operation : "", col, row,
                  static_cast<double>(delay));
    sink(line);
}

void PuzzlePlay::traceCombination(const char* operation, int col1, int row1, int col2, int row2, float delay) const {
    const TraceSink& sink = traceSink();
    if (!sink) return;
    char line[160];
    std::snprintf(line, sizeof(line), "%s %d,%d %d,%d delay %.3f", operation ? operation : "", col1, row1, col2, row2,
                  static_cast<double>(delay));
    sink(line);
}

// ---- firing ----------------------------------------------------------------------------------------

// Starts the effect of the cell's kind. The direct form passes its delay on (the bomb 0.2 s
// later); the deferred form fires at once with its own log lines; the end-of-level form uses the
// end-of-level line clearers. Returns the kind's result code, 0 when nothing fired.
int PuzzlePlay::fireSpecialKind(BlockType& block, int col, int row, float delay, bool deferred) {
    const FireMode mode = deferred ? FireMode::kDeferred : FireMode::kDirect;
    const ENUM_SPECIAL_BLOCK_TYPE kind = block.Special;
    const char* operation = mode == FireMode::kDirect ? "SpecialBlock_Crash" : "Delay_SpecialBlock_Crash";
    if (mode == FireMode::kDeferred) delay = 0.f;
    int result = 0;
    switch (kind) {
        case SPECIAL_ROW:
        case SPECIAL_COLUMN:
            traceFiring(operation, col, row, delay);
            if (!EqualCrashAnimation) {
                stopActionsByTag(kTagFall);
                if (mode == FireMode::kDeferred) {
                    platform::log(kind == SPECIAL_ROW ? "stopAllActions Point :: 3" : "stopAllActions Point :: 4");
                }
            }
            if (kind == SPECIAL_ROW) {
                Width_Crash_OneLine(col, row, delay);
                ++BreakSpecialLineWidth;
                result = 1;
            } else {
                Height_Crash_OneLine(col, row, delay);
                ++BreakSpecialLineHeight;
                result = 2;
            }
            break;
        case SPECIAL_BOMB:
            traceFiring(operation, col, row, delay);
            if (!EqualCrashAnimation) {
                stopActionsByTag(kTagFall);
                if (mode == FireMode::kDeferred) platform::log("stopAllActions Point :: 5");
            }
            Boom_Crash_Part1(col, row, kBombRadius, mode == FireMode::kDirect ? delay + kBombExtraDelay : 0.f);
            ++BreakSpecialBoom;
            playFiringSpine(*this, "06", mode == FireMode::kDirect ? "animation2" : "animation", col, row);
            fnSoundControllAtIndex(kExplosionCue);
            result = 3;
            break;
        case SPECIAL_BOTTOM_HIT_1:
        case SPECIAL_BOTTOM_HIT_2:
            traceFiring(operation, col, row, delay);
            Crash_Ice_Object(IceObjects[row][col]);
            Crash_Ice_Infection_Object(IceObjects[row][col]);
            result = 4;
            break;
        case SPECIAL_FIVE_MATCH:
            traceFiring(operation, col, row, delay);
            if (mode == FireMode::kDeferred) {
                platform::log("stopAllActions Point :: 6");
                stopActionsByTag(kTagFall);
            } else {
                fnSoundControllAtIndex(kSpecialCastCue);
            }
            EqualBlock_Crash(block, col, row);
            ++BreakSpecialFiveCrash;
            result = 5;
            break;
        case SPECIAL_FISH:
            traceFiring(operation, col, row, delay);
            if (mode == FireMode::kDeferred) platform::log("stopAllActions Point :: 7");
            CellFlagA[row][col] = true;
            Serch_CrashBlock_for_Fish(block, 0, delay);
            Delete_Block_None_Action(col, row, 0.f);
            hitFishNeighbours(*this, col, row);
            if (mode == FireMode::kDeferred) showFishStreaks(*this, col, row);
            ++BreakSpecialFish;
            if (mode == FireMode::kDirect) playFiringSpine(*this, "04", "animation", col, row);
            result = 6;
            break;
        default:
            return 0;
    }
    sendBonusCoins(*this, kind, col, row);
    return result;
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
    endTouchProduction(block.Sprite);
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

bool PuzzlePlay::SpecialBlock_Crash_EndingAction(BlockType& block, int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] SpecialBlock_Crash_EndingAction: no cell %d %d", col, row);
        return false;
    }
    if (tearWebIfAny(block)) return false;
    const ENUM_SPECIAL_BLOCK_TYPE kind = block.Special;
    const char* operation = "SpecialBlock_Crash_EndingAction";
    switch (kind) {
        case SPECIAL_ROW:
        case SPECIAL_COLUMN:
            traceFiring(operation, col, row, delay);
            if (!EqualCrashAnimation) {
                stopActionsByTag(kTagFall);
                platform::log(kind == SPECIAL_ROW ? "stopAllActions Point :: 3" : "stopAllActions Point :: 4");
            }
            if (kind == SPECIAL_ROW) {
                Width_Crash_OneLine_EndingAction(col, row, delay);
                ++BreakSpecialLineWidth;
            } else {
                Height_Crash_OneLine_EndingAction(col, row, delay);
                ++BreakSpecialLineHeight;
            }
            break;
        case SPECIAL_BOMB:
            traceFiring(operation, col, row, delay);
            if (!EqualCrashAnimation) {
                stopActionsByTag(kTagFall);
                platform::log("stopAllActions Point :: 5");
            }
            Boom_Crash_Part1(col, row, kBombRadius, delay);
            ++BreakSpecialBoom;
            break;
        case SPECIAL_BOTTOM_HIT_1:
        case SPECIAL_BOTTOM_HIT_2:
            // The bottom layer still takes its hit; the result reports no firing.
            traceFiring(operation, col, row, delay);
            Crash_Ice_Object(IceObjects[row][col]);
            Crash_Ice_Infection_Object(IceObjects[row][col]);
            return false;
        case SPECIAL_FIVE_MATCH:
            traceFiring(operation, col, row, delay);
            platform::log("stopAllActions Point :: 6");
            stopActionsByTag(kTagFall);
            Moving = false;
            if (GameManager* game = GameManager::PeekInstance()) game->setTouchDisable(TOUCH_DISABLE_FIRST, false);
            EqualBlock_Crash(block, col, row);
            ++BreakSpecialFiveCrash;
            break;
        case SPECIAL_FISH:
            traceFiring(operation, col, row, delay);
            platform::log("stopAllActions Point :: 7");
            Serch_CrashBlock_for_Fish(block, 0, 0.f);
            Delete_Block_None_Action(col, row, 0.f);
            hitFishNeighbours(*this, col, row);
            showFishStreaks(*this, col, row);
            ++BreakSpecialFish;
            playFiringSpine(*this, "04", "animation", col, row);
            break;
        default:
            return false;
    }
    sendBonusCoins(*this, kind, col, row);
    return true;
}

// ---- relays ----------------------------------------------------------------------------------------

namespace {

// Fires, in row-major order from row 0, every special of `colour` that `relayed` accepts, each
// `step` seconds after the one before (the accumulator spaces them), then stops the pending fall
// and closes the relay after `closeWait`; the accumulator starts from 0 again at the next call.
template <typename Accepts>
void relaySpecials(PuzzlePlay& board, bool active, ENUM_BLOCK_TYPE colour, Accepts relayed, float& accumulator,
                   float step, const char* stopLog, float closeWait) {
    if (active) {
        for (int r = 0; r < PuzzlePlay::kRows; ++r) {
            for (int c = 0; c < PuzzlePlay::kCols; ++c) {
                const BlockType& b = board.Blocks[r][c];
                if (b.Type != colour || !relayed(b.Special)) continue;
                scheduleRelayedFiring(board, c, r, accumulator);
                accumulator += step;
            }
        }
    }
    board.stopActionsByTag(PuzzlePlay::kTagFall);
    if (stopLog) platform::log("%s", stopLog);
    scheduleRelayClose(board, closeWait);
    accumulator = 0.f;
}

}  // namespace

void PuzzlePlay::Relay_WH_Crash(ENUM_BLOCK_TYPE colour, ENUM_SPECIAL_BLOCK_TYPE kind) {
    relaySpecials(
        *this, colour != BLOCK_EMPTY && (kind == SPECIAL_ROW || kind == SPECIAL_COLUMN), colour,
        [](ENUM_SPECIAL_BLOCK_TYPE s) { return s == SPECIAL_ROW || s == SPECIAL_COLUMN; }, g_relayLineDelay,
        kRelayLineStep, "stopAllActions Point :: 11", kRelayCloseWait);
}

void PuzzlePlay::Relay_Boom_Crash(ENUM_BLOCK_TYPE colour, ENUM_SPECIAL_BLOCK_TYPE kind) {
    relaySpecials(
        *this, colour != BLOCK_EMPTY && kind == SPECIAL_BOMB, colour,
        [](ENUM_SPECIAL_BLOCK_TYPE s) { return s == SPECIAL_BOMB; }, g_relayBombDelay, kRelayBombStep,
        "stopAllActions Point :: 12", kRelayCloseWait);
}

void PuzzlePlay::Relay_Fish_Crash(ENUM_BLOCK_TYPE colour, ENUM_SPECIAL_BLOCK_TYPE kind) {
    // Fish are spaced twice as far apart; this relay writes no log line.
    relaySpecials(
        *this, colour != BLOCK_EMPTY && kind == SPECIAL_FISH, colour,
        [](ENUM_SPECIAL_BLOCK_TYPE s) { return s == SPECIAL_FISH; }, g_relayFishDelay, 2.f * kRelayFishStep,
        nullptr, kRelayFishCloseWait);
}

// ---- the glow before an explosion and the end of a colour clear --------------------------------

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
