// The combinations of two specials swapped into each other, and of a five-match with a plain block.
//
// The swap hands each combination four separately allocated integers (first column, first row,
// second column, second row; the first cell is the one the player touched). They are read and
// freed on entry. Every later step of a combination is a timed action of the board that carries
// its cells, colour and kind by value, so a step that never runs (its action stopped, the board
// cleared) leaves nothing behind.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

constexpr int kExplosionCue = 12;
constexpr int kSwooshCue = 9;
constexpr int kSwoosherCue = 18;
constexpr int kWholeBoardCue = 20;
constexpr float kCombinationFallWait = 0.3f;
constexpr int kTagBeamShake = 12123;

// Two five-matches: the ring spreads by 0.1 s per 70 points; the fall after 1.1 s.
constexpr float kRingPointsPerStep = 70.f;
constexpr float kRingStep = 0.1f;
constexpr float kWholeBoardFallWait = 1.1f;
constexpr int kZBoardEffect = 10000;

// A five-match with another special: the k-th block of the colour turns after 0.05 + 0.08 k s,
// the relay starts 2.3 s after the call.
constexpr float kMakeFirstWait = 0.05f;
constexpr float kMakeStepWait = 0.08f;
constexpr float kMakeShowDelay = 0.2f;
constexpr float kRelayWait = 2.3f;

// Two line clearers: the sweeps after 0.3 s, the fall after 0.8 s. Two bombs: radius 4, the fall
// after 0.4 s.
constexpr float kCrossSweepDelay = 0.3f;
constexpr float kCrossFallWait = 0.8f;
constexpr int kBigBlastRadius = 4;
constexpr float kBigBlastFallWait = 0.4f;

// The maker kinds of Make_SpecialBlockInfo.
constexpr int kMakeColumn = 1;
constexpr int kMakeRow = 2;
constexpr int kMakeBomb = 3;

// The two cells of a swapped pair.
struct SwapPair {
    int c1 = 0;
    int r1 = 0;
    int c2 = 0;
    int r2 = 0;
};

// Reads and frees the four separately allocated integers. False (logged) when one is missing or
// a cell lies off the board; the cells that could be read are still reported in `out`.
bool takeSwapPair(const char* operation, int* col1, int* row1, int* col2, int* row2, SwapPair& out, bool& firstOk,
                  bool& secondOk) {
    firstOk = col1 && row1;
    secondOk = col2 && row2;
    if (firstOk) {
        out.c1 = *col1;
        out.r1 = *row1;
        firstOk = onBoard(out.c1, out.r1);
    }
    if (secondOk) {
        out.c2 = *col2;
        out.r2 = *row2;
        secondOk = onBoard(out.c2, out.r2);
    }
    delete col1;
    delete row1;
    delete col2;
    delete row2;
    if (firstOk && secondOk) return true;
    platform::log("[PuzzlePlay] %s: a swapped cell is missing or off the board", operation);
    return false;
}

// Runs `fn` on the board after `wait` seconds (untagged).
void later(PuzzlePlay& board, float wait, std::function<void()> fn) {
    board.run(act::sequence({act::wait(wait), act::call(std::move(fn))}));
}

// The pending fall of the combination: as board action tag 1, replacing the one before, wait,
// then the closing call-backs and the fall.
void scheduleFall(PuzzlePlay& board, float wait, bool clearLineFlag) {
    board.stopActionsByTag(PuzzlePlay::kTagFall);
    PuzzlePlay* self = &board;
    platform::Action* fall = act::sequence({act::wait(wait), act::call([self, clearLineFlag] {
                                                self->EqualBlock_Crash_End();
                                                if (clearLineFlag) self->CrashAction_Equal_Normal_CallBack();
                                                self->BlockMove_EmptyPos();
                                            })});
    fall->setTag(PuzzlePlay::kTagFall);
    board.run(fall);
}

// A combination that cannot start (bad cells): the cells it could read are freed, and the board
// still ends its turn.
void abandonCombination(PuzzlePlay& board, const SwapPair& s, bool firstOk, bool secondOk) {
    if (firstOk) board.BlockMoveLock[s.r1][s.c1] = false;
    if (secondOk) board.BlockMoveLock[s.r2][s.c2] = false;
    scheduleFall(board, kCombinationFallWait, false);
}

