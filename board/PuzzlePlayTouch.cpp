// Touch input and swapping: selection, the drag, the swap tests, the swap and its routing, and the
// item firing that a touch on a target (or a tutorial item hook) schedules.
#include <algorithm>
#include <cmath>
#include <string>
#include <functional>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "fx/EffectBlur.h"
#include "fx/EffectSprite.h"
#include "fx/FxManager.h"
#include "fx/SpineManager.h"
#include "hud/HudTypes.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::endTouchProduction;
using board_cells::onBoard;
using board_cells::setBothTouchDisable;

namespace {

// Action tags of the swap.
constexpr int kTagSwapMotion = 1010;
// Both swap shows stop actions with this tag before moving a sprite, so a bounce still running
// cannot pull against the new motion.
constexpr int kTagLandingBounce = 120;
constexpr int kTagSwapEnd = 119;
constexpr int kTagHintArrow = 1122;

// A finger must travel more than this (board points) before a drag starts.
constexpr float kDragThreshold = 35.f;
// The swap motion: a 0.15 s move, squashed or stretched for its first half.
constexpr float kSwapMoveTime = 0.15f;
// Half of kSwapMoveTime. swapLeg fits two scalings into one move, 0.075 + 0.075 = 0.15, so
// changing one constant without the other makes the scaling and the move end apart.
constexpr float kSwapHalfTime = 0.075f;
constexpr float kSquashScale = 0.35f;
constexpr float kStretchScale = 0.65f;
constexpr float kRestScale = 0.5f;
constexpr float kBumpDistance = 10.f;
constexpr float kBumpTime = 0.1f;
// The length of two swap legs, 2 x 0.15 s. A shorter wait would clear IsTickMoving while the
// sprites are still on their way back.
constexpr float kThereAndBackSettle = 0.3f;
constexpr int kZSwapBehind = 10;
constexpr int kZSwapFront = 11;

// Skeletal effects of the special pairs.
constexpr const char* kEffectFolder = "Img/play/spine/effect/";
constexpr int kZEffect = 10000;

// Combination timings.
constexpr float kDelayEqualEqual = 2.2f;
constexpr float kDelayEqualFamily = 0.3f;
constexpr float kDelayLinePairs = 0.48333335f;
constexpr float kDelayBoomBoom = 2.25f;
constexpr float kDelayLineBoomSound = 0.33333334f;
constexpr float kDelayBoomBoomSound = 2.0f;
constexpr float kDelayPairEffect = 0.15f;

// Item timings: the tagged fall sequence and the item's effect.
constexpr float kItem1FallWait = 1.0f;
constexpr float kItem1Play = 0.7f;
constexpr float kItem2FallWait = 1.65f;
constexpr float kItem2Play = 1.35f;
constexpr float kItem3Play = 0.589f;

void setHudPlaying() {
    if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_PLAY_GAME);
}

// The neighbour of (col, row) in drag direction 1 left, 2 up, 3 right, 4 down.
void neighbourOf(int col, int row, int direction, int& ncol, int& nrow) {
    // Rows count upward, so direction 2 from (3, 4) gives (3, 5) and direction 4 gives (3, 3). The
    // result may lie off the board, and an unknown direction returns the cell itself; callers have
    // to test for both.
    ncol = col;
    nrow = row;
    switch (direction) {
        case 1: --ncol; break;
        case 2: ++nrow; break;
        case 3: ++ncol; break;
        case 4: --nrow; break;
        default: break;
    }
}

// One leg of a swap: a move to `to`, scaling to `squash` over the first half and back to rest
// over the second.
platform::Action* swapLeg(const platform::Vec2& to, float squash) {
    // For a squash of 0.35 the scale goes from 0.5 to 0.35 at 0.075 s and is back at 0.5 at 0.15
    // s, just as the move arrives.
    return act::together({act::moveTo(kSwapMoveTime, to), act::scaleTo(kSwapHalfTime, squash),
                          act::sequence({act::wait(kSwapHalfTime), act::scaleTo(kSwapHalfTime, kRestScale)})});
}

void runSwapMotion(platform::SpriteNode* sprite, platform::Action* motion) {
    // The tag sits on the whole motion, so stopping by tag ends the move and the scaling together.
    motion->setTag(kTagSwapMotion);
    sprite->run(motion);
}

// A cell whose block can never be bumped or swapped there and back.
bool isFixedForShow(const BlockType& b) {
    // A web, TopType 1, is not in this list: a webbed block cannot be swapped, but it still gives
    // the small bump that shows the refusal.
    return b.TopType == 2 || b.Type == BLOCK_EMPTY || b.Type == BLOCK_STONE || b.Type == BLOCK_BUTTERFLY_STONE ||
           b.Type == BLOCK_AREA_INFECTION;
}

bool isLineClearer(int special) { return special == SPECIAL_ROW || special == SPECIAL_COLUMN; }

platform::Node* playPairEffect(PuzzlePlay* board, const char* name, const platform::Vec2& at, float delay) {
    return SpineManager::getInstance()->MakeSpine_Delay(kEffectFolder, name, board, kZEffect, at, 1.f, 1.f, 1.f,
                                                        "animation", delay, false);
}

}  // namespace

// ---- touches ------------------------------------------------------------------------------------

