// The demo board's infections: bad infection on the bottom layer, area infection in the block
// layer and good infection that fills, with their removals, spreads and fills.
//
// Invariants:
// - A bottom record of kind 3 (bad) or 4 (good) owns the sprite it points at; the sprite leaves
//   the board with the record's kind. Good infection never leaves a cell; m_bIceAction marks the
//   cells it filled.
// - A spread or a fill never lands on a cell whose bottom record holds another object (ice, weeds,
//   a hidden tile, the other infection): the record has room for one object only, so taking the
//   cell would orphan that object's sprite and drop the obstacle from the counts without its hit.
// - A scheduled area-infection hit carries its cell by value and does nothing when the cell no
//   longer holds area infection; every scheduled hit counts, so an infection hit twice before it
//   goes counts twice and is removed once.
#include <vector>

#include "board/BoardGeometry.h"
#include "board/InfectionSpread.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using platform::act::EaseKind;
using board_geometry::inGrid;
using board_infection::Cell;
using namespace board_infection::look;
using namespace board_infection::fill;

namespace {

bool isColourOrBalloon(int type) { return type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON; }

bool holdsGood(const PuzzlePlaytuto& p, int col, int row) {
    return p.m_Ice[row][col].m_eIceType == ICE_GOOD_INFECTION;
}

// The row (or column) through the cell holds good infection somewhere.
bool lineHoldsGood(const PuzzlePlaytuto& p, int col, int row, bool alongRow) {
    for (int i = 0; i < PuzzlePlaytuto::kCols; ++i) {
        if (alongRow ? holdsGood(p, i, row) : holdsGood(p, col, i)) return true;
    }
    return false;
}

// Good infection on one cell of the board: the sprite grows in at the cell centre and the cell is
// marked filled. A cell already infected, or holding another bottom object, is left as it is.
void putGoodInfection(PuzzlePlaytuto& p, int col, int row) {
    Object_Ice_TypeTuto& ice = p.m_Ice[row][col];
    if (ice.m_eIceType != ICE_NONE) return;
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(kGoodInfectionFrame);
    if (!sprite) {
        platform::log("[PuzzlePlaytuto] no frame %s for good infection at %d %d", kGoodInfectionFrame, col, row);
        return;
    }
    sprite->setScale(kGrowFrom);
    sprite->setPosition(p.m_posCell[row][col]);
    p.addChild(sprite, kZGoodInfection);
    ice.m_pSprite = sprite;
    ice.m_eIceType = ICE_GOOD_INFECTION;
    p.m_bIceAction[row][col] = true;
    sprite->run(act::ease(EaseKind::BounceOut, act::scaleTo(kGrowTime, 1.f)));
}

// A row or column fill passes over stones, butterfly stones, area infection and covered cells.
bool lineFillTakes(const PuzzlePlaytuto& p, int col, int row) {
    if (!p.m_bUseBlock[row][col] || p.m_bIceAction[row][col] || holdsGood(p, col, row)) return false;
    const BlockTypeTuto& b = p.m_Block[row][col];
    if (b.m_eBlockType == BLOCK_STONE || b.m_eBlockType == BLOCK_BUTTERFLY_STONE ||
        b.m_eBlockType == BLOCK_AREA_INFECTION) {
        return false;
    }
    return b.m_nTopType == 0;
}

}  // namespace

// ---- bad infection --------------------------------------------------------------------------------

void PuzzlePlaytuto::Crash_Ice_Infection_Object(Object_Ice_TypeTuto& ice) {
    if (ice.m_eIceType != ICE_BAD_INFECTION) return;
    if (platform::SpriteNode* sprite = ice.m_pSprite) {
        CreateEffect_InfectIceCrash(sprite->position());
        if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    }
    ice.m_pSprite = nullptr;
    ice.m_eIceType = ICE_NONE;
    ice.m_nLevel = 0;
    setBreakIceInfectionObject(getBreakIceInfectionObject() + 1);
    m_bBadInfectionCleared = true;
}

void PuzzlePlaytuto::Create_Ice_Infection_Object() {
    // Only a cell with an empty bottom record is taken (see the invariants above).
    const std::vector<Cell> cells = board_infection::spreadCandidates(
        [this](int c, int r) { return m_Ice[r][c].m_eIceType == ICE_BAD_INFECTION; },
        [this](int c, int r) {
            const BlockTypeTuto& b = m_Block[r][c];
            return m_Ice[r][c].m_eIceType == ICE_NONE && isColourOrBalloon(b.m_eBlockType) && b.m_nTopType == 0;
        });
    if (cells.empty()) return;
    const Cell& cell = board_infection::drawOne(cells);
    const int col = cell.first;
    const int row = cell.second;

    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(kBadInfectionFrame);
    if (!sprite) {
        platform::log("[PuzzlePlaytuto] Create_Ice_Infection_Object: no frame %s", kBadInfectionFrame);
        return;
    }
    // Anchored at its middle top and raised by half its height: its middle stays on the cell centre.
    sprite->setAnchorPoint(platform::Vec2(0.5f, 1.f));
    const platform::Vec2 centre = m_posCell[row][col];
    sprite->setPosition(platform::Vec2(centre.x, centre.y + sprite->contentSize().height * 0.5f));
    addChild(sprite, kZBadInfection);
    Object_Ice_TypeTuto& ice = m_Ice[row][col];
    ice.m_pSprite = sprite;
    ice.m_eIceType = ICE_BAD_INFECTION;

    std::vector<platform::Frame*> frames;
    for (const auto& f : m_vecInfectBadFrame) {
        if (f) frames.push_back(f.get());
    }
    if (frames.empty()) return;
    if (platform::FrameAnimation* anim = platform::FrameAnimation::create(frames, kBadInfectionFrameTime)) {
        sprite->run(act::frames(anim));
    }
}

