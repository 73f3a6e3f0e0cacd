// Row and column clearers: the sweeps of a row or a column, one cell per step.
//
// A clear is two sweeps that leave the starting cell in opposite directions. The first step of each
// sweep waits on the root game layer, every following step on the board. Each timed step carries
// its cell by value in the call-back, so a sweep that is cancelled (its runner's actions stopped,
// its node removed) leaves nothing behind. A sweep also notes the board's clear count when a step
// is scheduled: a step that comes due after the board was cleared for another level or area does
// nothing, so an old sweep never strikes the new board.
//
// The rockets' frames and flights and the comets' emitter are shared with the demo board
// (board/StripeEffects.h).
#include <algorithm>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "board/StripeEffects.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/shapes.h"
#include "platform/sprite.h"

namespace act = platform::act;

using board_cells::onBoard;
using stripe_effects::kDirectionColumn;
using stripe_effects::kDirectionRow;
using stripe_effects::kEmitterFlight;
using stripe_effects::kEmitterHold;
using stripe_effects::kEmitterLead;
using stripe_effects::kFlightLength;
using stripe_effects::kRocketFlight;
using stripe_effects::kRocketScale;
using stripe_effects::kZEmitter;
using stripe_effects::kZRocket;
using stripe_effects::Rocket;

using board_cells::isDropObject;

namespace {

constexpr float kStepWait = 0.05f;
constexpr float kDoneMargin = 0.4f;
constexpr float kRowStepTime = 0.05f;
constexpr float kColumnStepTime = 0.03f;
constexpr float kNeighbourLineDelay = 0.1f;
constexpr float kEndingSweepDelay = 0.1f;
constexpr float kEndingFallWait = 0.8f;
constexpr int kScorePerSweptBlock = 5;
constexpr int kFillRow = 100;
constexpr int kFillColumn = 101;
constexpr int kSwooshCue = 9;
constexpr int kSwoosherCue = 18;

// Stripe effects (the rockets' and comets' own numbers are in board/StripeEffects.h).
constexpr int kZTrail = 9999;
constexpr float kTrailHold = 0.5f;
constexpr const char* kTrailTexture = "streak_1.png";

enum class SweepDir { Left, Right, Up, Down };

const char* sweepName(SweepDir dir) {
    switch (dir) {
        case SweepDir::Left: return "Left_Crash_Action";
        case SweepDir::Right: return "Right_Crash_Action";
        case SweepDir::Up: return "Up_Crash_Action";
        case SweepDir::Down: return "Down_Crash_Action";
    }
    return "";
}

// d of the clear's done time: the distance to the far end, counted from the middle of the line.
float lineSpan(int pos) { return pos < 5 ? float(9 - pos) : float(pos - 1); }

void runStep(PuzzlePlay& board, SweepDir dir, int col, int row) {
    switch (dir) {
        case SweepDir::Left: board.Left_Crash_Action(col, row); break;
        case SweepDir::Right: board.Right_Crash_Action(col, row); break;
        case SweepDir::Up: board.Up_Crash_Action(col, row); break;
        case SweepDir::Down: board.Down_Crash_Action(col, row); break;
    }
}

// `runner` waits `delay`, then the sweep step at (col, row) runs, unless the board was cleared
// in between. Everything the call-back needs is held by value.
void scheduleStep(PuzzlePlay& board, platform::Node* runner, SweepDir dir, int col, int row, float delay) {
    if (!runner) {
        platform::log("[PuzzlePlay] %s: no root layer, the board runs the step", sweepName(dir));
        runner = &board;
    }
    PuzzlePlay* target = &board;
    const int clearCount = board.getClearMapCount();
    runner->run(act::sequence({act::wait(delay), act::call([target, dir, col, row, clearCount] {
                                   if (target->getClearMapCount() != clearCount) {
                                       platform::log("[PuzzlePlay] %s %d %d: the board was cleared", sweepName(dir),
                                                     col, row);
                                       return;
                                   }
                                   runStep(*target, dir, col, row);
                               })}));
}

platform::Node* rootLayer() { return GameManager::PeekInstance(); }

// One hit on the cell's top layer: a web tears away, a box loses its outermost part.
void hitTopLayer(PuzzlePlay& board, int col, int row) {
    BlockType& b = board.Blocks[row][col];
    if (b.TopType == 1) {
        board.tearWebIfAny(b);
    } else if (b.TopType == 2) {
        board.CrashObject_Box(col, row);
        board.TurnHit[row][col] = false;
    }
}

// Good infection on one cell of a swept line when that line already holds good infection.
void fillInfectionOnLine(PuzzlePlay& board, int col, int row, int mode) {
    board.Check_Fill_Infection_Object(col, row, mode);
}

// The starting cell of a row or column clear: the firing clearer itself leaves with its hits.
void hitStartCell(PuzzlePlay& board, int col, int row, float delay, int fillMode) {
    const BlockType& b = board.Blocks[row][col];
    if (b.Type == BLOCK_EMPTY || (b.Special != SPECIAL_ROW && b.Special != SPECIAL_COLUMN)) return;
    board.Delete_Block_Action(col, row, delay);
    board.ScorePerBlock += kScorePerSweptBlock;
    board.Crash_Stone_Infection_Object(col, row, 0.f);
    board.Crash_Stone_Object_Delay(col, row, 0.f);
    fillInfectionOnLine(board, col, row, fillMode);
}

// A particle emitter of the three-line stripe, built in code.
platform::ParticleNode* makeStripeEmitter() { return stripe_effects::makeCometEmitter(stripe_effects::kComet, "PuzzlePlay"); }

}  // namespace