bool PuzzlePlay::TouchBegin_CheckPuzzle(platform::Touch* touch) {
    if (!touch) {
        platform::log("[PuzzlePlay] TouchBegin_CheckPuzzle: no touch");
        return false;
    }
    platform::log("[PuzzlePlay] TouchBegin_CheckPuzzle %.1f %.1f", touch->location.x, touch->location.y);
    MapDataLight* head = header();
    // Once the moves are used up, or while an item holds TouchLock, a touch is turned away before
    // it changes any state.
    if (TouchLock || !head || UserMoveCount >= head->Move_Count || !IsPlayGame) return false;
    // A bomb's pending second blast is still on the board.
    for (const auto& row : Blocks) {
        for (const BlockType& b : row) {
            if (b.Special == SPECIAL_BOTTOM_HIT_1 || b.Special == SPECIAL_BOTTOM_HIT_2) return false;
        }
    }

    // Every mission is met: the touch moves nothing, and unless the board is already settling or
    // a swap runs it hands the board to the settling loop, whose end of turn ends the level.
    if (is_EndGame_Check()) {
        if (!Moving && !IsTickMoving) keepFalling();
        return false;
    }

    // This reset comes before the cell is looked up, so even a touch that lands beside the blocks
    // restarts the idle time, ends the combo and takes the hint arrow away.
    IdleTime = 0.f;
    ComboCount = 0;
    Remove_Arrow_Effect();

    const platform::Vec2 hit = fnGetTouchMatPos(touch);
    const int col = int(hit.x);
    const int row = int(hit.y);
    // The lookup answers (-1, -1) when no sprite lies under the finger. This test has to come
    // before the array access below.
    if (col < 0 || row < 0) return false;
    platform::SpriteNode* sprite = Blocks[row][col].Sprite;

    if (UseItemIndex != 0) {
        // The shuffle item takes no target cell.
        if (UseItemIndex > 3) return true;
        // An armed item records its target here and does not set SelectBlockSprite, which
        // TouchMove_CheckPuzzle needs to begin a drag.
        ItemTargetSprite = sprite;
        SelectCol = col;
        SelectRow = row;
        ScorePerBlock = 10;
        return true;
    }
    // A plain swap still runs: the touch is taken but selects nothing.
    if (IsTickMoving) return true;
    SelectBlockSprite = sprite;
    endTouchProduction(sprite);
    SelectCol = col;
    SelectRow = row;
    ScorePerBlock = 10;
    return true;
}

bool PuzzlePlay::TouchMove_CheckPuzzle(platform::Touch* touch) {
    if (!touch) {
        platform::log("[PuzzlePlay] TouchMove_CheckPuzzle: no touch");
        return false;
    }
    platform::log("[PuzzlePlay] TouchMove_CheckPuzzle %.1f %.1f", touch->location.x, touch->location.y);
    MapDataLight* head = header();
    if (TouchLock || !head || UserMoveCount >= head->Move_Count) return false;
    // With nothing selected the touch stays accepted but idle. That is also the state after a drag
    // has been used, since Checking_BlockMove clears the selection.
    if (!SelectBlockSprite) return true;

    const platform::Vec2 s = toLocal(touch->startLocation);
    const platform::Vec2 c = toLocal(touch->location);
    // Distances are measured from where the finger first landed, not from the last move event, so
    // a slow drag adds up. Travel of exactly 35 is not yet enough.
    const bool left = s.x - kDragThreshold > c.x;
    const bool right = s.x + kDragThreshold < c.x;
    const bool down = s.y - kDragThreshold > c.y;
    const bool up = s.y + kDragThreshold < c.y;
    const bool horizontal = left || right;
    const bool vertical = down || up;
    if (!horizontal && !vertical) return true;

    // Both axes past the threshold: the larger one decides, the horizontal one on a tie.
    const bool useHorizontal = horizontal && (!vertical || std::abs(c.x - s.x) >= std::abs(c.y - s.y));
    int direction = 0;
    // From (100, 100) to (60, 150) both axes pass 35, and 50 beats 40, so the drag goes up as 2.
    // To (60, 140) it is 40 against 40, and the tie goes left as 1.
    if (useHorizontal) {
        direction = left ? 1 : 3;
    } else {
        direction = down ? 4 : 2;
    }
    DragDirection = direction;
    // Settles the drag at once, as a swap, a refusal or a there-and-back show, and clears the
    // selection. One touch therefore makes at most one swap, and false reports that its drag is
    // done.
    Checking_BlockMove(c);
    return false;
}

void PuzzlePlay::TouchEnd_CheckPuzzle(platform::Touch* touch) {
    if (!touch) {
        platform::log("[PuzzlePlay] TouchEnd_CheckPuzzle: no touch");
        return;
    }
    platform::log("[PuzzlePlay] TouchEnd_CheckPuzzle %.1f %.1f", touch->location.x, touch->location.y);
    MapDataLight* head = header();
    if (TouchLock || !head || UserMoveCount >= head->Move_Count) return;

    const bool selectionOnBoard = onBoard(SelectCol, SelectRow);

    if (ItemTargetSprite) {
        const BlockType* target = selectionOnBoard ? &Blocks[SelectRow][SelectCol] : nullptr;
        switch (UseItemIndex) {
            case 3:
                // Item 3 accepts a colour block or a balloon with nothing on top. On another
                // target nothing is scheduled, the HUD returns to play mode and the selection is
                // reset at the end.
                if (target && target->Type >= BLOCK_COLOR_1 && target->Type <= BLOCK_BALLOON && target->TopType == 0) {
                    scheduleItemFiring(3);
                    setHudPlaying();
                    return;
                }
                setHudPlaying();
                break;
            case 2:
            case 1:
                // Items 1 and 2 take the cell whatever it holds. The return skips the reset below,
                // so the selected cell and ItemTargetSprite are still set when the scheduled steps
                // run.
                scheduleItemFiring(UseItemIndex);
                setHudPlaying();
                return;
            default:
                // An item target left from an earlier item use.
                setHudPlaying();
                break;
        }
    } else if (UseItemIndex >= 1) {
        // An item was armed but the touch recorded no target sprite: no item is scheduled, and the
        // HUD goes back to play mode.
        if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("OK_Btn", 150, false);
        setHudPlaying();
    }

    // A tap without a drag fires a special, unless its cell is busy: a block is moving or falling
    // there, a delayed hit is pending on it or a missile is on its way to it.
    if (SelectBlockSprite && selectionOnBoard) {
        const int col = SelectCol;
        const int row = SelectRow;
        BlockType& cell = Blocks[row][col];
        const bool busy = BlockMoveLock[row][col] || FallingBlocks[row][col].IsFalling || CellFlagA[row][col];
        // The cell must still hold the sprite picked at the start of the touch. If blocks have
        // shifted since then, the special that now lies in that cell is not fired by mistake.
        if (cell.Sprite == SelectBlockSprite && cell.Special != SPECIAL_NONE && cell.TopType == 0) {
            if (busy) {
                platform::log("[PuzzlePlay] tap on a busy special at %d %d refused", col, row);
            } else {
                platform::log("[PuzzlePlay] tap fires the special at %d %d", col, row);
                // Cleared first so that a skip mark left on the record does not swallow the
                // firing. A special fired by a tap costs one move, just as a swap does.
                cell.SkipCrash = false;
                Make_Use_Item_Effect(cell, col, row);
                ++UserMoveCount;
            }
        }
    }

    // Cell (0, 0) is a valid cell, so these zeros do not mean "nothing selected"; the null sprite
    // pointers below do.
    SelectCol = 0;
    SelectRow = 0;
    DragDirection = 0;
    SelectBlockSprite = nullptr;
    ItemTargetSprite = nullptr;
}

