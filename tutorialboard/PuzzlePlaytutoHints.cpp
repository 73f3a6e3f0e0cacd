// The demo board's possible-move search, the start-board check and its shuffles, the hint wiggle,
// the gravity arrows and the item-mode backdrop.
//
// The move search walks the shared sixteen-pattern table (board/MovePatterns.h) with this board's
// own cell tests: a candidate is a block of type 1 to 7 with nothing on top and no five-match
// special; a slot is a cell isDontMove_Block accepts. It reads only the 9 x 9 grids and allocates
// nothing.
//
// The start-board check and the start-board shuffle pass are one loop (runStartBoard): ready-line
// scan, the rebuild once more than 30 passes have gone by since the last one, a pass, the search,
// and the check again when the search found a move (another pass straight away when it did not).
// Neither operation calls the other, so a board that can never pass cannot grow the stack: after
// 200 passes in one run the board is taken as it is, with a log line. The in-game shuffle's
// starting over is capped the same way.
//
// Every random draw comes from the engine's shared generator, four per attempt in the order
// column P, row P, column Q, row Q. Exchanging two cells exchanges their whole records; the sprites
// stay where they stand until the check (or the in-game shuffle's slide) puts them at their cells.
#include "tutorialboard/PuzzlePlaytuto.h"

#include <algorithm>
#include <utility>

#include "board/MovePatterns.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {

constexpr int kShuffleAttempts = 100;      // draws of P and Q in one pass
constexpr int kPassesBeforeRebuild = 30;   // the check rebuilds the layer once the count passes this
constexpr int kStartPassCap = 200;         // passes of one start-board run before the board is kept
constexpr int kNormalShuffleRounds = 200;  // times the in-game shuffle may start over
constexpr float kSlideTime = 0.2f;         // the in-game shuffle's slide of a sprite to its cell
constexpr float kMatchCheckDelay = 0.3f;   // from the slide to the match check

constexpr int kTopBox = 2;                 // m_nTopType of a box
constexpr int kClosedCell = 1;             // m_TopObject kind that closes a cell
constexpr int kSpecialBottomHit = 6;       // a special that never continues a ready line
constexpr int kSpecialFiveMatch = 8;       // the five-match special: never part of a move

// The hint wiggle's resting scales: block pictures are drawn at twice the cell size.
constexpr float kWideContent = 100.f;
constexpr float kWideRestScale = 0.5f;
constexpr float kNarrowRestScale = 1.f;

// Gravity arrows.
constexpr float kArrowStepTime = 0.15f;
constexpr float kArrowFadeTime = 0.03f;
constexpr float kArrowFadeGap = 0.12f;
constexpr std::uint8_t kArrowBrightOpacity = 150;
constexpr std::uint8_t kArrowDimOpacity = 120;
constexpr float kArrowMoveTime = 0.15f;
constexpr float kArrowTurnTime = 0.1f;

// The item-mode backdrop.
constexpr const char* kBackdropName = "tag_back";
constexpr const char* kBackdropFrame = "back_bg.png";
constexpr std::uint8_t kBackdropOpacity = 180;

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;

using board_geometry::inGrid;

bool isColourOrBalloon(int type) { return type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON; }

// A block a pattern may use: type 1 to 7, nothing on top, no five-match special.
bool isMatchCandidate(const BlockTypeTuto& b) {
    return isColourOrBalloon(b.m_eBlockType) && b.m_nTopType == 0 && b.m_eSpecialType != kSpecialFiveMatch;
}

// A block the shuffles may exchange and the check puts at its cell: type 1 to 7, nothing on top,
// no special.
bool isPlainBlock(const BlockTypeTuto& b) {
    return isColourOrBalloon(b.m_eBlockType) && b.m_nTopType == 0 && b.m_eSpecialType == SPECIAL_NONE;
}

// The search reads the candidates' colours from a copy padded by the patterns' reach on every
// side, so that a pattern reaching past the grid reads "no block".
constexpr int kPad = move_patterns::kReach;
constexpr int kSpan = kCols + 2 * kPad;
constexpr int kPaddedCells = (kRows + 2 * kPad) * kSpan;
constexpr int padded(int row, int col) { return (row + kPad) * kSpan + col + kPad; }

bool findPossibleMove(const PuzzlePlaytuto& p) {
    unsigned char colour[kPaddedCells] = {};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = p.m_Block[r][c];
            if (isMatchCandidate(b)) colour[padded(r, c)] = static_cast<unsigned char>(b.m_eBlockType);
        }
    }
    auto anchorOk = [&p](int c, int r) { return p.m_bUseBlock[r][c]; };
    auto colourAt = [&colour](int c, int r) { return int(colour[padded(r, c)]); };
    auto slotOk = [&p](int c, int r) { return p.isDontMove_Block(r, c); };
    return move_patterns::FindFirstMove(anchorOk, colourAt, slotOk);
}

