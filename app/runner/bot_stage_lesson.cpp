// The bot's answer to the stage lesson (see bot_stage_lesson.h): what the step on show asks for,
// when it is ready to be answered, and the one touch per step.
#include "app/runner/bot_stage_lesson.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "tutorial/GameProductionFocusingBallon.h"
#include "tutorial/ProductionManager.h"
#include "tutorial/PuzzleTutorialManager.h"

namespace velmora::runner {

namespace {

// The touch id of the lesson's touches (the bot's drags use 0 too; they never overlap).
constexpr int kTouchId = 0;
// "shape_type" values of the display steps: the mission panel and the board.
constexpr int kShapeMissionPanel = 1;
// Either display value decides the action before the hand columns are looked at.
constexpr int kShapeBoardDisplay = 2;
// "hand_action" of a tap step.
constexpr int kHandTap = 2;

// Cells left at their default of -1 fail here too, so only cells inside the grid get as far as
// cellCentre.
bool onBoard(int col, int row) {
    return col >= 0 && row >= 0 && col < PuzzlePlay::kCols && row < PuzzlePlay::kRows;
}

// The hand cell as the manager reads it: truncated to whole numbers.
int cellNumber(float value) { return static_cast<int>(value); }

// The order of the checks is the rule: a display step wins whatever its hand cells hold, and a tap
// is decided before the end cell is checked, so a tap row needs only a valid start cell.
StageLessonAction actionFor(const StageLessonStep& s) {
    if (s.shapeType == kShapeMissionPanel || s.shapeType == kShapeBoardDisplay) return StageLessonAction::Display;
    if (!onBoard(s.fromCol, s.fromRow)) return StageLessonAction::None;
    if (s.handAction == kHandTap) return StageLessonAction::Tap;
    if (!onBoard(s.toCol, s.toRow)) return StageLessonAction::None;
    const int dc = s.toCol - s.fromCol;
    const int dr = s.toRow - s.fromRow;
    // Exactly one cell apart along one axis. (4, 5) to (4, 4) gives 0 + 1 = 1, a swipe; the
    // diagonal (4, 5) to (3, 4) gives 2 and equal cells give 0, both None.
    return std::abs(dc) + std::abs(dr) == 1 ? StageLessonAction::Swipe : StageLessonAction::None;
}

// The production is on screen and its balloon has risen (a hidden balloon has nothing to wait for).
bool productionSettled() {
    ProductionManager* productions = ProductionManager::PeekInstance();
    GameProductionFocusingBallon* production = productions ? productions->getProduction() : nullptr;
    if (!production || !production->isVisible() || !production->isRunning()) return false;
    const platform::SpriteNode* balloon = production->getBallon();
    // An action still running on a visible balloon means it is still moving; a missing or hidden
    // one counts as settled at once.
    return !balloon || !balloon->isVisible() || balloon->runningActionCount() == 0;
}

// Without a game this yields a default point, not an error. Callers pass cells that actionFor has
// already checked.
platform::Vec2 cellCentre(int col, int row) {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->fnGetBlockOriPos_WorldPosition(col, row) : platform::Vec2();
}

// Two ints of at most 11 characters, 4 fixed ones and the terminator make 27, which fits the 32.
std::string cellText(int col, int row) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", col, row);
    return text;
}

}  // namespace

bool stageLessonRoutesTouches() {
    const PuzzleTutorialManager* manager = PuzzleTutorialManager::PeekInstance();
    return manager && manager->isRoutingTouches();
}

bool stageLessonStep(StageLessonStep& step) {
    // Reset first, so a false return leaves defaults and no values from an earlier step.
    step = StageLessonStep();
    const PuzzleTutorialManager* manager = PuzzleTutorialManager::PeekInstance();
    // A closing step counts as not on show, which keeps a step that is already ending from being
    // touched again.
    if (!manager || !manager->isRoutingTouches() || manager->getStepClosing()) return false;
    const DataInfo::tagTUTORIALDATACELL* row = manager->getCurrentCell();
    if (!row) return false;
    step.step = manager->getStep();
    step.shapeType = row->nShapeType;
    step.handAction = row->nHandAction;
    step.fromCol = cellNumber(row->fHandStartMapPosX);
    step.fromRow = cellNumber(row->fHandStartMapPosY);
    step.toCol = cellNumber(row->fHandEndMapPosX);
    step.toRow = cellNumber(row->fHandEndMapPosY);
    // Must follow the assignments above: actionFor reads the shape, the hand action and both cells
    // from the step.
    step.action = actionFor(step);
    step.settled = productionSettled();
    return true;
}

std::string describeStageLessonAnswer(const StageLessonStep& step) {
    switch (step.action) {
        case StageLessonAction::Display: return "tapped the board's centre";
        case StageLessonAction::Tap: return "tapped " + cellText(step.fromCol, step.fromRow);
        case StageLessonAction::Swipe:
            return "dragged " + cellText(step.fromCol, step.fromRow) + " to " + cellText(step.toCol, step.toRow);
        case StageLessonAction::None: break;
    }
    return "nothing";
}