// Fires item 1, 2 or 3 on the selected cell: locks the touches and the board (TouchLock, cleared
// by the crash step), schedules the item's crash step and, for items 1 and 2, the tagged fall
// after it, then starts the item's flight show. The touch handler and the tutorial hooks share it.
void PuzzlePlay::scheduleItemFiring(int item) {
    if (item < 1 || item > 3) {
        platform::log("[PuzzlePlay] scheduleItemFiring: no item %d", item);
        return;
    }
    setBothTouchDisable(true);
    TouchLock = true;
    // Item 3 schedules its crash step alone. No fall is queued for it in this method, unlike for
    // the other two.
    if (item == 3) {
        run(act::sequence({act::wait(kItem3Play), act::call([this] { Play_Item_Action_3(); })}));
        Make_ItemUseAction_3();
        return;
    }
    const bool second = item == 2;
    // Removes a fall that is already waiting. It could otherwise run before the item has struck
    // and move blocks out from under it.
    stopActionsByTag(kTagFall);
    platform::Action* fall = act::sequence({act::wait(second ? kItem2FallWait : kItem1FallWait), act::call([this] {
                                                // The crash of the matched blocks is closed before
                                                // the empty cells are filled; the fall needs to know
                                                // which cells are free.
                                                EqualBlock_Crash_End();
                                                BlockMove_EmptyPos();
                                            })});
    fall->setTag(kTagFall);
    run(fall);
    // The crash step runs ahead of the fall queued above: item 1 strikes at 0.7 s and falls at 1.0
    // s, item 2 strikes at 1.35 s and falls at 1.65 s, which leaves 0.3 s in both cases.
    run(act::sequence({act::wait(second ? kItem2Play : kItem1Play), act::call([this, second] {
                           if (second) {
                               Play_Item_Action_2();
                           } else {
                               Play_Item_Action_1();
                           }
                       })}));
    if (second) {
        Make_ItemUseAction_2();
    } else {
        Make_ItemUseAction_1();
    }
}

platform::Vec2 PuzzlePlay::fnGetTouchMatPos(platform::Touch* touch) const {
    if (!touch) return platform::Vec2(-1.f, -1.f);
    const platform::Vec2 onBoardNode = toLocal(touch->location);
    // Returns the column in x and the row in y. Cells are tried row by row from row 0, so where
    // two bounding boxes overlap the lower row wins, and within a row the lower column.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (b.Type == BLOCK_EMPTY || !b.Sprite) continue;
            // Block sprites live in the batch node, which sits on the board unmoved; a sprite
            // placed elsewhere is tested in its own parent's space.
            platform::Node* parent = b.Sprite->parent();
            const platform::Vec2 p =
                (!parent || parent == this) ? onBoardNode : parent->toLocal(touch->location);
            if (b.Sprite->boundingBox().contains(p)) return platform::Vec2(float(c), float(r));
        }
    }
    return platform::Vec2(-1.f, -1.f);
}

// ---- swap tests ---------------------------------------------------------------------------------

void PuzzlePlay::Checking_BlockMove(const platform::Vec2&) {
    if (!SelectBlockSprite) return;
    // The hint animations stop before a block is moved, since they may be acting on the same
    // sprites as the swap.
    MatchAble_Action_AllStop(false);

    auto clearSelection = [this] {
        SelectBlockSprite = nullptr;
        SelectCol = 0;
        SelectRow = 0;
        DragDirection = 0;
    };
    const int col = SelectCol;
    const int row = SelectRow;
    const int d = DragDirection;
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Checking_BlockMove: selection %d %d is off the board", col, row);
        clearSelection();
        return;
    }
    if (!Blocks[row][col].Sprite) {
        clearSelection();
        return;
    }
    // A direction outside 1 to 4 leaves the selection in place, unlike the other early exits.
    if (d < 1 || d > 4) return;

    int ncol = 0;
    int nrow = 0;
    neighbourOf(col, row, d, ncol, nrow);
    BlockType& selected = Blocks[row][col];

    // The order of these tests matters: the chain stops at the first refusal, so the neighbour's
    // record is not read for a cell off the board, and the colour test, which may add a claim,
    // comes after the tests without side effects.
    bool refused = !onBoard(ncol, nrow) || !UseBlock[nrow][ncol];
    refused = refused || !Blocks[nrow][ncol].Sprite;
    refused = refused || !isPossible_MoveBlock(Blocks[nrow][ncol]) || !isPossible_MoveBlock(selected);
    // The five-match colour test may claim a colour; a swap refused after it gives the claim back.
    const std::size_t claimsBefore = FiveMatchTypes.size();
    refused = refused || !Check_Block_MoveAble_for_FiveMatch(selected, Blocks[nrow][ncol]);
    auto dropNewClaim = [this, claimsBefore] {
        // A new claim is appended, so it sits at the index equal to the old size: with two claims
        // before and three now, index 2 is erased. If the test added nothing, the sizes agree and
        // nothing happens.
        if (FiveMatchTypes.size() > claimsBefore) {
            FiveMatchTypes.erase(FiveMatchTypes.begin() + std::ptrdiff_t(claimsBefore));
        }
    };
    // Checked after the colour test, so a refusal here has to hand back the colour that test may
    // just have claimed.
    if (!refused && (BlockMoveLock[row][col] || BlockMoveLock[nrow][ncol] || FallingBlocks[row][col].IsFalling ||
                     FallingBlocks[nrow][ncol].IsFalling)) {
        dropNewClaim();
        refused = true;
    }
    if (refused) {
        BlockMoveAction_UserDrag_Moveimpossible(col, row, d);
        clearSelection();
        return;
    }

    // The records are exchanged first because the match test reads the board as it would be after
    // the swap. Sprites do not move yet, so a failed test is undone by a second exchange.
    std::swap(Blocks[row][col], Blocks[nrow][ncol]);
    if (Check_Block_MoveAble(col, row, ncol, nrow)) {
        // After the exchange the dragged block's record lies in the neighbour cell, which is why
        // that cell is passed as the moved one and as the target.
        Action_BlockChange(Blocks[nrow][ncol], Blocks[row][col], ncol, nrow);
        SwapCells[0] = col;
        SwapCells[1] = row;
        SwapCells[2] = ncol;
        SwapCells[3] = nrow;
    } else {
        // Reached, for example, by a five-match dragged onto a coin: the colour test has claimed
        // the coin's type, then Check_Block_MoveAble refuses the pair, so the claim must go.
        dropNewClaim();
        std::swap(Blocks[row][col], Blocks[nrow][ncol]);
        BlockMoveAction_UserDrag_MoveAndOrigin(col, row, d);
    }
    // Has to wait until here: Action_BlockChange takes the source cell from SelectCol and
    // SelectRow.
    clearSelection();
}

