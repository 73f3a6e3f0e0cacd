// The demo board's travelling row and column clears: a fired row or column clearer, the end-bonus
// variants and the three parallel clears of a combination.
//
// A clear leaves its start cell in both directions along its line, one cell every 0.05 s after its
// start delay. Each step hits the cell's stones and infections, strikes what stands there (a
// special fires at once, a plain block goes, a web or a box takes the hit instead) and passes on
// to the next cell; empty cells and drop objects are passed over, never stopped at. A fired
// clearer brings its own fall, 0.8 s after it starts, apart from the board's pending fall.
//
// Invariants:
// - every step carries its cell by value in its call-back and runs as an untagged action of the
//   board, so it ends with the board and is never taken for the pending fall (tag kTagFallStart);
// - a step never schedules a cell outside the 9 x 9 grid; a call for such a cell is refused with a
//   log line and changes nothing;
// - the box on a step's cell gets one more hit at the end of the step, whatever the strike did
//   (so one pass takes two layers off a box): the demo board's rule.
#include "tutorialboard/PuzzlePlaytuto.h"

#include "board/BoardGeometry.h"
#include "platform/action.h"
#include "platform/log.h"

namespace act = platform::act;
using board_geometry::inGrid;

namespace {

constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;

// Timing of a clear.
constexpr float kStepTime = 0.05f;           // from one cell to the next
constexpr float kDoneBase = 0.4f;            // the returned end: delay + this + span x cell time
constexpr float kRowCellTime = 0.05f;
constexpr float kColumnCellTime = 0.03f;
constexpr float kLineFallWait = 0.8f;        // a fired clearer's own fall
constexpr float kEndingStepLead = 0.1f;      // the end bonus starts its steps this much later
constexpr float kNeighbourLineDelay = 0.1f;  // the outer lines of a three-line clear

// What a struck cell adds to every later removal's score.
constexpr int kDeleteScoreStep = 5;

// The rocket and comet directions.
constexpr int kAlongRow = 0;
constexpr int kAlongColumn = 1;

// How a clear hits the stones and infections of its cells; the fill mode is 100 + this.
constexpr int kStoneModeRow = 0;
constexpr int kStoneModeColumn = 1;
constexpr int kFillModeBase = 100;

enum class StepDir { Left, Right, Up, Down };

bool isVertical(StepDir dir) { return dir == StepDir::Up || dir == StepDir::Down; }

const char* stepName(StepDir dir) {
    switch (dir) {
        case StepDir::Left: return "Left_Crash_Action";
        case StepDir::Right: return "Right_Crash_Action";
        case StepDir::Up: return "Up_Crash_Action";
        case StepDir::Down: return "Down_Crash_Action";
    }
    return "";
}

// Cells a clear passes over: empty, or a drop object.
bool isPassedOver(int type) {
    return type == BLOCK_EMPTY || type == BLOCK_DROP_OBJECT_1 || type == BLOCK_DROP_OBJECT_2 ||
           type == BLOCK_DROP_OBJECT_3;
}

// The end of a clear started at index `start` of its line: the span counts from the middle.
float doneTime(float delay, int start, float cellTime) {
    const int span = start < 5 ? 9 - start : start - 1;
    return delay + kDoneBase + float(span) * cellTime;
}

void runStep(PuzzlePlaytuto& board, StepDir dir, int col, int row) {
    switch (dir) {
        case StepDir::Left: board.Left_Crash_Action(col, row); break;
        case StepDir::Right: board.Right_Crash_Action(col, row); break;
        case StepDir::Up: board.Up_Crash_Action(col, row); break;
        case StepDir::Down: board.Down_Crash_Action(col, row); break;
    }
}

// After `wait`, the step at (col, row); the board runs it untagged.
void scheduleStep(PuzzlePlaytuto& board, StepDir dir, int col, int row, float wait) {
    PuzzlePlaytuto* target = &board;
    board.run(act::sequence({act::wait(wait), act::call([target, dir, col, row] { runStep(*target, dir, col, row); })}));
}

// A fired clearer's fall, untagged, apart from the pending one.
void scheduleLineFall(PuzzlePlaytuto& board) {
    PuzzlePlaytuto* target = &board;
    board.run(act::sequence({act::wait(kLineFallWait), act::call([target] { target->BlockMove_EmptyPos(); })}));
}

// The start cell of a clear: the clearer standing there leaves with its hits. The end bonus fills
// good infection on the cell whether or not a clearer stood there; a fired clearer only where the
// line already holds some.
void hitStartCell(PuzzlePlaytuto& board, int col, int row, float delay, int stoneMode, bool endBonus) {
    const BlockTypeTuto& cell = board.m_Block[row][col];
    if (cell.m_eBlockType != BLOCK_EMPTY &&
        (cell.m_eSpecialType == SPECIAL_ROW || cell.m_eSpecialType == SPECIAL_COLUMN)) {
        board.Delete_Block_Action(col, row, delay);
        board.m_nDeleteScore += kDeleteScoreStep;
        board.m_bStoneHit2[row][col] = true;
        board.Crash_Stone_Infection_Object(col, row, stoneMode, 0.f);
        board.Crash_Stone_Object_Delay(col, row, stoneMode, 0.f);
        if (!endBonus) board.Check_Fill_Infection_Object(col, row, kFillModeBase + stoneMode);
    }
    if (endBonus) board.Create_Fill_Infection_Object(col, row, kFillModeBase + stoneMode);
}

// One step of a clear on (col, row), then the next cell in its direction.
void stepCell(PuzzlePlaytuto& board, StepDir dir, int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] %s: no cell %d %d", stepName(dir), col, row);
        return;
    }
    const int mode = isVertical(dir) ? kStoneModeColumn : kStoneModeRow;

    // The upward step first takes the plain block under it.
    if (dir == StepDir::Up && row >= 1 && row <= 7) {
        const BlockTypeTuto& below = board.m_Block[row - 1][col];
        if (!isPassedOver(below.m_eBlockType) && below.m_eSpecialType == SPECIAL_NONE && below.m_pSprite) {
            board.Delete_Block_Action(col, row - 1, 0.f);
        }
    }

    board.Crash_Stone_Infection_Object(col, row, mode, 0.f);
    board.Crash_Stone_Object_Delay(col, row, mode, 0.f);
    board.Check_Fill_Infection_Object(col, row, kFillModeBase + mode);

    BlockTypeTuto& cell = board.m_Block[row][col];
    if (!isPassedOver(cell.m_eBlockType) && cell.m_eSpecialType != SPECIAL_BOTTOM_HIT_1 && cell.m_pSprite) {
        board.m_nDeleteScore += kDeleteScoreStep;
        switch (cell.m_nTopType) {
            case 0:
                if (cell.m_eSpecialType != SPECIAL_NONE) {
                    board.SpecialBlock_Crash(cell, col, row, 0.f);
                } else {
                    board.Delete_Block_Action(col, row, 0.f);
                    board.m_bStoneHit2[row][col] = true;
                }
                break;
            case kTopWeb: board.removeWebLock(col, row, true); break;
            case kTopBox:
                board.CrashObject_Box(col, row);
                board.m_bStoneHit2[row][col] = false;
                break;
            default: break;
        }
    }

    int nextCol = col, nextRow = row;
    switch (dir) {
        case StepDir::Left: nextCol -= 1; break;
        case StepDir::Right: nextCol += 1; break;
        case StepDir::Up: nextRow += 1; break;
        case StepDir::Down: nextRow -= 1; break;
    }
    if (inGrid(nextCol, nextRow)) scheduleStep(board, dir, nextCol, nextRow, kStepTime);

    board.CrashObject_Box(col, row);
}

}  // namespace

