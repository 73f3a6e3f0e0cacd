// Gravity: the fall phase, the per-frame fall step, diagonal slides and landing.
//
// A block moves on by swapping its whole cell record with the empty record of the destination
// at once; the destination's fall record then carries the motion and the sprite catches up on
// screen over the next frames, so logic that reads the grid always sees blocks where they are
// going.
#include <algorithm>
#include <utility>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::flowAt;
using board_cells::flowStep;
using board_cells::onBoard;

namespace {

constexpr float kStartSpeed = 350.f;
constexpr float kMaxSpeed = 1600.f;
constexpr int kTagBounce = 120;
constexpr float kBounceTime = 0.1f;
constexpr float kBounceOffset = 5.f;
constexpr float kSettleTime = 0.1f;
constexpr int kCueBlockDrop = 2;
// Every cell of the board at most once: a walk against the flow that is longer has gone round a
// loop of flow codes and can never reach a source.
constexpr int kMaxUpstreamSteps = PuzzlePlay::kRows * PuzzlePlay::kCols;

// One step of a flow code; false for a code that moves nothing.
void setTouchLock(ENUM_TOUCH_DISABLE index, bool on) {
    if (GameManager* game = GameManager::PeekInstance()) game->setTouchDisable(index, on);
}

// One axis of the sprite's way to its target: at most `step`, never past the target.
float approach(float from, float to, float step) {
    if (to > from) return std::min(from + step, to);
    if (to < from) return std::max(from - step, to);
    return from;
}

}  // namespace

// ---- cell tests -----------------------------------------------------------------------------

bool PuzzlePlay::isFixedKindCell(int col, int row) const {
    if (!onBoard(col, row)) return true;
    const BlockType& b = Blocks[row][col];
    if (b.TopType == 1 || b.TopType == 2) return true;
    switch (b.Type) {
        case BLOCK_EMPTY:
        case BLOCK_STONE:
        case BLOCK_BUTTERFLY_STONE:
        case BLOCK_AREA_INFECTION:
        case BLOCK_PINWHEEL:
        case BLOCK_POST_BOX:
        case BLOCK_STRONG_BOX:
        case BLOCK_STRONG_BOX_PART:
        case BLOCK_DYNAMITE_CAKE:
        case BLOCK_DYNAMITE_CAKE_PART:
            return true;
        default:
            return b.Type >= BLOCK_COOKIE_CABINET && b.Type <= BLOCK_WHITE_CHOCOLATE;
    }
}

bool PuzzlePlay::isFreeCell(int col, int row) const {
    return onBoard(col, row) && UseBlock[row][col] && Blocks[row][col].Type == BLOCK_EMPTY &&
           !BlockMoveLock[row][col] && !FallingBlocks[row][col].IsFalling;
}

void PuzzlePlay::resetFallRecord(int col, int row) {
    if (!onBoard(col, row)) return;
    FallingBlocks[row][col] = FallingBlock();
}

// ---- the fall phase -------------------------------------------------------------------------

void PuzzlePlay::BlockMove_EmptyPos() {
    if (!IsTickMoving) setMovingPhase(true);
    EqualCrashAnimation = false;
}

void PuzzlePlay::fnPuzzlePlayCheckAction(float delay, bool firstTag) {
    const int tag = firstTag ? kTagFall : kTagFall2;
    stopActionsByTag(tag);
    platform::Action* fall = act::sequence({act::wait(delay), act::call([this] { BlockMove_EmptyPos(); })});
    fall->setTag(tag);
    run(fall);
}

void PuzzlePlay::setMovingPhase(bool on) {
    if (on) {
        Moving = true;
        for (auto& row : MatchChecked) {
            for (bool& checked : row) checked = false;
        }
        setTouchLock(TOUCH_DISABLE_FIRST, true);
        setTouchLock(TOUCH_DISABLE_SECOND, true);
    } else {
        Moving = false;
        setTouchLock(TOUCH_DISABLE_FIRST, false);
    }
}

// ---- moving a block on ----------------------------------------------------------------------