bool PuzzlePlay::Check_Block_MoveAble_for_FiveMatch(BlockType& a, BlockType& b) {
    const bool fiveA = a.Special == SPECIAL_FIVE_MATCH;
    const bool fiveB = b.Special == SPECIAL_FIVE_MATCH;
    // With no five-match, or with two, there is no single partner colour to reserve, so the swap
    // passes without a claim.
    if (fiveA == fiveB) return true;
    const ENUM_BLOCK_TYPE colour = fiveA ? b.Type : a.Type;
    // Two five-match swaps may not clear the same colour at once.
    if (Check_EnumType_for_FiveMatch(colour)) return false;
    // A claim outlives this call when the swap goes ahead; ActionEnd_setEnumType_for_FiveMatch
    // takes it off the list.
    if (colour != BLOCK_EMPTY) FiveMatchTypes.push_back(colour);
    return true;
}

bool PuzzlePlay::Check_Block_MoveAble(int col1, int row1, int col2, int row2) {
    if (!onBoard(col1, row1) || !onBoard(col2, row2)) {
        platform::log("[PuzzlePlay] Check_Block_MoveAble: no cell %d %d / %d %d", col1, row1, col2, row2);
        return false;
    }
    if (!UseBlock[row1][col1] || !UseBlock[row2][col2]) return false;
    const BlockType& a = Blocks[row1][col1];
    const BlockType& b = Blocks[row2][col2];
    // Both blocks must be uncovered, so a web or a box on either one rules out the swap even if a
    // match would result.
    if (a.Type == BLOCK_EMPTY || b.Type == BLOCK_EMPTY || a.TopType != 0 || b.TopType != 0) return false;
    // A five-match needs no match and is refused only by a coin; the last line applies the same
    // rule when the five-match is the second block. Other swaps with a special are accepted
    // without a match.
    if (a.Special == SPECIAL_FIVE_MATCH) return b.Type != BLOCK_COIN;
    if (a.Special == SPECIAL_NONE && b.Special == SPECIAL_NONE) {
        // One side is enough: the swap stands if either block makes a match in its new cell.
        return Check_Block_MoveAble_Match3(col1, row1) || Check_Block_MoveAble_Match3(col2, row2);
    }
    return !(b.Special == SPECIAL_FIVE_MATCH && a.Type == BLOCK_COIN);
}

bool PuzzlePlay::Check_Block_MoveAble_Match3(int col, int row) {
    if (!onBoard(col, row)) return false;
    const BlockType& origin = Blocks[row][col];
    if (origin.Type < BLOCK_COLOR_1 || origin.Type > BLOCK_BALLOON) return false;
    if (origin.TopType != 0 && origin.TopType != 1) return false;
    if (origin.Special != SPECIAL_NONE) return false;
    const ENUM_BLOCK_TYPE type = origin.Type;
    auto counts = [this, type](int c, int r) {
        if (!onBoard(c, r)) return false;
        const BlockType& b = Blocks[r][c];
        // A webbed neighbour counts towards a match although it cannot be moved itself; a boxed
        // one or a special does not.
        return b.Special == SPECIAL_NONE && b.TopType != 2 && b.Type == type;
    };
    auto run = [&](int dc, int dr) {
        // Two steps are enough, because the block itself is the third of a line of three.
        int n = 0;
        while (n < 2 && counts(col + dc * (n + 1), row + dr * (n + 1))) ++n;
        return n;
    };
    const int left = run(-1, 0);
    const int right = run(1, 0);
    const int up = run(0, 1);
    const int down = run(0, -1);
    // The block may sit in the middle of the line: one to the left and one to the right give 1 + 1
    // = 2, a match of three. A run of one to the left and one above does not add up and goes on to
    // the square test.
    if (left + right >= 2 || up + down >= 2) return true;

    // A corner of a 2 x 2 square.
    int dc = 0;
    int dr = 0;
    // Left and right cannot both be above zero here, nor up and down, as they would have added up
    // to 2 above. At most one corner is possible, and its diagonal cell is the fourth block of the
    // square.
    if (left > 0 && up > 0) {
        dc = -1;
        dr = 1;
    } else if (left > 0 && down > 0) {
        dc = -1;
        dr = -1;
    } else if (right > 0 && down > 0) {
        dc = 1;
        dr = -1;
    } else if (right > 0 && up > 0) {
        dc = 1;
        dr = 1;
    } else {
        return false;
    }
    const int c = col + dc;
    const int r = row + dr;
    return onBoard(c, r) && UseBlock[r][c] && counts(c, r);
}

// ---- the swap -----------------------------------------------------------------------------------