// ---- fired clearers -------------------------------------------------------------------------------

void PuzzlePlaytuto::Width_Crash_OneLine(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Width_Crash_OneLine: no cell %d %d", col, row);
        return;
    }
    Create_Eff_Stripe(col, row, kAlongRow, 0.f);  // the rockets leave at once, whatever the delay
    Width_Crash(col, row, delay);
    scheduleLineFall(*this);
}

void PuzzlePlaytuto::Height_Crash_OneLine(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Height_Crash_OneLine: no cell %d %d", col, row);
        return;
    }
    Create_Eff_Stripe(col, row, kAlongColumn, 0.f);
    Height_Crash(col, row, delay);
    scheduleLineFall(*this);
}

void PuzzlePlaytuto::Width_Crash_OneLine_EndingAction(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Width_Crash_OneLine_EndingAction: no cell %d %d", col, row);
        return;
    }
    Create_Eff_Stripe(col, row, kAlongRow, delay);  // the end bonus's rockets wait for the delay
    Width_Crash_EndingAction(col, row, delay);
    scheduleLineFall(*this);
}

void PuzzlePlaytuto::Height_Crash_OneLine_EndingAction(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Height_Crash_OneLine_EndingAction: no cell %d %d", col, row);
        return;
    }
    Create_Eff_Stripe(col, row, kAlongColumn, delay);
    Height_Crash_EndingAction(col, row, delay);
    scheduleLineFall(*this);
}