bool PuzzlePlay::setting_Moving_Block(MapData* area, int col, int row, bool continuing) {
    if (!area || !onBoard(col, row) || !UseBlock[row][col]) return false;
    if (isFixedKindCell(col, row)) return false;
    if (FallingBlocks[row][col].IsFalling && !continuing) return false;
    if (BlockMoveLock[row][col]) return false;

    const int flow = flowAt(*area, col, row);
    int dc = 0, dr = 0;
    if (!flowStep(flow, dc, dr)) return false;
    const int sc = col + dc, sr = row + dr;
    // A cell at the edge in its flow direction never gives up its block.
    if (!onBoard(sc, sr)) return false;

    int tc = -1, tr = -1;
    if (isFreeCell(sc, sr)) {
        tc = sc;
        tr = sr;
    } else {
        // One step forward and one sideways; the first listed side is tried first.
        int side[2][2];
        if (dr == 0) {
            side[0][0] = sc; side[0][1] = row - 1;
            side[1][0] = sc; side[1][1] = row + 1;
        } else {
            side[0][0] = col - 1; side[0][1] = sr;
            side[1][0] = col + 1; side[1][1] = sr;
        }
        for (int i = 0; i < 2 && tc < 0; ++i) {
            const int dcol = side[i][0], drow = side[i][1];
            if (!onBoard(dcol, drow) || !isFreeCell(dcol, drow)) continue;
            if (flow == MAP_GRAVITY_RIGHT) {
                // Rightward flow: the lower slide only from rest, the upper one only while the
                // straight destination is not receiving a block.
                if (i == 0 && FallingBlocks[row][col].IsFalling) continue;
                if (i == 1 && FallingBlocks[sr][sc].IsFalling) continue;
            }
            // The cell from which the flow would fill the destination must have nothing to give.
            const int uc = dcol - dc, ur = drow - dr;
            if (onBoard(uc, ur) && UseBlock[ur][uc] && !isFixedKindCell(uc, ur)) continue;
            if (Check_Before_Blocked(dcol, drow)) continue;
            tc = dcol;
            tr = drow;
        }
    }
    if (tc < 0) return false;

    FallingBlock& to = FallingBlocks[tr][tc];
    FallingBlock& from = FallingBlocks[row][col];
    to.TargetPos = BlockPos[tr][tc];
    to.IsFalling = true;
    to.Direction = MAP_GRAVITY_DOWN;
    if (from.IsFalling) {
        to.Speed = from.Speed;
        from = FallingBlock();
    } else {
        to.Speed = kStartSpeed;
    }
    std::swap(Blocks[row][col], Blocks[tr][tc]);
    return true;
}

// ---- fed from upstream ----------------------------------------------------------------------

bool PuzzlePlay::Check_Before_Blocked(int col, int row) {
    if (!onBoard(col, row)) return false;
    MapData* area = currentArea();
    if (!area) return false;
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    MapData* previous = (parser && MapSubIndex > 0) ? parser->getMapData(MapSubIndex - 1) : nullptr;

    int xc = col, xr = row;
    for (int steps = 0; steps < kMaxUpstreamSteps; ++steps) {
        for (const MapConnectPoint& link : area->ConnectPoint) {
            if (link.SourceArea == link.TargetArea && link.TargetCol == xc && link.TargetRow == xr) return true;
        }
        for (const platform::Vec2& point : area->CreatePoint) {
            if (int(point.x) == xc && int(point.y) == xr) return true;
        }
        if (previous) {
            for (const MapConnectPoint& link : previous->ConnectPoint) {
                if (link.SourceArea != link.TargetArea && link.TargetCol == xc && link.TargetRow == xr) return true;
            }
        }

        const int flow = flowAt(*area, xc, xr);
        int dc = 0, dr = 0;
        if (!flowStep(flow, dc, dr)) return false;
        const int uc = xc - dc, ur = xr - dr;
        if (!onBoard(uc, ur)) return false;
        if (UseBlock[ur][uc] && !isFixedKindCell(uc, ur)) return true;
        if (!UseBlock[ur][uc]) return false;
        if (Blocks[ur][uc].Type != BLOCK_EMPTY) return false;
        // Downward flow: an empty cell under a hole is fed by nothing, whatever it is.
        if (flow == MAP_GRAVITY_DOWN && onBoard(xc, xr + 2) && !UseBlock[xr + 2][xc]) return false;
        xc = uc;
        xr = ur;
    }
    platform::log("[PuzzlePlay] Check_Before_Blocked: the flow above %d %d runs in a loop", col, row);
    return false;
}

// ---- the per-frame fall step ----------------------------------------------------------------