// A line of three of colours 1 to 6 stands somewhere (balloons never count).
bool hasReadyLine(PuzzlePlaytuto& p) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int type = p.m_Block[r][c].m_eBlockType;
            if (type >= BLOCK_COLOR_1 && type <= BLOCK_COLOR_6 && p.Check_Block_FirstGame(r, c)) return true;
        }
    }
    return false;
}

struct Draw {
    int colP, rowP, colQ, rowQ;
};

Draw drawCells() {
    Draw d;
    d.colP = platform::random::randInt(0, kCols - 1);
    d.rowP = platform::random::randInt(0, kRows - 1);
    d.colQ = platform::random::randInt(0, kCols - 1);
    d.rowQ = platform::random::randInt(0, kRows - 1);
    return d;
}

// One start-board pass: up to 100 exchanges of two plain blocks. The pass ends at once, without
// exchanging, when Q's colour would finish a line of three centred on P (P's neighbours on both
// sides along a row or a column already hold it).
void startShufflePass(PuzzlePlaytuto& p) {
    for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
        const Draw d = drawCells();
        BlockTypeTuto& cellP = p.m_Block[d.rowP][d.colP];
        BlockTypeTuto& cellQ = p.m_Block[d.rowQ][d.colQ];
        if (!isPlainBlock(cellP) || !isPlainBlock(cellQ)) continue;
        const int q = cellQ.m_eBlockType;
        const bool acrossP = d.colP >= 1 && d.colP <= 6 && p.m_Block[d.rowP][d.colP - 1].m_eBlockType == q &&
                             p.m_Block[d.rowP][d.colP + 1].m_eBlockType == q;
        const bool upP = d.rowP >= 1 && d.rowP <= 6 && p.m_Block[d.rowP - 1][d.colP].m_eBlockType == q &&
                         p.m_Block[d.rowP + 1][d.colP].m_eBlockType == q;
        if (acrossP || upP) return;
        std::swap(cellP, cellQ);
    }
}

// Every plain block's sprite at once at its cell's centre.
void placePlainSprites(PuzzlePlaytuto& p) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = p.m_Block[r][c];
            if (b.m_pSprite && isPlainBlock(b)) b.m_pSprite->setPosition(p.m_posCell[r][c]);
        }
    }
}

// The block layer made again from the level: every block sprite leaves the board, every record is
// cleared, the first-build makers run and the pass count starts again.
void rebuildBlockLayer(PuzzlePlaytuto& p) {
    for (auto& row : p.m_Block) {
        for (BlockTypeTuto& b : row) {
            if (b.m_pSprite) b.m_pSprite->removeFromParentAndCleanup(true);
            b = BlockTypeTuto();
        }
    }
    p.CreateMapObject_Stone();
    p.CreateMapObject_Stone_Crash();
    p.CreateMapObject_Stone_Butterfly();
    p.CreateMapBlock();
    p.CreateMapBlock_ForTop();
    p.m_nShuffleCount = 0;
}

// The start-board check and the passes that follow it, as one loop. With `passFirst` the run begins
// with a pass (the shuffle's own entry), otherwise with the check. Ends when a check finds no ready
// line and a move (or an uncovered special), or after kStartPassCap passes; either way the plain
// sprites are put at their cells. Returns the check's answer: false when its first scan found a
// ready line, and false when the board was kept at the cap without passing.
bool runStartBoard(PuzzlePlaytuto& p, bool passFirst) {
    int passes = 0;
    bool capped = false;
    bool checkNext = !passFirst;
    bool firstScan = true;
    bool readyAtFirst = false;
    for (;;) {
        if (checkNext) {
            const bool ready = hasReadyLine(p);
            if (firstScan && !passFirst) readyAtFirst = ready;
            firstScan = false;
            if (!ready && p.Find_Match_Possible_Block_forStart()) break;
            if (passes >= kStartPassCap) {
                platform::log("[PuzzlePlaytuto] Check_Start_Blocks: no passing board after %d shuffle passes; the "
                              "board is kept as it is",
                              passes);
                capped = true;
                break;
            }
            if (p.m_nShuffleCount > kPassesBeforeRebuild) rebuildBlockLayer(p);
        }
        startShufflePass(p);
        ++p.m_nShuffleCount;
        ++passes;
        checkNext = p.Find_Match_Possible_Block_forStart();
        if (!checkNext && passes >= kStartPassCap) {
            platform::log("[PuzzlePlaytuto] Check_Start_Blocks: no move after %d shuffle passes; the board is kept "
                          "as it is",
                          passes);
            capped = true;
            break;
        }
    }
    placePlainSprites(p);
    return !readyAtFirst && !capped;
}

}  // namespace