// ---- firing a clearer -------------------------------------------------------------------------

void PuzzlePlay::Width_Crash_OneLine(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Width_Crash_OneLine: no cell %d %d", col, row);
        return;
    }
    Create_Eff_Stripe(col, row, kDirectionRow, delay, false);
    fnSoundControllAtIndex(kSwooshCue);
    const float done = Width_Crash(col, row, delay);
    EqualCrashAnimation = true;
    stopActionsByTag(kTagFall);
    platform::Action* fall = act::sequence({act::wait(done), act::call([this] { CrashAction_Equal_Normal_CallBack(); }),
                                            act::call([this] { BlockMove_EmptyPos(); })});
    fall->setTag(kTagFall);
    run(fall);
}

void PuzzlePlay::Height_Crash_OneLine(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Height_Crash_OneLine: no cell %d %d", col, row);
        return;
    }
    Create_Eff_Stripe(col, row, kDirectionColumn, delay, false);
    fnSoundControllAtIndex(kSwooshCue);
    const float done = Height_Crash(col, row, delay, 0);
    EqualCrashAnimation = true;
    stopActionsByTag(kTagFall);
    platform::Action* fall = act::sequence({act::wait(done), act::call([this] { CrashAction_Equal_Normal_CallBack(); }),
                                            act::call([this] { BlockMove_EmptyPos(); })});
    fall->setTag(kTagFall);
    run(fall);
}

// ---- starting the sweeps ----------------------------------------------------------------------

float PuzzlePlay::Width_Crash(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Width_Crash: no cell %d %d", col, row);
        return 0.f;
    }
    hitStartCell(*this, col, row, delay, kFillRow);
    return Width_Crash_for_Fish(col, row, delay);
}

float PuzzlePlay::Height_Crash(int col, int row, float delay, int) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Height_Crash: no cell %d %d", col, row);
        return 0.f;
    }
    hitStartCell(*this, col, row, delay, kFillColumn);
    // The two sweeps, without the fish form's start of the fall on the top row.
    if (row > 0) scheduleStep(*this, rootLayer(), SweepDir::Down, col, row - 1, delay);
    if (row <= 7) scheduleStep(*this, rootLayer(), SweepDir::Up, col, row + 1, delay);
    return delay + kDoneMargin + lineSpan(row) * kColumnStepTime;
}

float PuzzlePlay::Width_Crash_for_Fish(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Width_Crash_for_Fish: no cell %d %d", col, row);
        return 0.f;
    }
    if (col > 0) scheduleStep(*this, rootLayer(), SweepDir::Left, col - 1, row, delay);
    if (col <= 7) scheduleStep(*this, rootLayer(), SweepDir::Right, col + 1, row, delay);
    return delay + kDoneMargin + lineSpan(col) * kRowStepTime;
}