void PuzzlePlay::Action_BlockChange(BlockType& moved, BlockType& other, int tc, int tr) {
    // Expects moved to be the dragged block's record, with (tc, tr) as the cell it goes to. The
    // cell it comes from is the current selection, which the caller must have set.
    if (!moved.Sprite || !other.Sprite) return;
    const int sc = SelectCol;
    const int sr = SelectRow;
    if (!onBoard(sc, sr) || !onBoard(tc, tr)) {
        platform::log("[PuzzlePlay] Action_BlockChange: no cell %d %d / %d %d", sc, sr, tc, tr);
        return;
    }
    platform::SpriteNode* movedSprite = moved.Sprite;
    platform::SpriteNode* otherSprite = other.Sprite;
    // Targets are taken from the fixed cell positions and not from the sprites, so a sprite caught
    // in mid-bounce still ends exactly on its cell.
    const platform::Vec2 source = BlockPos[sr][sc];
    const platform::Vec2 target = BlockPos[tr][tc];

    fnSoundControllAtIndex(1);
    endTouchProduction(movedSprite);
    endTouchProduction(otherSprite);

    for (platform::SpriteNode* s : {movedSprite, otherSprite}) {
        s->stopActionsByTag(kTagLandingBounce);
        s->stopActionsByTag(kTagSwapMotion);
    }
    runSwapMotion(otherSprite, swapLeg(source, kSquashScale));
    runSwapMotion(movedSprite, swapLeg(target, kStretchScale));
    // The dragged block has to pass in front. The order is changed only when both share a parent
    // and the dragged one is not already above.
    if (movedSprite->parent() == otherSprite->parent() && movedSprite->localZOrder() <= otherSprite->localZOrder()) {
        otherSprite->setLocalZOrder(kZSwapBehind);
        movedSprite->setLocalZOrder(kZSwapFront);
    }

    setBothTouchDisable(true);
    // Target first, then source. The plain path at the end zeroes these four again, so they stay
    // filled only for a combination.
    ChangeCells[0] = tc;
    ChangeCells[1] = tr;
    ChangeCells[2] = sc;
    ChangeCells[3] = sr;

    // Both kinds are copied before the routing starts, so the comparisons below do not depend on
    // later changes to the records.
    const int m = moved.Special;
    const int o = other.Special;
    auto pair = [m, o](int a, int b) { return (m == a && o == b) || (m == b && o == a); };
    auto later = [this](float delay, std::function<void()> fn) {
        run(act::sequence({act::wait(delay), act::call(std::move(fn))}));
    };
    // A combination of two specials, or of a five-match with a plain block: the move counts at
    // once and both cells stay busy until the combination frees them.
    // The combination gets its own copies of (sc, sr, tc, tr) when it starts, and frees them.
    auto startCombination = [&](const char* name, float delay, std::function<void(int*, int*, int*, int*)> fn) {
        ++UserMoveCount;
        BlockMoveLock[sr][sc] = true;
        BlockMoveLock[tr][tc] = true;
        // The delayed step runs after this method has returned, so it captures the label and the
        // cells by value; a reference to these locals would no longer be valid.
        std::string label = name;
        later(delay, [fn, label, sc, sr, tc, tr] {
            platform::log("[PuzzlePlay] swap combination %s %d %d %d %d", label.c_str(), sc, sr, tc, tr);
            fn(new int(sc), new int(sr), new int(tc), new int(tr));
        });
    };
    // Both sprites stop and slide into the target cell, then vanish.
    auto gatherAtTarget = [&](float moveTime, float fadeTime, bool releaseGlow) {
        for (platform::SpriteNode* s : {movedSprite, otherSprite}) {
            if (releaseGlow) fnSpecialBlockStopAllActionReleaseSprite(s);
            // Cancels the swap leg started above. Two moves on one sprite would otherwise work
            // against each other, and the block would not gather in the target cell.
            s->stopActions();
            s->run(act::sequence({act::moveTo(moveTime, target), act::fadeOut(fadeTime)}));
        }
    };

    const bool fiveMoved = m == SPECIAL_FIVE_MATCH;
    const bool fiveOther = o == SPECIAL_FIVE_MATCH;
    const platform::Vec2 p{float(tc), float(tr)};

    if (fiveMoved && fiveOther) {
        fnSoundControllAtIndex(19);
        movedSprite->setVisible(false);
        otherSprite->setVisible(false);
        if (platform::Node* effect = playPairEffect(this, "01", target, 0.f)) effect->setGlobalZOrder(10.f);
        otherSprite->removeAllChildren(true);
        otherSprite->run(act::sequence({act::fadeOut(0.1f), act::hide()}));
        EqualCrashAnimation = true;
        // This combination takes no cells: it reads the swap's target from ChangeCells.
        ++UserMoveCount;
        BlockMoveLock[sr][sc] = true;
        BlockMoveLock[tr][tc] = true;
        later(kDelayEqualEqual, [this, sc, sr, tc, tr] {
            platform::log("[PuzzlePlay] swap combination CrashAction_Equal_Equal %d %d %d %d", sc, sr, tc, tr);
            CrashAction_Equal_Equal();
        });
        return;
    }
    if (fiveMoved || fiveOther) {
        const BlockType& partner = fiveMoved ? other : moved;
        platform::SpriteNode* fiveSprite = fiveMoved ? movedSprite : otherSprite;
        // A plain partner gives its colour to the combination. Types from BLOCK_DROP_OBJECT_1
        // upward are kept out, which depends on the order of the enum.
        if (partner.Special == SPECIAL_NONE && partner.Type < BLOCK_DROP_OBJECT_1) {
            fnSoundControllAtIndex(13);
            EqualCrashAnimation = true;
            fiveSprite->run(act::sequence({act::wait(0.2f), act::fadeOut(0.f)}));
            // The effect belongs where the five-match ends up: in the target cell if it was
            // dragged, otherwise in the source cell, to which the swap carries it. It starts at
            // 0.15 s, when the swap motion is over.
            const platform::Vec2 fiveCentre = fiveMoved ? target : source;
            later(0.15f, [this, fiveCentre] { Make_SpineEffect_FiveMatch(fiveCentre, 4.0f); });
            startCombination("CrashAction_Equal_Normal", kDelayEqualFamily, [this](int* a, int* b, int* c, int* d) {
                CrashAction_Equal_Normal(a, b, c, d);
            });
            return;
        }
        const int kind = partner.Special;
        if (isLineClearer(kind) || kind == SPECIAL_BOMB || kind == SPECIAL_FISH) {
            fnSoundControllAtIndex(kind == SPECIAL_FISH ? 14 : 13);
            EqualCrashAnimation = true;
            Make_SpineEffect_FiveMatch(target, 2.025f);
            // In both cases the partner ends in the target cell. If the five-match was dragged,
            // the partner's motion is stopped before it leaves that cell; if the partner was
            // dragged, it slides in while the five-match is hidden.
            if (fiveMoved) {
                otherSprite->stopActionsByTag(kTagSwapMotion);
                movedSprite->run(act::sequence({act::wait(kSwapMoveTime), act::hide()}));
            } else {
                otherSprite->setVisible(false);
            }
            if (isLineClearer(kind)) {
                startCombination("CrashAction_Equal_WH", kDelayEqualFamily, [this, p](int* a, int* b, int* c, int* d) {
                    CrashAction_Equal_WH(a, b, c, d, p);
                });
            } else if (kind == SPECIAL_BOMB) {
                startCombination("CrashAction_Equal_Boom", kDelayEqualFamily,
                                 [this, p](int* a, int* b, int* c, int* d) { CrashAction_Equal_Boom(a, b, c, d, p); });
            } else {
                startCombination("CrashAction_Square_Equal", kDelayEqualFamily,
                                 [this, p](int* a, int* b, int* c, int* d) { CrashAction_Square_Equal(a, b, c, d, p); });
            }
            return;
        }
        // A five-match with an object, a coin or a pending second blast: the plain path.
    } else if (isLineClearer(m) && isLineClearer(o)) {
        fnSoundControllAtIndex(14);
        gatherAtTarget(0.2f, 0.f, true);
        playPairEffect(this, "02", target, kDelayPairEffect);
        startCombination("CrashAction_WH_WH", kDelayLinePairs,
                         [this](int* a, int* b, int* c, int* d) { CrashAction_WH_WH(a, b, c, d); });
        return;
    } else if ((isLineClearer(m) && o == SPECIAL_BOMB) || (m == SPECIAL_BOMB && isLineClearer(o))) {
        fnSoundControllAtIndex(14);
        later(kDelayLineBoomSound, [this] { fnSoundControllAtIndex(18); });
        gatherAtTarget(0.2f, 0.05f, true);
        playPairEffect(this, "03", target, kDelayPairEffect);
        startCombination("CrashAction_WH_Boom", kDelayLinePairs,
                         [this](int* a, int* b, int* c, int* d) { CrashAction_WH_Boom(a, b, c, d); });
        return;
    } else if (m == SPECIAL_BOMB && o == SPECIAL_BOMB) {
        fnSoundControllAtIndex(14);
        fnSoundControllAtIndex(44);
        later(kDelayBoomBoomSound, [this] { fnSoundControllAtIndex(12); });
        gatherAtTarget(0.2f, 0.05f, false);
        playPairEffect(this, "05", target, kDelayPairEffect);
        startCombination("CrashAction_Boom_Boom", kDelayBoomBoom,
                         [this](int* a, int* b, int* c, int* d) { CrashAction_Boom_Boom(a, b, c, d); });
        return;
    } else if (pair(SPECIAL_FISH, SPECIAL_ROW)) {
        // Pairs with a fish start their combination without a delay, so it runs while the two
        // sprites are still gathering.
        gatherAtTarget(0.15f, 0.05f, false);
        startCombination("CrashAction_Square_Width", 0.f,
                         [this](int* a, int* b, int* c, int* d) { CrashAction_Square_Width(a, b, c, d); });
        return;
    } else if (pair(SPECIAL_FISH, SPECIAL_COLUMN)) {
        gatherAtTarget(0.15f, 0.05f, false);
        startCombination("CrashAction_Square_Height", 0.f,
                         [this](int* a, int* b, int* c, int* d) { CrashAction_Square_Height(a, b, c, d); });
        return;
    } else if (pair(SPECIAL_FISH, SPECIAL_BOMB)) {
        gatherAtTarget(0.15f, 0.05f, false);
        startCombination("CrashAction_Square_Boom", 0.f,
                         [this](int* a, int* b, int* c, int* d) { CrashAction_Square_Boom(a, b, c, d); });
        return;
    } else if (m == SPECIAL_FISH && o == SPECIAL_FISH) {
        fnSoundControllAtIndex(14);
        gatherAtTarget(0.2f, 0.05f, false);
        startCombination("CrashAction_Square_Square", 0.f,
                         [this](int* a, int* b, int* c, int* d) { CrashAction_Square_Square(a, b, c, d); });
        return;
    }

    // The plain path: the match check decides after the motion, and counts the move.
    ChangeCells[0] = ChangeCells[1] = ChangeCells[2] = ChangeCells[3] = 0;
    // Blocks a new selection while the swap runs. Its end step is timed to the 0.15 s motion and
    // receives four newly allocated cell numbers.
    IsTickMoving = true;
    movedSprite->setVisible(true);
    platform::Action* end = act::sequence({act::wait(kSwapMoveTime), act::call([this, sc, sr, tc, tr] {
                                               EndAction_BlockChange(new int(sc), new int(sr), new int(tc),
                                                                     new int(tr));
                                           })});
    // Tagged separately from the sprites' motion, because this timer runs on the board and not on
    // either block.
    end->setTag(kTagSwapEnd);
    run(end);
}