// One hit on a special stone. The removal's stone hit is the same hit; it clears the cell's
// pending delayed-hit flag, which this hit leaves as it was.
void hitStoneOnce(PuzzlePlay& board, int col, int row) { board.Crash_Stone_Object(board.Blocks[row][col]); }

// Takes every "effblock" overlay of the colour-clear beams off the board.
void clearBeamOverlays(PuzzlePlay& board) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            platform::SpriteNode* s = board.Blocks[r][c].Sprite;
            platform::Node* overlay = s ? s->childByName("effblock") : nullptr;
            if (!overlay) continue;
            overlay->removeFromParentAndCleanup(true);
            s->stopActionsByTag(kTagBeamShake);
            s->setOpacity(255);
        }
    }
}

// One of the three flashes of two five-matches.
void addWholeBoardFlash(PuzzlePlay& board, const platform::Vec2& centre, int src, float rotation, float startWait,
                        float scale, float turn) {
    platform::SpriteNode* flash = platform::SpriteNode::createWithFrameName("eff_special.png");
    if (!flash) {
        platform::log("[PuzzlePlay] no sprite frame eff_special.png");
        return;
    }
    flash->setPosition(centre);
    flash->setOpacity(0);
    flash->setScale(0.1f);
    flash->setRotation(rotation);
    flash->setBlend(src, platform::blend::kOne);
    board.addChild(flash, kZBoardEffect);
    std::vector<platform::Action*> steps;
    if (startWait > 0.f) steps.push_back(act::wait(startWait));
    steps.push_back(act::together({act::scaleTo(1.f, scale), act::fadeIn(0.5f),
                                   act::sequence({act::wait(0.8f), act::fadeOut(0.2f)}), act::rotateBy(1.f, turn)}));
    steps.push_back(act::removeSelf());
    flash->run(act::sequence(steps));
}

// ---- a five-match with another special ----------------------------------------------------------

using CombinationStep = void (PuzzlePlay::*)(int, int, int, int, ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE);

struct EqualPairSettings {
    const char* name;
    ENUM_SPECIAL_BLOCK_TYPE kind;  // the kind the relay fires
    CombinationStep makeStep;
    CombinationStep endStep;
};

// The colours of the plain blocks on the board, each once, in scan order.
std::vector<ENUM_BLOCK_TYPE> plainColours(const PuzzlePlay& board) {
    std::vector<ENUM_BLOCK_TYPE> colours;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            const BlockType& b = board.Blocks[r][c];
            if (!b.Sprite || b.Special != SPECIAL_NONE || b.Type < BLOCK_COLOR_1 || b.Type > BLOCK_BALLOON) continue;
            bool seen = false;
            for (ENUM_BLOCK_TYPE t : colours) seen = seen || t == b.Type;
            if (!seen) colours.push_back(b.Type);
        }
    }
    return colours;
}

void startEqualWithSpecial(PuzzlePlay& board, const SwapPair& s, int pCol, int pRow, const EqualPairSettings& k) {
    board.stopActionsByTag(PuzzlePlay::kTagFall);
    board.EqualCrashAnimation = true;
    board.BreakSpecialFiveCrash += 1;

    const bool fiveFirst = board.Blocks[s.r1][s.c1].Special == SPECIAL_FIVE_MATCH;
    const int partnerCol = fiveFirst ? s.c2 : s.c1;
    const int partnerRow = fiveFirst ? s.r2 : s.r1;
    board.BlockAction_Before_Explore(board.Blocks[partnerRow][partnerCol].Sprite);

    PuzzlePlay* self = &board;
    const std::vector<ENUM_BLOCK_TYPE> colours = plainColours(board);
    ENUM_BLOCK_TYPE colour = board.Blocks[partnerRow][partnerCol].Type;
    if (!colours.empty()) {
        colour = colours[std::size_t(platform::random::randInt(0, int(colours.size()) - 1))];
        board.Blocks[s.r1][s.c1].Type = colour;
        board.Blocks[s.r2][s.c2].Type = colour;
        int k_th = 0;
        for (int r = 0; r < PuzzlePlay::kRows; ++r) {
            for (int c = 0; c < PuzzlePlay::kCols; ++c) {
                const BlockType& b = board.Blocks[r][c];
                if (b.Type == BLOCK_EMPTY || b.Type != colour || b.Special != SPECIAL_NONE || board.BlockMoveLock[r][c]) {
                    continue;
                }
                const float wait = kMakeFirstWait + kMakeStepWait * float(k_th++);
                const CombinationStep make = k.makeStep;
                const ENUM_SPECIAL_BLOCK_TYPE kind = k.kind;
                later(board, wait, [self, make, pCol, pRow, c, r, colour, kind] {
                    (self->*make)(pCol, pRow, c, r, colour, kind);
                });
            }
        }
    }
    board.EqualCrashAnimation = true;
    const CombinationStep end = k.endStep;
    const ENUM_SPECIAL_BLOCK_TYPE kind = k.kind;
    later(board, kRelayWait, [self, end, s, colour, kind] { (self->*end)(s.c1, s.r1, s.c2, s.r2, colour, kind); });
}