// ---- area infection ---------------------------------------------------------------------------------

void PuzzlePlaytuto::Crash_Stone_Infection_Object(int col, int row, int mode, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Crash_Stone_Infection_Object: no cell %d %d", col, row);
        return;
    }
    for (const StoneHitCell& hit : StoneHitCells(col, row, mode, delay)) {
        BlockTypeTuto& b = m_Block[hit.row][hit.col];
        if (b.m_eBlockType != BLOCK_AREA_INFECTION) continue;
        if (!b.m_pSprite) {
            platform::log("[PuzzlePlaytuto] Crash_Stone_Infection_Object: no sprite at %d %d", hit.col, hit.row);
            continue;
        }
        const int c = hit.col;
        const int r = hit.row;
        b.m_pSprite->run(act::sequence(
            {act::wait(hit.delay < 0.f ? 0.f : hit.delay),
             act::callWithNode([this, c, r](platform::Node* node) { Delay_Remove_InfectBlock(node, c, r); })}));
        setBreakStoneInfectionObject(getBreakStoneInfectionObject() + 1);
        m_bStoneCrashed = true;
    }
}

void PuzzlePlaytuto::Delay_Remove_InfectBlock(platform::Node*, int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Delay_Remove_InfectBlock: no cell %d %d", col, row);
        return;
    }
    BlockTypeTuto& b = m_Block[row][col];
    // Removed by an earlier hit, or the cell changed meanwhile: nothing left to do.
    if (b.m_eBlockType != BLOCK_AREA_INFECTION) return;
    if (platform::SpriteNode* sprite = b.m_pSprite) {
        CreateEffect_InfectStoneCrash(sprite->position());
        if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    }
    b = BlockTypeTuto();
}

void PuzzlePlaytuto::Create_Stone_Infection_Object() {
    const std::vector<Cell> cells = board_infection::spreadCandidates(
        [this](int c, int r) { return m_Block[r][c].m_eBlockType == BLOCK_AREA_INFECTION; },
        [this](int c, int r) {
            const BlockTypeTuto& b = m_Block[r][c];
            return isColourOrBalloon(b.m_eBlockType) && b.m_nTopType == 0 && b.m_eSpecialType == SPECIAL_NONE;
        });
    if (cells.empty()) return;
    const Cell& cell = board_infection::drawOne(cells);
    const int col = cell.first;
    const int row = cell.second;

    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(kAreaInfectionFrame);
    if (!sprite) {
        platform::log("[PuzzlePlaytuto] Create_Stone_Infection_Object: no frame %s", kAreaInfectionFrame);
        return;
    }
    BlockTypeTuto& b = m_Block[row][col];
    platform::Vec2 position = m_posCell[row][col];
    platform::Node* parent = this;
    if (platform::SpriteNode* old = b.m_pSprite) {
        position = old->position();
        if (old->parent()) parent = old->parent();
        MatchAble_Action_Stop(old);  // the hint list lets go of it
        if (old->parent()) old->removeFromParentAndCleanup(true);
    }
    sprite->setPosition(position);
    sprite->setScale(kGrowFrom);
    parent->addChild(sprite, kZAreaInfection);
    sprite->run(act::ease(EaseKind::BounceOut, act::scaleTo(kGrowTime, 1.f)));
    b.m_pSprite = sprite;
    b.m_eBlockType = BLOCK_AREA_INFECTION;
}

// ---- good infection ---------------------------------------------------------------------------------

void PuzzlePlaytuto::Create_Fill_Infection_Object(int col, int row, int mode) {
    if (!m_bGoodInfection) return;
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Create_Fill_Infection_Object: no cell %d %d", col, row);
        return;
    }
    if (!m_bUseBlock[row][col]) return;

    if (mode == kFillCell) {
        putGoodInfection(*this, col, row);
    } else if (mode == kFillRow || mode == kFillColumn) {
        const bool alongRow = mode == kFillRow;
        // A three-line clear fills its lines even where no good infection is yet.
        if (!m_bThreeLineCrash && !lineHoldsGood(*this, col, row, alongRow)) return;
        for (int i = 0; i < kCols; ++i) {
            const int c = alongRow ? i : col;
            const int r = alongRow ? row : i;
            if (lineFillTakes(*this, c, r)) Create_Fill_Infection_Object(c, r, kFillCell);
        }
    } else if (mode >= kFillSquareFirst && mode <= kFillSquareLast) {
        const int radius = mode - 1;
        bool holds = false;
        for (int c = col - radius; c <= col + radius && !holds; ++c) {
            for (int r = row - radius; r <= row + radius && !holds; ++r) holds = inGrid(c, r) && holdsGood(*this, c, r);
        }
        if (!holds) return;
        // Here the block and its top layer do not matter.
        for (int c = col - radius; c <= col + radius; ++c) {
            for (int r = row - radius; r <= row + radius; ++r) {
                if (inGrid(c, r) && !m_bIceAction[r][c] && !holdsGood(*this, c, r)) {
                    Create_Fill_Infection_Object(c, r, kFillCell);
                }
            }
        }
    }
    // Mode 1 and every other mode fill nothing.
}

void PuzzlePlaytuto::Check_Fill_Infection_Object(int col, int row, int mode) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Check_Fill_Infection_Object: no cell %d %d", col, row);
        return;
    }
    if (!m_bUseBlock[row][col]) return;
    if (mode != kFillRow && mode != kFillColumn) return;
    if (!lineHoldsGood(*this, col, row, mode == kFillRow)) return;
    // The same fill as mode 0, whether or not the board was built with good infection.
    putGoodInfection(*this, col, row);
}
