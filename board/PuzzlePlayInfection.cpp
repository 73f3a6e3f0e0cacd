// Infections: bad infection on the bottom layer, area infection blocks, good infection.
//
// Bad and area infection leave at a hit and spread after a settled turn in which none of their
// cells was removed (the end of the turn decides when); good infection only grows, through the
// fills that blasts, matches and line clears ask for.
#include <cstddef>
#include <utility>
#include <vector>

#include "board/InfectionSpread.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::act::EaseKind;

using board_cells::endTouchProduction;
using board_cells::onBoard;
using board_cells::pulseMissionIcon;
using board_cells::removeSprite;
using board_infection::Cell;
using board_infection::drawOne;
using board_infection::spreadCandidates;

namespace {

using namespace board_infection::look;
using namespace board_infection::fill;

// The bad-infection frame list built at start.
constexpr int kBadInfectionFrames = 9;
// Mission kinds of the three infections.
constexpr int kMissionBadInfection = 40;
constexpr int kMissionAreaInfection = 90;
constexpr int kMissionGoodInfection = 130;


// A range test that relies on the enum's order: a type placed between these two values becomes
// open to infection.
bool isColourOrBalloon(ENUM_BLOCK_TYPE type) { return type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON; }

// The bottom sprite an infection replaces leaves the tree with it.
void dropBottomSprite(Object_Ice_Type& ice) {
    // Only the sprite is dealt with here; the callers set the cell's new kind themselves. A sprite
    // without a parent is just forgotten.
    if (ice.Sprite && ice.Sprite->parent()) ice.Sprite->removeFromParentAndCleanup(true);
    ice.Sprite = nullptr;
}

}  // namespace

// ---- bad infection ------------------------------------------------------------------------------

void PuzzlePlay::Crash_Ice_Infection_Object(Object_Ice_Type& ice) {
    if (ice.Kind != ICE_BAD_INFECTION) return;
    // The effect needs the sprite's position, so it comes before the removal. Level plays no part:
    // one hit clears the cell.
    if (ice.Sprite) CreateEffect_InfectIceCrash(ice.Sprite->position());
    removeSprite(ice.Sprite);
    ice.Kind = ICE_NONE;
    ice.Level = 0;
    BreakIceInfectionObject += 1;
    pulseMissionIcon(kMissionBadInfection);
    IceInfectionRemoved = true;
}

void PuzzlePlay::Create_Ice_Infection_Object() {
    // The first test names the cells that already carry the infection, the second those it may
    // take. Other bottom objects do not stop it, but anything on the top layer does. The block on
    // the cell stays; only the bottom object is replaced.
    const std::vector<Cell> cells = spreadCandidates(
        [this](int c, int r) { return IceObjects[r][c].Kind == ICE_BAD_INFECTION; },
        [this](int c, int r) {
            const BlockType& b = Blocks[r][c];
            return IceObjects[r][c].Kind != ICE_BAD_INFECTION && isColourOrBalloon(b.Type) && b.TopType == 0;
        });
    // Without a candidate nothing spreads, and drawOne is not asked to pick from an empty list.
    if (cells.empty()) return;
    const Cell& cell = drawOne(cells);
    const int col = cell.first;
    const int row = cell.second;

    // Created before the cell is touched, so a missing frame leaves the old bottom object in
    // place.
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(kBadInfectionFrame);
    if (!sprite) {
        platform::log("[PuzzlePlay] Create_Ice_Infection_Object: no frame %s", kBadInfectionFrame);
        return;
    }
    platform::Node* batch = getBatchNode();
    Object_Ice_Type& ice = IceObjects[row][col];
    dropBottomSprite(ice);
    sprite->setAnchorPoint(platform::Vec2(0.5f, 1.f));
    const platform::Vec2 centre = BlockPos[row][col];
    // The anchor is the middle of the top edge, so the sprite is raised by half its height to sit
    // centred: one 80 high has its top at centre.y + 40 and its bottom at centre.y - 40.
    sprite->setPosition(platform::Vec2(centre.x, centre.y + sprite->contentSize().height * 0.5f));
    (batch ? batch : this)->addChild(sprite, kZBadInfection);
    ice.Sprite = sprite;
    ice.Kind = ICE_BAD_INFECTION;
    const auto& frames = AnimationFrames[kBadInfectionFrames];
    // Without built frames the infection stays a still picture but counts in the same way.
    if (!frames.empty()) {
        if (platform::FrameAnimation* anim = platform::FrameAnimation::create(frames, kBadInfectionFrameTime)) {
            sprite->run(act::frames(anim));
        }
    }
}

// ---- area infection ------------------------------------------------------------------------------

bool PuzzlePlay::isInfectionRemovalPending(int col, int row) const {
    if (!onBoard(col, row)) return false;
    const BlockType& b = Blocks[row][col];
    // The tagged action on the sprite is the only record of a pending removal, so it disappears
    // together with the sprite and needs no resetting.
    return b.Type == BLOCK_AREA_INFECTION && b.Sprite && b.Sprite->actionByTag(kTagInfectRemoval);
}