// ---- the possible-move search ------------------------------------------------------------------

bool PuzzlePlaytuto::isDontMove_Block(int row, int col) const {
    if (!inGrid(col, row) || !m_bUseBlock[row][col] || m_TopObject[row][col].m_nKind == kClosedCell) return false;
    const BlockTypeTuto& b = m_Block[row][col];
    if (b.m_nTopType != 0) return false;
    const int type = b.m_eBlockType;
    if (type == BLOCK_STONE || type == BLOCK_BUTTERFLY_STONE || type == BLOCK_AREA_INFECTION) return false;
    return (type >= BLOCK_COLOR_1 && type <= BLOCK_DROP_OBJECT_3) || type == BLOCK_PIG || type > BLOCK_STRONG_BOX_PART;
}

bool PuzzlePlaytuto::Find_Match_Possible_Block() {
    MatchAble_Action_AllStop();
    return findPossibleMove(*this);
}

bool PuzzlePlaytuto::Find_Match_Possible_Block_For_Serch() {
    MatchAble_Action_AllStop();
    return findPossibleMove(*this);
}

// At the start a board with an uncovered special always counts as playable.
bool PuzzlePlaytuto::Find_Match_Possible_Block_forStart() {
    if (findPossibleMove(*this)) return true;
    return Find_SpecialBlock_For_Serch();
}

bool PuzzlePlaytuto::Find_SpecialBlock_For_Serch() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            if (m_bUseBlock[r][c] && b.m_eSpecialType != SPECIAL_NONE && b.m_nTopType == 0) return true;
        }
    }
    return false;
}

// ---- the start-board check and its shuffle ------------------------------------------------------

bool PuzzlePlaytuto::Check_Start_Blocks() { return runStartBoard(*this, /*passFirst=*/false); }

void PuzzlePlaytuto::Suffle_Start_Blocks() { runStartBoard(*this, /*passFirst=*/true); }

// Rightwards, then upwards: each step needs the current cell unmatched and not empty, and the next
// one of the same type, without a box and without a bottom-hit or five-match special.
bool PuzzlePlaytuto::Check_Block_FirstGame(int row, int col) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Check_Block_FirstGame: no cell %d %d", col, row);
        return false;
    }
    if (m_Block[row][col].m_nTopType == kTopBox) return false;
    auto stepOk = [this](int r0, int c0, int r1, int c1) {
        const BlockTypeTuto& a = m_Block[r0][c0];
        const BlockTypeTuto& b = m_Block[r1][c1];
        return !m_bMatchChecked[r0][c0] && a.m_eBlockType != BLOCK_EMPTY && b.m_eBlockType == a.m_eBlockType &&
               b.m_eSpecialType != kSpecialBottomHit && b.m_eSpecialType != kSpecialFiveMatch && b.m_nTopType != kTopBox;
    };
    int steps = 0;
    for (int c = col; c < kCols - 1; ++c) {
        if (!stepOk(row, c, row, c + 1)) break;
        if (++steps == 2) return true;
    }
    steps = 0;
    for (int r = row; r < kRows - 1; ++r) {
        if (!stepOk(r, col, r + 1, col)) break;
        if (++steps == 2) return true;
    }
    return false;
}

// ---- the in-game shuffle --------------------------------------------------------------------------

void PuzzlePlaytuto::Suffle_Normal_Block() {
    for (int round = 1;; ++round) {
        stopActions();
        m_Moving = false;
        --m_nShuffleBudget;
        for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
            const Draw d = drawCells();
            BlockTypeTuto& cellP = m_Block[d.rowP][d.colP];
            BlockTypeTuto& cellQ = m_Block[d.rowQ][d.colQ];
            if (isPlainBlock(cellP) && isPlainBlock(cellQ)) std::swap(cellP, cellQ);
        }
        if (m_nShuffleBudget < 0) return;
        if (Find_Match_Possible_Block_For_Serch()) break;
        if (round >= kNormalShuffleRounds) {
            platform::log("[PuzzlePlaytuto] Suffle_Normal_Block: no move after %d shuffles; the board is kept as it is",
                          round);
            break;
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            if (!b.m_pSprite || !isPlainBlock(b)) continue;
            b.m_pSprite->stopActions();
            b.m_pSprite->run(act::moveTo(kSlideTime, m_posCell[r][c]));
        }
    }
    m_bShuffleMatchCheck = true;
    run(act::sequence({act::wait(kMatchCheckDelay), act::call([this] { MatchCheck_Normal(); })}));
}

void PuzzlePlaytuto::Suffle_CallBack() {}

// ---- the hint wiggle ------------------------------------------------------------------------------

void PuzzlePlaytuto::MatchAble_Action(BlockTypeTuto&) {}