void PuzzlePlay::BlockMoveAction_UserDrag_Moveimpossible(int col, int row, int direction) {
    if (!onBoard(col, row)) return;
    const BlockType& b = Blocks[row][col];
    // Stones, boxes, infection and empty cells do not bump, and for them no refusal sound plays
    // either.
    if (isFixedForShow(b) || !b.Sprite) return;
    fnSoundControllAtIndex(4);
    platform::Vec2 offset;
    switch (direction) {
        case 1: offset = platform::Vec2(-kBumpDistance, 0.f); break;
        case 2: offset = platform::Vec2(0.f, kBumpDistance); break;
        case 3: offset = platform::Vec2(kBumpDistance, 0.f); break;
        case 4: offset = platform::Vec2(0.f, -kBumpDistance); break;
        default: return;
    }
    platform::Action* there = act::ease(act::EaseKind::SineOut, act::moveBy(kBumpTime, offset));
    platform::Action* back = there->reverse();
    // If the eased move offers no reverse, a plain move by the opposite offset brings the block
    // back, so it does not stay 10 points off its cell.
    if (back) {
        b.Sprite->run(act::sequence({there, back}));
    } else {
        b.Sprite->run(act::sequence({there, act::moveBy(kBumpTime, -offset)}));
    }
}

void PuzzlePlay::BlockMoveAction_UserDrag_MoveAndOrigin(int col, int row, int direction) {
    if (!onBoard(col, row)) return;
    const BlockType& selected = Blocks[row][col];
    if (isFixedForShow(selected) || !selected.Sprite) return;
    int ncol = 0;
    int nrow = 0;
    neighbourOf(col, row, direction, ncol, nrow);
    // Called after the records have been exchanged back, so the neighbour found here is the block
    // that truly belongs in that cell.
    if (direction < 1 || direction > 4 || !onBoard(ncol, nrow) || !Blocks[nrow][ncol].Sprite) return;
    platform::SpriteNode* mine = selected.Sprite;
    platform::SpriteNode* theirs = Blocks[nrow][ncol].Sprite;
    const platform::Vec2 here = BlockPos[row][col];
    const platform::Vec2 there = BlockPos[nrow][ncol];

    fnSoundControllAtIndex(1);
    // Lifts the dragged block to 11 over the other's 10 when it is level with it or below, so that
    // it passes in front in both directions.
    if (mine->parent() == theirs->parent() && theirs->localZOrder() >= mine->localZOrder()) {
        mine->setLocalZOrder(kZSwapFront);
        theirs->setLocalZOrder(kZSwapBehind);
    }
    for (platform::SpriteNode* s : {mine, theirs}) {
        s->stopActionsByTag(kTagLandingBounce);
        s->stopActionsByTag(kTagSwapMotion);
    }
    // Each sprite gets two legs of 0.15 s and finishes on its own cell, so the picture agrees with
    // the unchanged records at 0.3 s, when the settling step runs.
    runSwapMotion(theirs, act::sequence({swapLeg(here, kSquashScale), swapLeg(there, kSquashScale)}));
    runSwapMotion(mine, act::sequence({swapLeg(there, kStretchScale), swapLeg(here, kStretchScale)}));

    // No infection spreads after a swap that went nowhere.
    StoneInfectionRemoved = true;
    IceInfectionRemoved = true;
    IsTickMoving = true;
    run(act::sequence({act::wait(kThereAndBackSettle), act::call([this] { BlockMoveAction_UserDrag_MoveEndCheck(); })}));
}