// Marks the infection for removal rather than removing it: the type and sprite stay in the cell
// until the delayed step calls Delay_Remove_InfectBlock. Hits with delays 0.3 and then 0.1 give
// one removal, at 0.3, since the second finds the first pending.
void PuzzlePlay::Crash_Stone_Infection_Object(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Crash_Stone_Infection_Object: no cell %d %d", col, row);
        return;
    }
    BlockType& b = Blocks[row][col];
    // The sprite carries the timed step, so a cell without one can't be scheduled and is not
    // counted.
    if (b.Type != BLOCK_AREA_INFECTION || !b.Sprite) return;
    // A second hit before the removal takes place is the same removal, counted once.
    if (isInfectionRemovalPending(col, row)) return;
    // The cell goes with the step by value: a sprite removed before the step fires takes the
    // step with it and leaves nothing behind.
    platform::Action* removal = act::sequence(
        {act::wait(delay < 0.f ? 0.f : delay),
         act::callWithNode([this, col, row](platform::Node* node) { Delay_Remove_InfectBlock(node, col, row); })});
    removal->setTag(kTagInfectRemoval);
    b.Sprite->run(removal);
    // Counted at the hit and not at the removal, so the end of the turn sees it even while the
    // delay is still running.
    BreakStoneInfectionObject += 1;
    StoneInfectionRemoved = true;
}

void PuzzlePlay::Delay_Remove_InfectBlock(platform::Node* sprite, int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Delay_Remove_InfectBlock: no cell %d %d", col, row);
        return;
    }
    BlockType& b = Blocks[row][col];
    // The block went another way meanwhile (or another block took the cell): nothing left to do.
    if (b.Type != BLOCK_AREA_INFECTION || !sprite || b.Sprite != sprite) return;
    // A copy of the pointer, because the cell's record is reset below.
    platform::SpriteNode* own = b.Sprite;
    CreateEffect_InfectStoneCrash(own->position());
    // Touch handling and the hint let go of the sprite while it still exists;
    // MatchAble_Action_Stop also drops it from the hint's list and from the nudge record.
    endTouchProduction(own);
    MatchAble_Action_Stop(own);
    if (own->parent()) own->removeFromParentAndCleanup(true);
    // Resets the whole record, not just type and sprite, so nothing of the infection is left for
    // the next block in this cell.
    b = BlockType();
    pulseMissionIcon(kMissionAreaInfection);
}

// Spreads area infection by one cell. Unlike bad infection it takes the place of the block itself,
// so blocks carrying a special are excluded as well as covered ones.
void PuzzlePlay::Create_Stone_Infection_Object() {
    const std::vector<Cell> cells = spreadCandidates(
        [this](int c, int r) { return Blocks[r][c].Type == BLOCK_AREA_INFECTION; },
        [this](int c, int r) {
            const BlockType& b = Blocks[r][c];
            return isColourOrBalloon(b.Type) && b.TopType == 0 && b.Special == SPECIAL_NONE;
        });
    if (cells.empty()) return;
    const Cell& cell = drawOne(cells);
    const int col = cell.first;
    const int row = cell.second;

    BlockType& b = Blocks[row][col];
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(kAreaInfectionFrame);
    if (!sprite) {
        platform::log("[PuzzlePlay] Create_Stone_Infection_Object: no frame %s", kAreaInfectionFrame);
        return;
    }
    platform::Vec2 pos = BlockPos[row][col];
    platform::Node* parent = getBatchNode();
    if (platform::SpriteNode* old = b.Sprite) {
        // The new sprite takes over the old one's actual position and parent, which may differ
        // from the cell's resting place and the batch. Both are read before the old sprite is
        // removed.
        pos = old->position();
        if (old->parent()) parent = old->parent();
        MatchAble_Action_Stop(old);
        endTouchProduction(old);
        if (old->parent()) old->removeFromParentAndCleanup(true);
    }
    sprite->setPosition(pos);
    sprite->setScale(kGrowFrom);
    (parent ? parent : this)->addChild(sprite, kZAreaInfection);
    sprite->run(act::ease(EaseKind::BounceOut, act::scaleTo(kGrowTime, 1.f)));
    // Sprite and type are all that is written: the candidate test has already made sure that
    // TopType is 0 and Special is SPECIAL_NONE.
    b.Sprite = sprite;
    b.Type = BLOCK_AREA_INFECTION;
}

// ---- good infection ------------------------------------------------------------------------------