float PuzzlePlay::Height_Crash_for_Fish(int col, int row, float delay, int) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Height_Crash_for_Fish: no cell %d %d", col, row);
        return 0.f;
    }
    if (row > 0) scheduleStep(*this, rootLayer(), SweepDir::Down, col, row - 1, delay);
    if (row <= 7) {
        scheduleStep(*this, rootLayer(), SweepDir::Up, col, row + 1, delay);
    } else if (!IsTickMoving) {
        // No upward sweep will pass the top edge: the fall state starts now.
        setMovingPhase(true);
    }
    return delay + kDoneMargin + lineSpan(row) * kColumnStepTime;
}

// ---- one step of a sweep ----------------------------------------------------------------------

namespace {

void sweepStep(PuzzlePlay& board, SweepDir dir, int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] %s: no cell %d %d", sweepName(dir), col, row);
        return;
    }
    const bool alongRow = dir == SweepDir::Left || dir == SweepDir::Right;
    board.Crash_Stone_Infection_Object(col, row, 0.f);
    board.Crash_Stone_Object_Delay(col, row, 0.f);
    fillInfectionOnLine(board, col, row, alongRow ? kFillRow : kFillColumn);

    BlockType& b = board.Blocks[row][col];
    if (b.Type == BLOCK_EMPTY || isDropObject(b.Type) || b.Special == SPECIAL_BOTTOM_HIT_1 || !b.Sprite) {
        board.CrashObject_Box(col, row);
    } else {
        board.ScorePerBlock += kScorePerSweptBlock;
        if (b.TopType != 0) {
            hitTopLayer(board, col, row);
        } else if (board.BlockMoveLock[row][col]) {
            // A busy cell: its pending work decides what becomes of it.
        } else if (b.Special != SPECIAL_NONE) {
            board.SpecialBlock_Crash(b, col, row, 0.f);
        } else if (b.Type == BLOCK_BALLOON) {
            board.startBalloonBurst(col, row);
            board.Delete_Block_Action(col, row, 0.f);
        } else {
            board.Delete_Block_Action(col, row, 0.f);
        }
    }

    int nextCol = col;
    int nextRow = row;
    switch (dir) {
        case SweepDir::Left: --nextCol; break;
        case SweepDir::Right: ++nextCol; break;
        case SweepDir::Up: ++nextRow; break;
        case SweepDir::Down: --nextRow; break;
    }
    if (onBoard(nextCol, nextRow)) {
        // A timed action begins counting in the frame after the one that starts it, so a wait of
        // one frame less keeps the steps exactly 0.05 s apart instead of drifting a frame per cell.
        scheduleStep(board, &board, dir, nextCol, nextRow, kStepWait - platform::kFrameDt);
        return;
    }
    // Past the edge. A clear whose own closing sequence lets the board fall, or a swap still being
    // settled, keeps the fall for later; the downward sweep never starts it.
    if (dir != SweepDir::Down && !board.getEqualCrashAnimation() && !board.IsTickMoving) board.setMovingPhase(true);
}

}  // namespace

void PuzzlePlay::Left_Crash_Action(int col, int row) { sweepStep(*this, SweepDir::Left, col, row); }

void PuzzlePlay::Right_Crash_Action(int col, int row) { sweepStep(*this, SweepDir::Right, col, row); }

void PuzzlePlay::Up_Crash_Action(int col, int row) { sweepStep(*this, SweepDir::Up, col, row); }

void PuzzlePlay::Down_Crash_Action(int col, int row) { sweepStep(*this, SweepDir::Down, col, row); }

// ---- three lines ------------------------------------------------------------------------------

float PuzzlePlay::Width_Crash_ThreeLine(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Width_Crash_ThreeLine: no cell %d %d", col, row);
        return 0.f;
    }
    Create_Eff_Stripe_WB(col, row, kDirectionRow, delay);
    if (row + 1 <= 8) Create_Eff_Stripe_WB(col, row + 1, kDirectionRow, delay + kNeighbourLineDelay);
    if (row - 1 >= 0) Create_Eff_Stripe_WB(col, row - 1, kDirectionRow, delay + kNeighbourLineDelay);
    ForceLineInfection = true;
    float done = Width_Crash(col, row, delay);
    if (row + 1 <= 8) done = Width_Crash(col, row + 1, delay + kNeighbourLineDelay);
    if (row >= 1) done = Width_Crash(col, row - 1, delay + kNeighbourLineDelay);
    ForceLineInfection = false;
    return done;
}