// A block of the colour turns into the new special under a beam from the five-match's cell.
void makeFromColour(PuzzlePlay& board, const char* operation, int pCol, int pRow, int col, int row,
                    ENUM_BLOCK_TYPE colour, const std::function<int()>& makerKind) {
    if (!onBoard(pCol, pRow) || !onBoard(col, row)) {
        platform::log("[PuzzlePlay] %s: no cell %d %d / %d %d", operation, pCol, pRow, col, row);
        return;
    }
    BlockType& b = board.Blocks[row][col];
    if (b.Type != colour || b.Special != SPECIAL_NONE) return;
    board.CreateEffect_Equal_Lazer(b, board.BlockPos[pRow][pCol], 0.f, 0.f);
    switch (b.TopType) {
        case 0: board.Make_SpecialBlockInfo(b, makerKind(), col, row, 1, false, kMakeShowDelay, false); break;
        case 1: board.tearWebIfAny(b); break;
        case 2: board.CrashObject_Box(col, row); break;
        default: break;
    }
}

// The end of the conversion: the five-match leaves quietly and the relay fires the colour's specials.
void finishEqualWithSpecial(PuzzlePlay& board, const char* operation, int c1, int r1, int c2, int r2,
                            ENUM_BLOCK_TYPE colour, ENUM_SPECIAL_BLOCK_TYPE kind, const char* logLine,
                            void (PuzzlePlay::*relay)(ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE)) {
    if (!onBoard(c1, r1) || !onBoard(c2, r2)) {
        platform::log("[PuzzlePlay] %s: no cell %d %d / %d %d", operation, c1, r1, c2, r2);
        scheduleFall(board, kCombinationFallWait, false);
        return;
    }
    if (logLine) platform::log("%s", logLine);
    board.stopActionsByTag(PuzzlePlay::kTagFall);
    board.EqualCrashAnimation = true;
    if (board.Blocks[r2][c2].Special == SPECIAL_FIVE_MATCH) {
        board.Delete_Block_None_Action(c2, r2, 0.f);
    } else {
        board.Delete_Block_None_Action(c1, r1, 0.f);
    }
    board.BlockMoveLock[r1][c1] = false;
    board.BlockMoveLock[r2][c2] = false;
    clearBeamOverlays(board);
    (board.*relay)(colour, kind);
}

// The whole-board clear from a cell (two five-matches): three flashes from the cell, every
// block removed in rings of distance from it, drop objects left, stones hit once, webs torn,
// boxes hit, then the fall. `cue` plays the clear's sound first.
void clearWholeBoard(PuzzlePlay& board, int col, int row, bool cue, const char* caller) {
    board.EqualCrashAnimation = true;
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] %s: no cell %d %d", caller, col, row);
        scheduleFall(board, kCombinationFallWait, false);
        return;
    }
    if (cue) board.fnSoundControllAtIndex(kWholeBoardCue);
    const platform::Vec2 centre = board.BlockPos[row][col];
    addWholeBoardFlash(board, centre, platform::blend::kOne, 0.f, 0.f, 3.0f, 180.f);
    addWholeBoardFlash(board, centre, platform::blend::kOneMinusDstColor, 90.f, 0.1f, 2.5f, -180.f);
    addWholeBoardFlash(board, centre, platform::blend::kOneMinusDstColor, 180.f, 0.3f, 2.5f, -180.f);

    for (int r = 0; r < board_geometry::kRows; ++r) {
        for (int c = 0; c < board_geometry::kCols; ++c) {
            BlockType& b = board.Blocks[r][c];
            const float delay = board.BlockPos[r][c].distance(centre) / kRingPointsPerStep * kRingStep;
            if (b.TopType == 1) {
                board.tearWebIfAny(b);
            } else if (b.TopType == 2) {
                board.CrashObject_Box(c, r);
            } else if (b.TopType == 0 && b.Sprite) {
                switch (b.Type) {
                    case BLOCK_DROP_OBJECT_1:
                    case BLOCK_DROP_OBJECT_2:
                    case BLOCK_DROP_OBJECT_3: break;
                    case BLOCK_BUTTERFLY_STONE: hitStoneOnce(board, c, r); break;
                    default: board.Delete_Block_Action(c, r, delay); break;
                }
            }
        }
    }
    scheduleFall(board, kWholeBoardFallWait, false);
}