void PuzzlePlay::BlockMoveAction_UserDrag_MoveEndCheck() {
    // The tick ends before the moving phase is entered, so selections are no longer held back by
    // this show.
    IsTickMoving = false;
    setMovingPhase(true);
}

namespace {
// The blur of the two copies in the drag show of two specials.
constexpr float kDragCopyBlurRadius = 5.f;
constexpr float kDragCopyBlurSamples = 5.f;
}  // namespace

void PuzzlePlay::BlockMoveAction_UserDrag_MoveSpecialAdd(BlockType& a, BlockType& b, int count) {
    if (!a.Sprite || !b.Sprite) return;
    // A negative count is treated as zero; the copies then meet, shrink and vanish without a
    // wobble.
    count = std::max(0, count);
    auto boardPoint = [this](platform::SpriteNode* s) {
        platform::Node* parent = s->parent();
        return parent && parent != this ? toLocal(parent->toWorld(s->position())) : s->position();
    };
    // Both points are taken in board space, because the copies are added to the board while the
    // blocks may hang under another node.
    const platform::Vec2 first = boardPoint(a.Sprite);
    const platform::Vec2 second = boardPoint(b.Sprite);
    auto copyOf = [this](const BlockType& block, const platform::Vec2& at) -> platform::SpriteNode* {
        // The copies are drawn blurred; without a blur shader they show plain.
        EffectSprite* copy = block.Sprite->frame() ? EffectSprite::create(block.Sprite->frameName()) : nullptr;
        if (copy) {
            if (EffectBlur* blur = EffectBlur::create(kDragCopyBlurRadius, kDragCopyBlurSamples)) copy->setDefaultEffect(blur);
        }
        // The real sprite is hidden even if no copy could be made, so the show may lack a copy but
        // does not display the block twice.
        block.Sprite->stopActions();
        block.Sprite->setVisible(false);
        block.Sprite->setOpacity(0);
        if (!copy) return nullptr;
        copy->setPosition(at);
        copy->setScale(kRestScale);
        if (block.Special == SPECIAL_ROW) copy->setRotation(90.f);
        if (block.Special == SPECIAL_FISH) copy->setRotation(45.f);
        addChild(copy, kZEffect);
        return copy;
    };
    // The two moves of a round cancel out, so a copy wobbles on the spot. With a count of 2 it
    // lasts 0.1 + 4 x 0.13 + 0.13 = 0.75 s, counted from the start of the show.
    auto wobble = [count](float sign) {
        std::vector<platform::Action*> steps;
        for (int i = 0; i < count; ++i) {
            steps.push_back(act::together({act::moveBy(0.13f, platform::Vec2(40.f * sign, 0.f)), act::scaleTo(0.13f, 0.4f)}));
            steps.push_back(act::together({act::moveBy(0.13f, platform::Vec2(-40.f * sign, 0.f)), act::scaleTo(0.13f, 0.6f)}));
        }
        steps.push_back(act::scaleTo(0.13f, 0.25f));
        steps.push_back(act::removeSelf());
        return act::sequence(steps);
    };
    // The first copy needs 0.1 s to reach the second and the second waits as long, so both begin
    // to wobble together, with opposite signs.
    if (platform::SpriteNode* copy = copyOf(a, first)) copy->run(act::sequence({act::moveTo(0.1f, second), wobble(1.f)}));
    if (platform::SpriteNode* copy = copyOf(b, second)) copy->run(act::sequence({act::wait(0.1f), wobble(-1.f)}));
    const platform::Vec2 sparkles[] = {{10.f, 9.f}, {-10.f, 3.f}, {10.f, -3.f}, {-10.f, -9.f}};
    for (const platform::Vec2& offset : sparkles) {
        platform::SpriteNode* spark = platform::SpriteNode::createWithFrameName("eff_spin.png");
        if (!spark) continue;
        spark->setPosition(second + offset);
        spark->setScale(1.5f);
        addChild(spark, kZEffect + 1);
        spark->run(act::sequence({act::fadeOut(0.11f), act::fadeIn(0.11f), act::fadeOut(0.11f), act::removeSelf()}));
    }
}

// ---- the hint arrow -----------------------------------------------------------------------------

void PuzzlePlay::Remove_Arrow_Effect() {
    // The arrow's timed steps are stopped before its entries are deleted below, so that none of
    // them runs against a freed entry.
    stopActionsByTag(kTagHintArrow);
    ArrowIndex = 0;
    for (tagARROWEFFECT* entry : ArrowEffects) {
        if (!entry) continue;
        if (entry->Node && entry->Node->parent()) entry->Node->removeFromParentAndCleanup(true);
        delete entry;
    }
    ArrowEffects.clear();
}

// ---- five-match colour claims -------------------------------------------------------------------

bool PuzzlePlay::Check_EnumType_for_FiveMatch(ENUM_BLOCK_TYPE type) const {
    return std::find(FiveMatchTypes.begin(), FiveMatchTypes.end(), type) != FiveMatchTypes.end();
}

void PuzzlePlay::setEnumType_for_FiveMatch(ENUM_BLOCK_TYPE type) {
    // Duplicates are refused here, as in the other two functions that add claims, so one erase is
    // enough to release a colour.
    if (type == BLOCK_EMPTY || Check_EnumType_for_FiveMatch(type)) return;
    FiveMatchTypes.push_back(type);
}

