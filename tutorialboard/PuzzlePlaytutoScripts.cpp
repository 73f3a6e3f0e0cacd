// The demo board's scripted moves and their hand: the swap and the tap that the tutorial popup's
// scripts make, and the hand that shows each of them shortly before it is made.
//
// The scripted swap keeps the order of a player's move: the starting cell is noted, the swap is
// started on the two cells' records as they stand, then the pair of cells is noted (destination
// first) and the two records are exchanged, all before the call returns, so every call-back the
// swap scheduled finds the moved block already in its new cell. A swap of a cell without a sprite
// changes nothing at all: no cell is noted and no record moves (a record exchanged without its
// sprite's animation would leave a block drawn in one cell and kept in another).
//
// The scripted tap fires the special of its cell unless a web or a box lies on the block.
//
// The hand is one sprite, made by whichever of the swipe and the tap needs it first, at that one's
// local z, and kept on the board (ClearMap leaves it) for the rest of the run. Its tip, 10 points
// right of and 10 points below its picture's top-left corner, lies on the cell it points at.
//
// Cells outside the grid are refused with a log line and change nothing.
#include <utility>

#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

using board_geometry::inGrid;

namespace {

// The tap fires at once.
constexpr float kTapFireDelay = 0.f;
// The top-layer kind of a block without a web or a box.
constexpr int kNoTopObject = 0;

// ---- the hand ---------------------------------------------------------------------------------------
constexpr const char* kHandFile = "Img/playblocks/tutorial_icon_hand.png";
constexpr int kHandZBySwipe = 2200;
constexpr int kHandZByTap = 1500;
constexpr float kHandTipInset = 10.f;  // the tip, from the picture's top-left corner
constexpr float kHandFadeIn = 0.05f;
// The swipe: the slide to the second cell, then the fade-out.
constexpr float kSwipeSlide = 0.5f;
constexpr float kSwipeFadeOut = 0.1f;
// The tap: a press up and left while it shrinks, back down and right while it grows, a hide, and
// a last scale that settles it at full size.
constexpr float kTapStep = 0.25f;
constexpr float kTapShift = 0.1f;  // of the hand's width and height
constexpr float kTapPressScale = 0.8f;
constexpr float kTapRestScale = 1.0f;
constexpr float kTapSettle = 0.5f;

namespace act = platform::act;

// The board's hand, made at `z` and left transparent when there is none yet; null (logged) when
// its picture does not resolve.
platform::SpriteNode* handOf(PuzzlePlaytuto& board, int z, const char* who) {
    if (board.m_pHandSprite) return board.m_pHandSprite;
    platform::SpriteNode* hand = platform::SpriteNode::createWithFile(kHandFile);
    if (!hand) {
        platform::log("[PuzzlePlaytuto] %s: no hand picture %s", who, kHandFile);
        return nullptr;
    }
    board.addChild(hand, z);
    hand->setOpacity(0);
    board.m_pHandSprite = hand;
    return hand;
}

// From a cell centre to the hand's position: its tip on the centre.
platform::Vec2 handOffset(const platform::SpriteNode& hand) {
    const platform::Size size = hand.contentSize();
    return platform::Vec2(size.width / 2.f - kHandTipInset, kHandTipInset - size.height / 2.f);
}

}  // namespace

void PuzzlePlaytuto::Tutorial_MoveBlock(int c1, int r1, int c2, int r2) {
    if (!inGrid(c1, r1) || !inGrid(c2, r2)) {
        platform::log("[PuzzlePlaytuto] Tutorial_MoveBlock: no cell pair %d %d -> %d %d", c1, r1, c2, r2);
        return;
    }
    BlockTypeTuto& moving = m_Block[r1][c1];
    BlockTypeTuto& destination = m_Block[r2][c2];
    // The swap itself would do nothing here; the cells and records must not change either.
    if (!moving.m_pSprite || !destination.m_pSprite) return;

    m_SelectPos[0] = c1;
    m_SelectPos[1] = r1;
    Action_BlockChange(destination, moving, c2, r2);
    m_MovePos[0] = c2;
    m_MovePos[1] = r2;
    m_MovePos[2] = c1;
    m_MovePos[3] = r1;
    std::swap(destination, moving);
}

void PuzzlePlaytuto::Tutorial_Touched(int c, int r) {
    if (!inGrid(c, r)) {
        platform::log("[PuzzlePlaytuto] Tutorial_Touched: no cell %d %d", c, r);
        return;
    }
    BlockTypeTuto& cell = m_Block[r][c];
    if (cell.m_nTopType != kNoTopObject) return;
    SpecialBlock_Crash(cell, c, r, kTapFireDelay);
}

void PuzzlePlaytuto::Tutorial_MoveHand(int c1, int r1, int c2, int r2) {
    if (!inGrid(c1, r1) || !inGrid(c2, r2)) {
        platform::log("[PuzzlePlaytuto] Tutorial_MoveHand: no cell pair %d %d -> %d %d", c1, r1, c2, r2);
        return;
    }
    platform::SpriteNode* hand = handOf(*this, kHandZBySwipe, "Tutorial_MoveHand");
    if (!hand) return;
    const platform::Vec2 o = handOffset(*hand);
    hand->setVisible(true);
    hand->setPosition(m_posCell[r1][c1] + o);
    hand->run(act::fadeIn(kHandFadeIn));
    hand->run(act::sequence({act::moveTo(kSwipeSlide, m_posCell[r2][c2] + o), act::fadeOut(kSwipeFadeOut), act::hide()}));
}

void PuzzlePlaytuto::Tutorial_TouchHand(int c, int r) {
    if (!inGrid(c, r)) {
        platform::log("[PuzzlePlaytuto] Tutorial_TouchHand: no cell %d %d", c, r);
        return;
    }
    platform::SpriteNode* hand = handOf(*this, kHandZByTap, "Tutorial_TouchHand");
    if (!hand) return;
    const platform::Size size = hand->contentSize();
    const platform::Vec2 p = m_posCell[r][c] + handOffset(*hand);
    const platform::Vec2 press(-kTapShift * size.width, kTapShift * size.height);
    const platform::Vec2 release(kTapShift * size.width, -kTapShift * size.height);
    hand->setVisible(true);
    hand->setPosition(p);
    hand->run(act::fadeIn(kHandFadeIn));
    hand->run(act::sequence({act::together({act::moveTo(kTapStep, p + press), act::scaleTo(kTapStep, kTapPressScale)}),
                             act::together({act::moveTo(kTapStep, p + release), act::scaleTo(kTapStep, kTapRestScale)}),
                             act::hide(), act::scaleTo(kTapSettle, kTapRestScale)}));
}