const EqualPairSettings kEqualWH{"CrashAction_Equal_WH", SPECIAL_ROW, &PuzzlePlay::CrashAction_Equal_WH_DelayMakeBlock,
                                 &PuzzlePlay::CrashAction_Equal_WH_CallBack};
const EqualPairSettings kEqualBoom{"CrashAction_Equal_Boom", SPECIAL_BOMB,
                                   &PuzzlePlay::CrashAction_Equal_Boom_DelayMakeBlock,
                                   &PuzzlePlay::CrashAction_Equal_Boom_CallBack};

}  // namespace

// ---- two five-matches ---------------------------------------------------------------------------

void PuzzlePlay::CrashAction_Equal_Equal() {
    // Both five-matches stand on the cells of the swap; the whole board is cleared from its target.
    traceCombination("CrashAction_Equal_Equal", ChangeCells[2], ChangeCells[3], ChangeCells[0], ChangeCells[1], 0.f);
    platform::log("stopAllActions Point :: 16");
    stopActionsByTag(kTagFall);
    EqualCrashAnimation = true;
    BreakSpecialFiveCrash += 2;
    CrashAction_Equal_Equal_CallBack(ChangeCells[0], ChangeCells[1]);
}

void PuzzlePlay::CrashAction_Equal_Equal_CallBack(int col, int row) {
    clearWholeBoard(*this, col, row, true, "CrashAction_Equal_Equal_CallBack");
}

void PuzzlePlay::CrashAction_Dynamite_CallBack(int* col, int* row) {
    if (!col || !row) {
        platform::log("[PuzzlePlay] CrashAction_Dynamite_CallBack: no cell");
        return;
    }
    clearWholeBoard(*this, *col, *row, false, "CrashAction_Dynamite_CallBack");
}

void PuzzlePlay::CrashAction_Equal_Equal_infectionAction(int col, int row) { CrashAction_Equal_Equal_CallBack(col, row); }

// ---- a five-match with a plain block ------------------------------------------------------------

void PuzzlePlay::CrashAction_Equal_Normal(int* col1, int* row1, int* col2, int* row2) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair("CrashAction_Equal_Normal", col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(*this, s, firstOk, secondOk);
        return;
    }
    traceCombination("CrashAction_Equal_Normal", s.c1, s.r1, s.c2, s.r2, 0.f);
    platform::log("stopAllActions Point :: 17");
    stopActionsByTag(kTagFall);
    const bool fiveFirst = Blocks[s.r1][s.c1].Special == SPECIAL_FIVE_MATCH;
    const int fc = fiveFirst ? s.c1 : s.c2;
    const int fr = fiveFirst ? s.r1 : s.r2;
    const ENUM_BLOCK_TYPE colour = fiveFirst ? Blocks[s.r2][s.c2].Type : Blocks[s.r1][s.c1].Type;
    Crash_Stone_Infection_Object(fc, fr, 0.f);
    Crash_Stone_Object_Delay(fc, fr, 0.f);
    Create_Fill_Infection_Object(fc, fr, 0);
    Delete_Block_None_Action(fc, fr, 0.f);
    BlockMoveLock[s.r1][s.c1] = false;
    BlockMoveLock[s.r2][s.c2] = false;
    FiveMatchBlock_Action(colour, BlockPos[fr][fc]);
    BreakSpecialFiveCrash += 1;
}

void PuzzlePlay::CrashAction_Equal_Normal_CallBack() { EqualCrashAnimation = false; }

// ---- a five-match with a line clearer or a bomb -------------------------------------------------