float PuzzlePlay::Height_Crash_ThreeLine(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Height_Crash_ThreeLine: no cell %d %d", col, row);
        return 0.f;
    }
    Create_Eff_Stripe_WB(col, row, kDirectionColumn, delay);
    if (col + 1 <= 8) Create_Eff_Stripe_WB(col + 1, row, kDirectionColumn, delay + kNeighbourLineDelay);
    if (col - 1 >= 0) Create_Eff_Stripe_WB(col - 1, row, kDirectionColumn, delay + kNeighbourLineDelay);
    ForceLineInfection = true;
    float done = Height_Crash(col, row, delay, 0);
    if (col + 1 <= 8) done = Height_Crash(col + 1, row, delay + kNeighbourLineDelay, 0);
    if (col >= 1) done = Height_Crash(col - 1, row, delay + kNeighbourLineDelay, 0);
    ForceLineInfection = false;
    return done;
}

// ---- stripe effects ---------------------------------------------------------------------------

void PuzzlePlay::Create_Eff_Stripe(int col, int row, int direction, float delay, bool) {
    if (!onBoard(col, row) || (direction != kDirectionRow && direction != kDirectionColumn)) {
        platform::log("[PuzzlePlay] Create_Eff_Stripe: no stripe %d %d %d", col, row, direction);
        return;
    }
    const platform::Vec2 centre = BlockPos[row][col];
    const float reach = kFlightLength * scale();
    const bool alongRow = direction == kDirectionRow;
    Rocket rockets[2];
    stripe_effects::rocketPair(centre, alongRow, reach, rockets);
    // The rocket narrows while it leaves, then stretches along its flight.
    const float firstX = alongRow ? 0.2f : 0.6f;
    const float firstY = alongRow ? 0.6f : 0.2f;
    const float thenX = alongRow ? 0.7f : 0.4f;
    const float thenY = alongRow ? 0.4f : 0.7f;
    for (const Rocket& r : rockets) {
        if (platform::SpriteNode* rocket = platform::SpriteNode::createWithFrameName(r.frame)) {
            rocket->setPosition(r.start);
            rocket->setScale(kRocketScale);
            rocket->setVisible(true);
            addChild(rocket, kZRocket);
            rocket->run(act::sequence({
                act::wait(delay),
                act::show(),
                act::together({act::scaleTo(0.2f, firstX, firstY),
                               act::sequence({act::wait(0.2f), act::scaleTo(0.1f, thenX, thenY)}),
                               act::moveTo(kRocketFlight, r.target)}),
                act::call([this, rocket] { Remove_Delete_Effect(rocket); }),
            }));
        } else {
            platform::log("[PuzzlePlay] no sprite frame %s", r.frame);
        }
        // The light trail follows from the cell centre to the rocket's target.
        platform::TrailNode* trail = platform::TrailNode::create(0.4f, 0.f, 32.f, platform::Color3B::white(), kTrailTexture);
        if (!trail) {
            platform::log("[PuzzlePlay] no trail texture %s", kTrailTexture);
            continue;
        }
        trail->setPosition(centre);
        addChild(trail, kZTrail);
        trail->run(act::sequence({act::wait(delay), act::moveTo(kRocketFlight, r.target), act::wait(kTrailHold),
                                  act::removeSelf()}));
    }
    if (!IsEnddingCrash) fnSoundControllAtIndex(kSwoosherCue);
}

void PuzzlePlay::Create_Eff_Stripe2(int col, int row, int, float delay) {
    for (int r : {row, row + 1, row - 1}) {
        if (r >= 0 && r <= 8) Create_Eff_Stripe(col, r, kDirectionRow, delay, false);
    }
    for (int c : {col, col + 1, col - 1}) {
        if (c >= 0 && c <= 8) Create_Eff_Stripe(c, row, kDirectionColumn, delay, false);
    }
}