std::string stageLessonWaitReason() {
    if (!stageLessonRoutesTouches()) return "";
    StageLessonStep step;
    if (!stageLessonStep(step)) {
        // Not null here, because stageLessonRoutesTouches has just found the manager.
        const PuzzleTutorialManager* manager = PuzzleTutorialManager::PeekInstance();
        // Names the step after the manager's current number: while step 1 closes, the text says
        // step 2.
        return "the stage lesson holds the board (step " + std::to_string(manager->getStep() + 1) + " not yet on show)";
    }
    if (step.action == StageLessonAction::None) {
        return "the stage lesson holds the board (step " + std::to_string(step.step) + " on show, shape_type " +
               std::to_string(step.shapeType) + ", hand_action " + std::to_string(step.handAction) +
               ", which asks for no touch the bot makes)";
    }
    return "the stage lesson holds the board (step " + std::to_string(step.step) + " on show, not yet taken)";
}

platform::Vec2 boardCentre(const PuzzlePlay& board) {
    // The bounds start inverted, so the first cell in use sets all four, and maxCol stays -1 when
    // there is none.
    int minCol = PuzzlePlay::kCols, maxCol = -1, minRow = PuzzlePlay::kRows, maxRow = -1;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (!board.UseBlock[r][c]) continue;
            minCol = std::min(minCol, c);
            maxCol = std::max(maxCol, c);
            minRow = std::min(minRow, r);
            maxRow = std::max(maxRow, r);
        }
    }
    // With no cell in use, minRow and minCol still equal the grid's size and would index past
    // BlockPos below.
    if (maxCol < 0) return board.toWorld(platform::Vec2());
    // The two corners of the box need not be cells in use themselves; only their positions are
    // read. Averaging them works whichever way the rows run on screen.
    const platform::Vec2 low = board.toWorld(board.BlockPos[minRow][minCol]);
    const platform::Vec2 high = board.toWorld(board.BlockPos[maxRow][maxCol]);
    return platform::Vec2((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f);
}

// Counts frames for the step on show, then passes the gates in turn: an action to take, a steady
// or overlong show, and the retry gap. Only then does it touch.
bool StageLessonAnswerer::beforeFrame(const PuzzlePlay& board, const std::function<void(const std::string&)>& out) {
    StageLessonStep step;
    if (!stageLessonStep(step)) {
        // Forgetting the number makes the step count as new when it comes back on show, even under
        // the same number.
        m_step = -1;
        return false;
    }
    if (step.step != m_step) {
        m_step = step.step;
        m_shownFrames = 0;
        m_steadyFrames = 0;
        m_answeredAt = -1;
    }
    ++m_shownFrames;
    // A single unsettled frame starts the count over.
    m_steadyFrames = step.settled ? m_steadyFrames + 1 : 0;
    if (step.action == StageLessonAction::None) return false;
    // A step settled from its first frame is answered on its 5th; one that never stays settled is
    // answered from its 180th.
    if (m_steadyFrames < kSteadyFrames && m_shownFrames < kShowCapFrames) return false;
    // A touch at shown frame 5 allows the next at frame 65.
    if (m_answeredAt >= 0 && m_shownFrames - m_answeredAt < kRetryFrames) return false;

    auto& input = platform::Runtime::instance().input();
    switch (step.action) {
        case StageLessonAction::Display: {
            const platform::Vec2 centre = boardCentre(board);
            input.touchBegan(kTouchId, centre);
            input.touchEnded(kTouchId, centre);
            break;
        }
        case StageLessonAction::Tap: {
            const platform::Vec2 at = cellCentre(step.fromCol, step.fromRow);
            input.touchBegan(kTouchId, at);
            input.touchEnded(kTouchId, at);
            break;
        }
        case StageLessonAction::Swipe: {
            const platform::Vec2 from = cellCentre(step.fromCol, step.fromRow);
            const platform::Vec2 to = cellCentre(step.toCol, step.toRow);
            input.touchBegan(kTouchId, from);
            input.touchMoved(kTouchId, to);
            input.touchEnded(kTouchId, to);
            break;
        }
        case StageLessonAction::None: return false;
    }
    // Read before m_answeredAt is overwritten: a retry touches again and returns true, but adds no
    // second entry or line.
    const bool first = m_answeredAt < 0;
    m_answeredAt = m_shownFrames;
    if (first) {
        const std::string answer = describeStageLessonAnswer(step);
        m_answers.push_back("step " + std::to_string(step.step) + " " + answer);
        if (out) {
            out("bot: the stage lesson of level " + std::to_string(board.getMapIndex()) + ", step " +
                std::to_string(step.step) + ": " + answer);
        }
    }
    return true;
}

}  // namespace velmora::runner