namespace {

// Good infection on one cell: the sprite grows in and the cell counts as filled.
void putGoodInfection(PuzzlePlay& board, int col, int row) {
    // Whatever else lies on the bottom layer is replaced without a question, so callers first
    // check that the cell does not already hold good infection. If the frame is missing, the cell
    // stays as it was and is not marked as filled.
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(kGoodInfectionFrame);
    if (!sprite) {
        platform::log("[PuzzlePlay] no frame %s for %d %d", kGoodInfectionFrame, col, row);
        return;
    }
    Object_Ice_Type& ice = board.IceObjects[row][col];
    dropBottomSprite(ice);
    sprite->setScale(kGrowFrom);
    sprite->setPosition(board.BlockPos[row][col]);
    platform::Node* batch = board.getBatchNode();
    (batch ? batch : &board)->addChild(sprite, kZGoodInfection);
    sprite->run(act::ease(EaseKind::BounceOut, act::scaleTo(kGrowTime, 1.f)));
    ice.Sprite = sprite;
    ice.Kind = ICE_GOOD_INFECTION;
    board.InfectionFilled[row][col] = true;
}

bool holdsGood(const PuzzlePlay& board, int col, int row) {
    return board.IceObjects[row][col].Kind == ICE_GOOD_INFECTION;
}

// The line (row or column) through the cell holds good infection somewhere.
bool lineHoldsGood(const PuzzlePlay& board, int col, int row, bool alongRow) {
    // Rows and columns are both walked up to kCols, so the board is taken to be square.
    for (int i = 0; i < PuzzlePlay::kCols; ++i) {
        if (alongRow ? holdsGood(board, i, row) : holdsGood(board, col, i)) return true;
    }
    return false;
}

// A line fill passes over stones, special stones, area infection and covered cells.
bool lineFillTakes(const PuzzlePlay& board, int col, int row) {
    // Only line fills apply this filter; cell and square fills also reach under stones and covered
    // cells.
    if (!board.UseBlock[row][col] || board.InfectionFilled[row][col] || holdsGood(board, col, row)) return false;
    const BlockType& b = board.Blocks[row][col];
    if (b.Type == BLOCK_STONE || b.Type == BLOCK_BUTTERFLY_STONE || b.Type == BLOCK_AREA_INFECTION) return false;
    return b.TopType == 0;
}

}  // namespace

// Lines and squares extend infection that is already there: they do nothing unless one of their
// cells holds it, though ForceLineInfection lifts this for lines. The cell mode plants without
// that condition, and the wider modes call back into it for each cell they fill.
void PuzzlePlay::Create_Fill_Infection_Object(int col, int row, int mode) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Create_Fill_Infection_Object: no cell %d %d", col, row);
        return;
    }
    if (!HasGoodInfection || !UseBlock[row][col]) return;

    if (mode == kFillCell) {
        if (!holdsGood(*this, col, row)) putGoodInfection(*this, col, row);
    } else if (mode == kFillRow || mode == kFillColumn) {
        const bool alongRow = mode == kFillRow;
        if (ForceLineInfection || lineHoldsGood(*this, col, row, alongRow)) {
            for (int i = 0; i < kCols; ++i) {
                const int c = alongRow ? i : col;
                const int r = alongRow ? row : i;
                if (lineFillTakes(*this, c, r)) Create_Fill_Infection_Object(c, r, kFillCell);
            }
        }
    } else if (mode >= kFillSquareFirst && mode <= kFillSquareLast) {
        // The reach on each side is one less than the mode. A half of 2 runs from col - 2 to col +
        // 2, a square of 5 by 5.
        const int half = mode - 1;
        // The board test comes first because it guards the array index. Squares at the edge are
        // simply cut: a half of 1 around cell 0, 0 leaves at most four cells.
        auto onSquare = [this](int c, int r) { return onBoard(c, r) && UseBlock[r][c]; };
        bool holds = false;
        for (int c = col - half; c <= col + half && !holds; ++c) {
            // Plain assignment is enough, since both loops stop as soon as holds is true and a
            // later cell can't overwrite it.
            for (int r = row - half; r <= row + half && !holds; ++r) holds = onSquare(c, r) && holdsGood(*this, c, r);
        }
        // The search has finished before the first cell is filled, so cells added here can't be
        // what justifies the fill.
        if (holds) {
            for (int c = col - half; c <= col + half; ++c) {
                for (int r = row - half; r <= row + half; ++r) {
                    if (onSquare(c, r) && !InfectionFilled[r][c] && !holdsGood(*this, c, r)) {
                        Create_Fill_Infection_Object(c, r, kFillCell);
                    }
                }
            }
        }
    } else {
        platform::log("[PuzzlePlay] Create_Fill_Infection_Object: no fill of mode %d", mode);
    }
    // Reached even when nothing was filled, and once more for each nested cell call: a line that
    // fills three cells pulses four times.
    pulseMissionIcon(kMissionGoodInfection);
}

// The one-cell counterpart of a line fill: it looks along the whole row or column but fills only
// the given cell. It does not filter by block type or top layer. A cell filled here counts as
// infected for later calls on the same line.
void PuzzlePlay::Check_Fill_Infection_Object(int col, int row, int mode) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Check_Fill_Infection_Object: no cell %d %d", col, row);
        return;
    }
    if (!UseBlock[row][col]) return;
    if (mode != kFillRow && mode != kFillColumn) return;
    // The cell is part of its own line, so one that is already infected passes this test and is
    // left alone by the next.
    if (!lineHoldsGood(*this, col, row, mode == kFillRow)) return;
    if (!holdsGood(*this, col, row)) putGoodInfection(*this, col, row);
}