void PuzzlePlaytuto::MatchAble_Action_AllStop() {
    for (const auto& sprite : m_vecMatchAble) {
        if (!sprite) continue;
        sprite->setScale(sprite->contentSize().width > kWideContent ? kWideRestScale : kNarrowRestScale);
        sprite->stopActions();
    }
    m_vecMatchAble.clear();
}

void PuzzlePlaytuto::MatchAble_Action_Stop(platform::Node* sprite) {
    auto it = std::find_if(m_vecMatchAble.begin(), m_vecMatchAble.end(),
                           [sprite](const platform::Ref<platform::SpriteNode>& s) { return s.get() == sprite; });
    if (it != m_vecMatchAble.end()) m_vecMatchAble.erase(it);
}

// ---- the gravity arrows ---------------------------------------------------------------------------

void PuzzlePlaytuto::Play_Arrow_Effect() {}

void PuzzlePlaytuto::Play_Arrow_Effect_NextTarget() {
    const MapData* area = currentArea();
    bool moved = false;
    for (ArrowEffectTuto* arrow : m_vecArrowEffect) {
        if (!arrow || !arrow->m_bActive || !arrow->m_pArrow) continue;
        const int col = arrow->m_nCol, row = arrow->m_nRow;
        const bool backAtStart = m_nArrowStep > 0 && col == arrow->m_nStartCol && row == arrow->m_nStartRow;
        if (backAtStart || !inGrid(col, row)) {
            arrow->m_bActive = false;
            arrow->m_pArrow->setVisible(false);
            continue;
        }
        const int code = area ? int(area->GravityLayer[MapCellIndex(row, col)]) : int(MAP_GRAVITY_NONE);
        float angle = 0.f;
        int dc = 0, dr = 0;
        switch (code) {
            case MAP_GRAVITY_LEFT: angle = 90.f, dc = -1; break;
            case MAP_GRAVITY_RIGHT: angle = 270.f, dc = 1; break;
            case MAP_GRAVITY_UP: angle = 180.f, dr = 1; break;
            case MAP_GRAVITY_DOWN: angle = 0.f, dr = -1; break;
            default: continue;
        }
        if (m_bUseBlock[row][col]) {
            platform::Node* node = arrow->m_pArrow;
            node->setVisible(true);
            node->run(act::together({
                act::sequence({act::fadeTo(kArrowFadeTime, kArrowBrightOpacity), act::wait(kArrowFadeGap),
                               act::fadeTo(kArrowFadeTime, kArrowDimOpacity)}),
                act::moveTo(kArrowMoveTime, m_posCell[row][col]),
                act::rotateTo(kArrowTurnTime, angle),
            }));
        }
        arrow->m_nCol += dc;
        arrow->m_nRow += dr;
        moved = true;
    }
    if (!moved) {
        Remove_Arrow_Effect();
        return;
    }
    ++m_nArrowStep;
    platform::Action* next =
        act::sequence({act::wait(kArrowStepTime), act::call([this] { Play_Arrow_Effect_NextTarget(); })});
    next->setTag(kTagGravityArrows);
    run(next);
}

void PuzzlePlaytuto::Remove_Arrow_Effect() {
    stopActionsByTag(kTagGravityArrows);
    m_nArrowStep = 0;
    for (ArrowEffectTuto* arrow : m_vecArrowEffect) {
        if (arrow && arrow->m_pArrow) arrow->m_pArrow->removeFromParentAndCleanup(true);
        delete arrow;
    }
    m_vecArrowEffect.clear();
}

// ---- the item-mode backdrop -----------------------------------------------------------------------

void PuzzlePlaytuto::setting_Dark_BackGround(bool on, float duration, float delay) {
    auto* backdrop = dynamic_cast<platform::SpriteNode*>(childByName(kBackdropName));
    if (!backdrop) {
        backdrop = platform::SpriteNode::createWithFrameName(kBackdropFrame);
        if (!backdrop) {
            platform::log("[PuzzlePlaytuto] setting_Dark_BackGround: no frame %s", kBackdropFrame);
            return;
        }
        addChild(backdrop, 0, kBackdropName);
    }
    if (!on && !backdrop->isVisible()) return;
    backdrop->stopActions();
    backdrop->setContentSize(platform::Runtime::instance().visibleSize());
    backdrop->setColor(platform::Color3B(0, 0, 0));
    if (on) {
        backdrop->setOpacity(0);
        backdrop->setVisible(false);
        backdrop->run(act::sequence({act::wait(delay), act::show(), act::fadeTo(duration, kBackdropOpacity)}));
    } else {
        backdrop->setOpacity(kBackdropOpacity);
        backdrop->setVisible(true);
        backdrop->run(act::sequence({act::wait(delay), act::fadeTo(duration, 0), act::hide()}));
    }
}