void PuzzlePlay::CrashAction_Equal_WH(int* col1, int* row1, int* col2, int* row2, const platform::Vec2& p) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair(kEqualWH.name, col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(*this, s, firstOk, secondOk);
        return;
    }
    traceCombination(kEqualWH.name, s.c1, s.r1, s.c2, s.r2, 0.f);
    int pc = int(p.x);
    int pr = int(p.y);
    if (!onBoard(pc, pr)) {
        platform::log("[PuzzlePlay] CrashAction_Equal_WH: no cell %d %d for the beams, the target cell is used", pc, pr);
        pc = s.c2;
        pr = s.r2;
    }
    startEqualWithSpecial(*this, s, pc, pr, kEqualWH);
}

void PuzzlePlay::CrashAction_Equal_Boom(int* col1, int* row1, int* col2, int* row2, const platform::Vec2& p) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair(kEqualBoom.name, col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(*this, s, firstOk, secondOk);
        return;
    }
    traceCombination(kEqualBoom.name, s.c1, s.r1, s.c2, s.r2, 0.f);
    int pc = int(p.x);
    int pr = int(p.y);
    if (!onBoard(pc, pr)) {
        platform::log("[PuzzlePlay] CrashAction_Equal_Boom: no cell %d %d for the beams, the target cell is used", pc,
                      pr);
        pc = s.c2;
        pr = s.r2;
    }
    startEqualWithSpecial(*this, s, pc, pr, kEqualBoom);
}

void PuzzlePlay::CrashAction_Equal_WH_DelayMakeBlock(int pCol, int pRow, int col, int row, ENUM_BLOCK_TYPE colour,
                                                     ENUM_SPECIAL_BLOCK_TYPE) {
    // Each block draws its own line: a column or a row clearer.
    makeFromColour(*this, "CrashAction_Equal_WH_DelayMakeBlock", pCol, pRow, col, row, colour,
                   [] { return platform::random::randInt(kMakeColumn, kMakeRow); });
}

void PuzzlePlay::CrashAction_Equal_Boom_DelayMakeBlock(int pCol, int pRow, int col, int row, ENUM_BLOCK_TYPE colour,
                                                       ENUM_SPECIAL_BLOCK_TYPE) {
    makeFromColour(*this, "CrashAction_Equal_Boom_DelayMakeBlock", pCol, pRow, col, row, colour,
                   [] { return kMakeBomb; });
}

void PuzzlePlay::CrashAction_Equal_WH_CallBack(int col1, int row1, int col2, int row2, ENUM_BLOCK_TYPE colour,
                                               ENUM_SPECIAL_BLOCK_TYPE kind) {
    if (onBoard(col1, row1)) BlockMoveLock[row1][col1] = true;
    finishEqualWithSpecial(*this, "CrashAction_Equal_WH_CallBack", col1, row1, col2, row2, colour, kind,
                           "stopAllActions Point :: 19", &PuzzlePlay::Relay_WH_Crash);
}

void PuzzlePlay::CrashAction_Equal_Boom_CallBack(int col1, int row1, int col2, int row2, ENUM_BLOCK_TYPE colour,
                                                 ENUM_SPECIAL_BLOCK_TYPE kind) {
    finishEqualWithSpecial(*this, "CrashAction_Equal_Boom_CallBack", col1, row1, col2, row2, colour, kind, nullptr,
                           &PuzzlePlay::Relay_Boom_Crash);
}

// ---- two line clearers, a line clearer with a bomb, two bombs -----------------------------------

void PuzzlePlay::CrashAction_WH_WH(int* col1, int* row1, int* col2, int* row2) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair("CrashAction_WH_WH", col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(*this, s, firstOk, secondOk);
        return;
    }
    traceCombination("CrashAction_WH_WH", s.c1, s.r1, s.c2, s.r2, 0.f);
    // The row and the column through the second cell.
    Delete_Block_None_Action(s.c1, s.r1, 0.f);
    Create_Eff_Stripe(s.c2, s.r2, 0, 0.f, false);
    Create_Eff_Stripe(s.c2, s.r2, 1, 0.f, false);
    fnSoundControllAtIndex(kSwooshCue);
    Width_Crash(s.c2, s.r2, kCrossSweepDelay);
    Height_Crash(s.c2, s.r2, kCrossSweepDelay, 0);
    scheduleFall(*this, kCrossFallWait, false);
    BlockMoveLock[s.r1][s.c1] = false;
    BlockMoveLock[s.r2][s.c2] = false;
}

