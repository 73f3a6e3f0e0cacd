// The demo board's touch path and cell predicates: the touch start that selects a block, the drag
// that swaps it with its neighbour (Checking_BlockMove), the touch end's double-tap fire or start of
// the chosen item, and the tests of what a cell's block may do.
//
// The board installs no touch listener, so only a caller that forwards touches reaches the handlers;
// the demonstrations move blocks through their scripts. The touch points are read in the board's
// own coordinates.
//
// Invariants:
// - A drag swaps two records whole and leaves m_MovePos as (selected cell, neighbour cell).
// - The selection (m_pSelectSprite, m_SelectPos, m_nMoveDirection) is cleared after every drag that
//   reached a neighbour, swapped or refused.
// - m_TapPos (100, 100) means no cell waits for its second tap.
#include <utility>

#include "board/BoardGeometry.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;
constexpr int kNoTap = 100;            // m_TapPos when no cell waits for a second tap
constexpr float kDragDistance = 35.f;  // points a drag must cover to pick a direction
constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;
constexpr int kLastBoardItem = 3;      // items 1 to 3 are used on a cell

// Drag directions (m_nMoveDirection) and the neighbour each one reaches.
constexpr int kLeft = 1;
constexpr int kUp = 2;
constexpr int kRight = 3;
constexpr int kDown = 4;

using board_geometry::inGrid;

bool isColourOrBalloon(int type) { return type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON; }

// The guided stages accept every cell and every direction: the demonstrations never touch the
// board, so no step of theirs needs refusing.
bool guidedStepAccepts(int /*stage*/, int /*step*/) { return true; }

}  // namespace

// ---- predicates ---------------------------------------------------------------------------------------

// The fall's fixed blocks are exactly these obstacles, an empty cell and a covered block; an empty
// cell without a cover counts as movable here.
bool PuzzlePlaytuto::isPossible_MoveBlock(const BlockTypeTuto& cell) const {
    if (cell.m_nTopType == kTopWeb || cell.m_nTopType == kTopBox) return false;
    return cell.m_eBlockType == BLOCK_EMPTY || !isFixedFallBlock(cell);
}

bool PuzzlePlaytuto::isPossible_MatchPossibleBlock(const BlockTypeTuto& cell) const {
    return isColourOrBalloon(cell.m_eBlockType) && cell.m_nTopType == 0 && cell.m_eSpecialType != SPECIAL_FIVE_MATCH;
}

bool PuzzlePlaytuto::isPossible_NormalBlock(const BlockTypeTuto& cell) const {
    return isColourOrBalloon(cell.m_eBlockType) && cell.m_nTopType == 0 && cell.m_eSpecialType == SPECIAL_NONE;
}

// ---- the drag -----------------------------------------------------------------------------------------

void PuzzlePlaytuto::Checking_BlockMove(const platform::Vec2&) {
    if (!m_pSelectSprite) return;
    m_TapPos[0] = m_TapPos[1] = kNoTap;
    MatchAble_Action_AllStop();

    const int sc = m_SelectPos[0];
    const int sr = m_SelectPos[1];
    int nc = sc;
    int nr = sr;
    switch (m_nMoveDirection) {
        case kLeft: nc -= 1; break;
        case kUp: nr += 1; break;
        case kRight: nc += 1; break;
        case kDown: nr -= 1; break;
        default: return;
    }
    if (!inGrid(sc, sr) || !inGrid(nc, nr) || !m_Block[nr][nc].m_pSprite) return;
    auto clearSelection = [this] {
        m_pSelectSprite = nullptr;
        m_SelectPos[0] = m_SelectPos[1] = 0;
        m_nMoveDirection = 0;
    };
    BlockTypeTuto& selected = m_Block[sr][sc];
    BlockTypeTuto& neighbour = m_Block[nr][nc];
    if (!isPossible_MoveBlock(selected) || !isPossible_MoveBlock(neighbour)) {
        clearSelection();
        return;
    }
    Action_BlockChange(neighbour, selected, nc, nr);
    std::swap(selected, neighbour);
    m_MovePos[0] = sc;
    m_MovePos[1] = sr;
    m_MovePos[2] = nc;
    m_MovePos[3] = nr;
    clearSelection();
}

// ---- the touch handlers -------------------------------------------------------------------------------

bool PuzzlePlaytuto::TouchBegin_CheckPuzzle(const platform::Touch& touch) {
    if (m_bTouchLock) return false;
    Remove_Arrow_Effect();
    if (!guidedStepAccepts(m_MapIndex, m_TutoIndex)) return false;
    const platform::Vec2 at = toLocal(touch.location);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            if (b.m_eBlockType == BLOCK_EMPTY || !b.m_pSprite || !b.m_pSprite->boundingBox().contains(at)) continue;
            platform::log(" TouchBegin_CheckPuzzle getLocation x = %d, y = %d", c, r);
            if (m_UseItemIndex > kLastBoardItem) return true;
            if (m_UseItemIndex >= 1) {
                m_pSelectSprite2 = b.m_pSprite;
            } else {
                m_pSelectSprite = b.m_pSprite;
            }
            m_SelectPos[0] = c;
            m_SelectPos[1] = r;
            m_nDeleteScore = kBaseDeleteScore;
            return true;
        }
    }
    return false;
}

bool PuzzlePlaytuto::TouchMove_CheckPuzzle(const platform::Touch& touch) {
    if (m_bTouchLock) return false;
    if (!m_pSelectSprite) return true;
    const platform::Vec2 from = toLocal(touch.startLocation);
    const platform::Vec2 to = toLocal(touch.location);
    int direction = 0;
    if (to.x < from.x - kDragDistance) {
        direction = kLeft;
    } else if (to.x > from.x + kDragDistance) {
        direction = kRight;
    } else if (to.y < from.y - kDragDistance) {
        direction = kDown;
    } else if (to.y > from.y + kDragDistance) {
        direction = kUp;
    }
    if (direction == 0 || !guidedStepAccepts(m_MapIndex, m_TutoIndex)) return true;
    m_nMoveDirection = direction;
    Checking_BlockMove(to);
    return true;
}

bool PuzzlePlaytuto::TouchEnd_CheckPuzzle(const platform::Touch&) {
    if (m_bTouchLock) return false;
    if (m_pSelectSprite2 && m_UseItemIndex != 0) {
        // The chosen item is used on the selected cell; a refused item leaves nothing selected.
        if (startItemOnSelectedCell()) return true;
        m_pSelectSprite2 = nullptr;
        m_SelectPos[0] = m_SelectPos[1] = 0;
        return false;
    }
    m_pSelectSprite = nullptr;
    m_pSelectSprite2 = nullptr;
    const int sc = m_SelectPos[0];
    const int sr = m_SelectPos[1];
    if (m_TapPos[0] == kNoTap && m_TapPos[1] == kNoTap) {
        m_TapPos[0] = sc;
        m_TapPos[1] = sr;
    } else if (m_TapPos[0] == sc && m_TapPos[1] == sr) {
        if (inGrid(sc, sr) && m_Block[sr][sc].m_nTopType == 0) {
            SpecialBlock_Crash(m_Block[sr][sc], sc, sr, 0.f);
            m_TapPos[0] = m_TapPos[1] = kNoTap;
            m_UserMoveCount += 1;
        }
    } else {
        m_TapPos[0] = sc;
        m_TapPos[1] = sr;
    }
    m_SelectPos[0] = m_SelectPos[1] = 0;
    m_nMoveDirection = 0;
    return true;
}