// ---- starting a clear ---------------------------------------------------------------------------

float PuzzlePlaytuto::Width_Crash(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Width_Crash: no cell %d %d", col, row);
        return delay;
    }
    hitStartCell(*this, col, row, delay, kStoneModeRow, false);
    if (col > 0) scheduleStep(*this, StepDir::Left, col - 1, row, delay);
    if (col < kCols - 1) scheduleStep(*this, StepDir::Right, col + 1, row, delay);
    return doneTime(delay, col, kRowCellTime);
}

float PuzzlePlaytuto::Height_Crash(int col, int row, float delay, int) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Height_Crash: no cell %d %d", col, row);
        return delay;
    }
    hitStartCell(*this, col, row, delay, kStoneModeColumn, false);
    if (row > 0) scheduleStep(*this, StepDir::Down, col, row - 1, delay);
    if (row < kRows - 1) {
        scheduleStep(*this, StepDir::Up, col, row + 1, delay);
    } else if (!m_bComboAction) {
        // From the top row the board falls at once: Moving set, the matched flags cleared.
        setMovingFlag(true);
    }
    return doneTime(delay, row, kColumnCellTime);
}

float PuzzlePlaytuto::Width_Crash_EndingAction(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Width_Crash_EndingAction: no cell %d %d", col, row);
        return delay;
    }
    hitStartCell(*this, col, row, delay, kStoneModeRow, true);
    const float start = delay + kEndingStepLead;
    if (col > 0) scheduleStep(*this, StepDir::Left, col - 1, row, start);
    if (col < kCols - 1) scheduleStep(*this, StepDir::Right, col + 1, row, start);
    return doneTime(delay, col, kRowCellTime);
}

float PuzzlePlaytuto::Height_Crash_EndingAction(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Height_Crash_EndingAction: no cell %d %d", col, row);
        return delay;
    }
    hitStartCell(*this, col, row, delay, kStoneModeColumn, true);
    const float start = delay + kEndingStepLead;
    if (row > 0) scheduleStep(*this, StepDir::Down, col, row - 1, start);
    if (row < kRows - 1) scheduleStep(*this, StepDir::Up, col, row + 1, start);
    return doneTime(delay, row, kColumnCellTime);
}

// ---- the steps ------------------------------------------------------------------------------------

void PuzzlePlaytuto::Left_Crash_Action(int col, int row) { stepCell(*this, StepDir::Left, col, row); }
void PuzzlePlaytuto::Right_Crash_Action(int col, int row) { stepCell(*this, StepDir::Right, col, row); }
void PuzzlePlaytuto::Up_Crash_Action(int col, int row) { stepCell(*this, StepDir::Up, col, row); }
void PuzzlePlaytuto::Down_Crash_Action(int col, int row) { stepCell(*this, StepDir::Down, col, row); }

// ---- three parallel clears ------------------------------------------------------------------------

void PuzzlePlaytuto::Width_Crash_ThreeLine(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Width_Crash_ThreeLine: no cell %d %d", col, row);
        return;
    }
    const float outer = delay + kNeighbourLineDelay;
    const bool above = row + 1 < kRows;
    const bool below = row >= 1;
    Create_Eff_Stripe_WB(col, row, kAlongRow, delay);
    if (above) Create_Eff_Stripe_WB(col, row + 1, kAlongRow, outer);
    if (below) Create_Eff_Stripe_WB(col, row - 1, kAlongRow, outer);
    Width_Crash(col, row, delay);
    if (above) Width_Crash(col, row + 1, outer);
    if (below) Width_Crash(col, row - 1, outer);
}

void PuzzlePlaytuto::Height_Crash_ThreeLine(int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Height_Crash_ThreeLine: no cell %d %d", col, row);
        return;
    }
    const float outer = delay + kNeighbourLineDelay;
    const bool right = col + 1 < kCols;
    const bool left = col >= 1;
    Create_Eff_Stripe_WB(col, row, kAlongColumn, delay);
    if (right) Create_Eff_Stripe_WB(col + 1, row, kAlongColumn, outer);
    if (left) Create_Eff_Stripe_WB(col - 1, row, kAlongColumn, outer);
    Height_Crash(col, row, delay);
    if (right) Height_Crash(col + 1, row, outer);
    if (left) Height_Crash(col - 1, row, outer);
}