void PuzzlePlay::CrashAction_WH_Boom(int* col1, int* row1, int* col2, int* row2) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair("CrashAction_WH_Boom", col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(*this, s, firstOk, secondOk);
        return;
    }
    traceCombination("CrashAction_WH_Boom", s.c1, s.r1, s.c2, s.r2, 0.f);
    // Three rows and three columns centred on the second cell.
    const int c = s.c2;
    const int r = s.r2;
    later(*this, 0.f, [this, c, r] { Create_Eff_Stripe2(c, r, 0, 0.f); });
    Delete_Block_None_Action(s.c1, s.r1, 0.f);
    Delete_Block_None_Action(s.c2, s.r2, 0.f);
    const float columns = Height_Crash_ThreeLine(c, r, 0.f);
    const float rows = Width_Crash_ThreeLine(c, r, 0.f);
    Action_Quake();
    later(*this, 0.f, [this] { fnSoundControllAtIndex(kSwoosherCue); });
    scheduleFall(*this, columns > rows ? columns : rows, true);
    EqualCrashAnimation = true;
    BlockMoveLock[s.r1][s.c1] = false;
    BlockMoveLock[s.r2][s.c2] = false;
}

void PuzzlePlay::CrashAction_Boom_Boom(int* col1, int* row1, int* col2, int* row2) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair("CrashAction_Boom_Boom", col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(*this, s, firstOk, secondOk);
        return;
    }
    traceCombination("CrashAction_Boom_Boom", s.c1, s.r1, s.c2, s.r2, 0.f);
    Delete_Block_None_Action(s.c1, s.r1, 0.f);
    fnSoundControllAtIndex(kExplosionCue);
    Boom_Crash_Part1(s.c2, s.r2, kBigBlastRadius, 0.f);
    // Replaces the blast's own pending fall.
    scheduleFall(*this, kBigBlastFallWait, false);
    BlockMoveLock[s.r1][s.c1] = false;
    BlockMoveLock[s.r2][s.c2] = false;
}

// ---- pairs with a fish ----------------------------------------------------------------------------

namespace {

constexpr float kFishPairFallWait = 0.5f;
constexpr float kFishFishMissileStep = 0.1f;
constexpr int kFishFishMissiles = 3;
constexpr int kFishFishBlastRadius = 1;

// The missile payloads of the fish.
constexpr int kMissilePlain = 0;
constexpr int kMissileRow = 1;
constexpr int kMissileColumn = 2;
constexpr int kMissileBomb = 3;

// A fish with a line clearer or a bomb: one missile of the partner's payload from the first cell,
// both blocks removed quietly, the four neighbours of the second cell struck, the fall after 0.5 s.
// The bomb's pair frees its cells before the strikes, the line clearers' after them.
void fishWithSpecial(PuzzlePlay& board, const SwapPair& s, int payload, bool unlockFirst) {
    board.Serch_CrashBlock_for_Fish(board.Blocks[s.r1][s.c1], payload, 0.f);
    board.BreakSpecialFish += 1;
    board.Delete_Block_None_Action(s.c1, s.r1, 0.f);
    board.Delete_Block_None_Action(s.c2, s.r2, 0.f);
    if (unlockFirst) {
        board.BlockMoveLock[s.r1][s.c1] = false;
        board.BlockMoveLock[s.r2][s.c2] = false;
    }
    board.Square_Crash(s.c2 - 1, s.r2, 0);
    board.Square_Crash(s.c2, s.r2 + 1, 0);
    board.Square_Crash(s.c2 + 1, s.r2, 0);
    board.Square_Crash(s.c2, s.r2 - 1, 0);
    for (int d = 0; d < 4; ++d) board.Square_Crash_Effect(s.c2, s.r2, d);
    if (!unlockFirst) {
        board.BlockMoveLock[s.r1][s.c1] = false;
        board.BlockMoveLock[s.r2][s.c2] = false;
    }
    scheduleFall(board, kFishPairFallWait, false);
}

void startFishWithSpecial(PuzzlePlay& board, const char* operation, int* col1, int* row1, int* col2, int* row2,
                          int payload, bool unlockFirst) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair(operation, col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(board, s, firstOk, secondOk);
        return;
    }
    board.traceCombination(operation, s.c1, s.r1, s.c2, s.r2, 0.f);
    fishWithSpecial(board, s, payload, unlockFirst);
}