void PuzzlePlay::tick_for_moving(float dt) {
    // No finished grid effect to remove from the parent: the platform has no grid-effect node.
    if (!Moving || IsBalloonAction) return;
    MapData* area = currentArea();
    if (!area) return;

    bool moved = false;
    bool landed = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!UseBlock[r][c] || isFixedKindCell(c, r)) continue;
            if (setting_Moving_Block(area, c, r, false)) moved = true;
            FallingBlock& fall = FallingBlocks[r][c];
            if (BlockMoveLock[r][c] || !fall.IsFalling) continue;

            platform::SpriteNode* sprite = Blocks[r][c].Sprite;
            if (!sprite || sprite->position() == fall.TargetPos) {
                resetFallRecord(c, r);
                moved = true;
                continue;
            }

            const float step = fall.Speed * dt;
            const platform::Vec2 from = sprite->position();
            const platform::Vec2 to(approach(from.x, fall.TargetPos.x, step),
                                    approach(from.y, fall.TargetPos.y, step));
            sprite->setPosition(to);
            // A sprite on its way is a board in motion: the turn must not end under it.
            moved = true;
            if (to != from) MatchAble_Action_Stop(sprite);
            if (fall.Speed < kMaxSpeed) {
                fall.Speed = fall.Speed + (fall.Speed / 40.f + 20.f);
            } else {
                fall.Speed = kMaxSpeed;
            }
            if (to != fall.TargetPos) continue;

            // Arrived at the cell centre: pass on, go through a connection, or land.
            landed = true;
            if (setting_Moving_Block(area, c, r, true)) continue;
            if (ConnectPoint_Moving(c, r)) continue;
            const int flow = flowAt(*area, c, r);
            int dc = 0, dr = 0;
            if (flowStep(flow, dc, dr)) {
                const platform::Vec2 centre = BlockPos[r][c];
                const platform::Vec2 bounce(centre.x + kBounceOffset * float(dc), centre.y + kBounceOffset * float(dr));
                sprite->stopActionByTag(kTagBounce);
                platform::Action* action =
                    act::sequence({act::ease(act::EaseKind::SineOut, act::moveTo(kBounceTime, bounce)),
                                   act::ease(act::EaseKind::SineIn, act::moveTo(kBounceTime, centre))});
                action->setTag(kTagBounce);
                sprite->run(action);
            }
            resetFallRecord(c, r);
            fnSoundControllAtIndex(kCueBlockDrop);
        }
    }

    if (moved) {
        CreateBlock_CreatePoint_forMoving();
        CreateBlock_ConnectPoint_forMoving();
    } else {
        const bool stonesPending = Crash_Stone_Play();
        Check_Statues_GetAble();
        if (CreateBlock_CreatePoint_forMoving() || CreateBlock_ConnectPoint_forMoving()) return;
        if (stonesPending) return;
        setMovingPhase(false);
        CreateBlock_EmptyPos();
        FiveMatchTypes.clear();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (!UseBlock[r][c]) continue;
                if (FallingBlocks[r][c].IsFalling) resetFallRecord(c, r);
                platform::SpriteNode* sprite = Blocks[r][c].Sprite;
                if (sprite && sprite->runningActionCount() == 0 && sprite->position() != BlockPos[r][c]) {
                    sprite->run(act::moveTo(kSettleTime, BlockPos[r][c]));
                }
            }
        }
    }
    if (landed) ObjectCheck_Stone_1Type();
}

// ---- operations no flow calls ---------------------------------------------------------------

void PuzzlePlay::MoveTime_at_EmptyBlock() {
    MapData* area = currentArea();
    if (!area) return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!UseBlock[r][c] || isFixedKindCell(c, r)) continue;
            const int flow = flowAt(*area, c, r);
            if (flow != MAP_GRAVITY_UP && flow != MAP_GRAVITY_DOWN) continue;
            int dc = 0, dr = 0;
            flowStep(flow, dc, dr);
            const int nc = c + dc, nr = r + dr;
            if (onBoard(nc, nr) && UseBlock[nr][nc] && area->MaskLayer[MapCellIndex(nr, nc)] != 0 &&
                Blocks[nr][nc].Type == BLOCK_EMPTY) {
                TopEmptyRow = r;
                return;
            }
        }
    }
}

void PuzzlePlay::Check_MoveBlock_for_Gravity(int, int) {}

void PuzzlePlay::Action_BlockBounce_201(platform::Node*) {}

void PuzzlePlay::Action_BlockBounce_202(platform::Node*) {}

void PuzzlePlay::Action_BlockBounce_203(platform::Node*) {}

void PuzzlePlay::Action_BlockBounce_204(platform::Node*) {}