void PuzzlePlay::Create_Eff_Stripe_WB(int col, int row, int direction, float delay) {
    if (!onBoard(col, row) || (direction != kDirectionRow && direction != kDirectionColumn)) {
        platform::log("[PuzzlePlay] Create_Eff_Stripe_WB: no stripe %d %d %d", col, row, direction);
        return;
    }
    const platform::Vec2 centre = BlockPos[row][col];
    const float reach = kFlightLength * scale();
    const platform::Vec2 along = direction == kDirectionRow ? platform::Vec2(reach, 0.f) : platform::Vec2(0.f, reach);
    for (const platform::Vec2& target : {centre + along, centre - along}) {
        platform::ParticleNode* emitter = makeStripeEmitter();
        if (!emitter) {
            platform::log("[PuzzlePlay] Create_Eff_Stripe_WB: no emitter");
            return;
        }
        emitter->setPosition(centre);
        emitter->setVisible(false);
        addChild(emitter, kZEmitter);
        emitter->run(act::sequence({act::wait(std::max(0.f, delay - kEmitterLead)), act::show(),
                                    act::moveTo(kEmitterFlight, target), act::wait(kEmitterHold), act::removeSelf()}));
    }
}

// ---- end-of-level forms -----------------------------------------------------------------------

void PuzzlePlay::Width_Crash_OneLine_EndingAction(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Width_Crash_OneLine_EndingAction: no cell %d %d", col, row);
        return;
    }
    Create_Eff_Stripe(col, row, kDirectionRow, delay, false);
    Width_Crash_EndingAction(col, row, delay);
    run(act::sequence({act::wait(kEndingFallWait), act::call([this] { BlockMove_EmptyPos(); })}));
}

void PuzzlePlay::Height_Crash_OneLine_EndingAction(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Height_Crash_OneLine_EndingAction: no cell %d %d", col, row);
        return;
    }
    Create_Eff_Stripe(col, row, kDirectionColumn, delay, false);
    Height_Crash_EndingAction(col, row, delay);
    run(act::sequence({act::wait(kEndingFallWait), act::call([this] { BlockMove_EmptyPos(); })}));
}

namespace {

// The end-of-level clear of a row (`alongRow`) or a column from (col, row): a line clearer
// standing there leaves and counts, then both sweeps start after the ending's extra wait.
// Returns the time after which the clear counts as done.
float endingLineClear(PuzzlePlay& board, const char* name, int col, int row, float delay, bool alongRow) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] %s: no cell %d %d", name, col, row);
        return 0.f;
    }
    const BlockType& b = board.Blocks[row][col];
    if (b.Type != BLOCK_EMPTY && (b.Special == SPECIAL_ROW || b.Special == SPECIAL_COLUMN)) {
        board.Delete_Block_Action(col, row, delay);
        board.ScorePerBlock += kScorePerSweptBlock;
        board.Crash_Stone_Infection_Object(col, row, 0.f);
        board.Crash_Stone_Object_Delay(col, row, 0.f);
    }
    board.Create_Fill_Infection_Object(col, row, alongRow ? kFillRow : kFillColumn);
    const float start = delay + kEndingSweepDelay;
    if (alongRow) {
        if (col > 0) scheduleStep(board, rootLayer(), SweepDir::Left, col - 1, row, start);
        if (col <= 7) scheduleStep(board, rootLayer(), SweepDir::Right, col + 1, row, start);
        return delay + kDoneMargin + lineSpan(col) * kRowStepTime;
    }
    if (row > 0) scheduleStep(board, rootLayer(), SweepDir::Down, col, row - 1, start);
    if (row <= 7) scheduleStep(board, rootLayer(), SweepDir::Up, col, row + 1, start);
    return delay + kDoneMargin + lineSpan(row) * kColumnStepTime;
}

}  // namespace

float PuzzlePlay::Width_Crash_EndingAction(int col, int row, float delay) {
    return endingLineClear(*this, "Width_Crash_EndingAction", col, row, delay, true);
}

float PuzzlePlay::Height_Crash_EndingAction(int col, int row, float delay) {
    return endingLineClear(*this, "Height_Crash_EndingAction", col, row, delay, false);
}

// ---- unused wave forms ------------------------------------------------------------------------

void PuzzlePlay::Wave_Width(int, int) {}

void PuzzlePlay::Wave_Height(int, int) {}