const EqualPairSettings kEqualFish{"CrashAction_Square_Equal", SPECIAL_FISH,
                                   &PuzzlePlay::CrashAction_Square_Equal_DelayMakeBlock,
                                   &PuzzlePlay::CrashAction_Square_Equal_CallBack};

constexpr int kMakeFish = 5;

}  // namespace

void PuzzlePlay::CrashAction_Square_Width(int* col1, int* row1, int* col2, int* row2) {
    startFishWithSpecial(*this, "CrashAction_Square_Width", col1, row1, col2, row2, kMissileRow, false);
}

void PuzzlePlay::CrashAction_Square_Height(int* col1, int* row1, int* col2, int* row2) {
    startFishWithSpecial(*this, "CrashAction_Square_Height", col1, row1, col2, row2, kMissileColumn, false);
}

void PuzzlePlay::CrashAction_Square_Boom(int* col1, int* row1, int* col2, int* row2) {
    startFishWithSpecial(*this, "CrashAction_Square_Boom", col1, row1, col2, row2, kMissileBomb, true);
}

void PuzzlePlay::CrashAction_Square_Square(int* col1, int* row1, int* col2, int* row2) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair("CrashAction_Square_Square", col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(*this, s, firstOk, secondOk);
        return;
    }
    traceCombination("CrashAction_Square_Square", s.c1, s.r1, s.c2, s.r2, 0.f);
    // Three plain missiles from the first cell, 0.1 s apart; each later one targets after the
    // earlier ones have made their claims.
    for (int i = 0; i < kFishFishMissiles; ++i) {
        Serch_CrashBlock_for_Fish(Blocks[s.r1][s.c1], kMissilePlain, kFishFishMissileStep * float(i));
        BreakSpecialFish += 1;
    }
    Delete_Block_Action(s.c1, s.r1, 0.f);
    Delete_Block_Action(s.c2, s.r2, 0.f);
    Boom_Crash_Part1(s.c2, s.r2, kFishFishBlastRadius, 0.f);
    BlockMoveLock[s.r1][s.c1] = false;
    BlockMoveLock[s.r2][s.c2] = false;
    // Replaces the blast's own pending fall.
    scheduleFall(*this, kFishPairFallWait, false);
}

// ---- a five-match with a fish ---------------------------------------------------------------------

void PuzzlePlay::CrashAction_Square_Equal(int* col1, int* row1, int* col2, int* row2, const platform::Vec2& p) {
    SwapPair s;
    bool firstOk = false;
    bool secondOk = false;
    if (!takeSwapPair(kEqualFish.name, col1, row1, col2, row2, s, firstOk, secondOk)) {
        abandonCombination(*this, s, firstOk, secondOk);
        return;
    }
    traceCombination(kEqualFish.name, s.c1, s.r1, s.c2, s.r2, 0.f);
    int pc = int(p.x);
    int pr = int(p.y);
    if (!onBoard(pc, pr)) {
        platform::log("[PuzzlePlay] CrashAction_Square_Equal: no cell %d %d for the beams, the target cell is used", pc,
                      pr);
        pc = s.c2;
        pr = s.r2;
    }
    startEqualWithSpecial(*this, s, pc, pr, kEqualFish);
}

void PuzzlePlay::CrashAction_Square_Equal_DelayMakeBlock(int pCol, int pRow, int col, int row, ENUM_BLOCK_TYPE colour,
                                                         ENUM_SPECIAL_BLOCK_TYPE) {
    makeFromColour(*this, "CrashAction_Square_Equal_DelayMakeBlock", pCol, pRow, col, row, colour,
                   [] { return kMakeFish; });
}

void PuzzlePlay::CrashAction_Square_Equal_CallBack(int col1, int row1, int col2, int row2, ENUM_BLOCK_TYPE colour,
                                                   ENUM_SPECIAL_BLOCK_TYPE kind) {
    finishEqualWithSpecial(*this, "CrashAction_Square_Equal_CallBack", col1, row1, col2, row2, colour, kind,
                           "stopAllActions Point :: 21", &PuzzlePlay::Relay_Fish_Crash);
}