ENUM_BLOCK_TYPE PuzzlePlay::getEnumType_for_FiveMatch() {
    // The caller gets a colour that is already claimed in its name, or BLOCK_EMPTY with no claim
    // when none is left.
    if (int(FiveMatchTypes.size()) >= BlockKindCount) return BLOCK_EMPTY;
    // Drawn uniformly among the colours in play that no swap has claimed.
    std::vector<ENUM_BLOCK_TYPE> free;
    // With five colours in play and 2 and 4 claimed, free holds 1, 3 and 5, and the draw picks an
    // index from 0 to 2.
    for (int colour = 1; colour <= BlockKindCount; ++colour) {
        const ENUM_BLOCK_TYPE t = ENUM_BLOCK_TYPE(colour);
        if (!Check_EnumType_for_FiveMatch(t)) free.push_back(t);
    }
    if (free.empty()) return BLOCK_EMPTY;
    const ENUM_BLOCK_TYPE drawn = free[std::size_t(platform::random::randInt(0, int(free.size()) - 1))];
    FiveMatchTypes.push_back(drawn);
    return drawn;
}

void PuzzlePlay::ActionEnd_setEnumType_for_FiveMatch(ENUM_BLOCK_TYPE* type) {
    if (!type) {
        platform::log("[PuzzlePlay] ActionEnd_setEnumType_for_FiveMatch: no colour");
        return;
    }
    // Takes over the pointer, which must come from new and must not be used afterwards. The colour
    // is copied out first because the search below still needs it.
    const ENUM_BLOCK_TYPE colour = *type;
    delete type;
    auto it = std::find(FiveMatchTypes.begin(), FiveMatchTypes.end(), colour);
    if (it != FiveMatchTypes.end()) FiveMatchTypes.erase(it);
}

// ---- block predicates ---------------------------------------------------------------------------

bool PuzzlePlay::isPossible_MoveBlock(const BlockType& block) const {
    // A web or a box holds the block in place, whatever its type.
    if (block.TopType == 1 || block.TopType == 2) return false;
    switch (block.Type) {
        case BLOCK_STONE:
        case BLOCK_BUTTERFLY_STONE:
        case BLOCK_AREA_INFECTION:
        case BLOCK_PINWHEEL:
        case BLOCK_POST_BOX:
        case BLOCK_STRONG_BOX:
        case BLOCK_STRONG_BOX_PART:
        case BLOCK_DYNAMITE_CAKE:
        case BLOCK_DYNAMITE_CAKE_PART: return false;
        default: break;
    }
    // A range test, so a type inserted between these two enum values becomes immovable as well.
    return !(block.Type >= BLOCK_COOKIE_CABINET && block.Type <= BLOCK_WHITE_CHOCOLATE);
}

bool PuzzlePlay::isPossible_MatchPossibleBlock(const BlockType& block) const {
    // Webbed blocks are included: they take part in matches even though isPossible_MoveBlock
    // refuses to move them.
    return block.Type >= BLOCK_COLOR_1 && block.Type <= BLOCK_BALLOON && (block.TopType == 0 || block.TopType == 1) &&
           block.Special == SPECIAL_NONE;
}

bool PuzzlePlay::isPossible_NormalBlock(const BlockType& block) const {
    // Stricter than the match test, since the block must also be free of a web.
    return block.Type >= BLOCK_COLOR_1 && block.Type <= BLOCK_BALLOON && block.TopType == 0 &&
           block.Special == SPECIAL_NONE;
}

bool PuzzlePlay::isPossible_NormalBlockAndCoin(const BlockType& block) const {
    return ((block.Type >= BLOCK_COLOR_1 && block.Type <= BLOCK_BALLOON) || block.Type == BLOCK_COIN) &&
           block.TopType == 0 && block.Special == SPECIAL_NONE;
}

bool PuzzlePlay::isPossible_PigAndSnackAndCoin(const BlockType& block) const {
    return (block.Type == BLOCK_PET_SNACK || block.Type == BLOCK_PIG || block.Type == BLOCK_COIN) &&
           block.TopType == 0 && block.Special == SPECIAL_NONE;
}

bool PuzzlePlay::isBlockCountThree() const {
    // Tells whether a match of three is possible by number at all: at least one colour must have
    // three plain blocks, wherever they lie. Specials do not count.
    for (int colour = BLOCK_COLOR_1; colour <= BLOCK_COLOR_6; ++colour) {
        if (getBlockCount(ENUM_BLOCK_TYPE(colour), SPECIAL_NONE) > 2) return true;
    }
    return false;
}

// ---- scripted swaps -----------------------------------------------------------------------------

void PuzzlePlay::Tutorial_MoveBlock(int colA, int rowA, int colB, int rowB) {
    platform::log("[PuzzlePlay] Tutorial_MoveBlock %d %d %d %d", colA, rowA, colB, rowB);
    if (!onBoard(colA, rowA) || !onBoard(colB, rowB)) {
        platform::log("[PuzzlePlay] Tutorial_MoveBlock: no cell");
        return;
    }
    BlockType& a = Blocks[rowA][colA];
    BlockType& b = Blocks[rowB][colB];
    // This branch exchanges the records before the routing, so afterwards b holds the block from A
    // and is passed as the moved one. The selection must name A, because Action_BlockChange reads
    // its source cell from there.
    if (a.Special == SPECIAL_FIVE_MATCH || b.Special == SPECIAL_FIVE_MATCH) {
        // The block from A is the dragged one.
        SelectCol = colA;
        SelectRow = rowA;
        std::swap(a, b);
        Action_BlockChange(b, a, colB, rowB);
        SwapCells[0] = colA;
        SwapCells[1] = rowA;
        SwapCells[2] = colB;
        SwapCells[3] = rowB;
        return;
    }
    // The block from B is the dragged one; the records are exchanged after the routing.
    SelectCol = colB;
    SelectRow = rowB;
    // Here the records are still in their old places, so b is the block from B and travels to A.
    // The sprites swap cells either way; the branches differ in which block counts as dragged.
    Action_BlockChange(b, a, colA, rowA);
    SwapCells[0] = colB;
    SwapCells[1] = rowB;
    SwapCells[2] = colA;
    SwapCells[3] = rowA;
    // Brings the records into line with the sprites already on their way. The delayed end of the
    // swap then finds each block in its new cell.
    std::swap(a, b);
}
