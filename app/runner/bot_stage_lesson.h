#pragma once
// The bot's answer to the stage lesson: the scripted steps that the stage tutorial manager shows on
// a level's board while it takes every board touch. While the manager routes the board's touches
// and shows a step (its row found, the step not closing, the focus production's balloon risen and
// a few frames steady), the bot does what the step asks, through the platform's touch input (the
// path a finger takes: the root layer hands the touch to the manager):
//   - a display step ("shape_type" 1, the mission panel, or 2, the board): a tap on the board's
//     centre, which any tap ends;
//   - a tap step ("hand_action" 2): a tap on the centre of the hand's start cell;
//   - a swipe (any other step whose hand cells are two side by side on the board): a drag from
//     the centre of the hand's start cell to the centre of its end cell.
// Each answered step is reported in one line, e.g. "bot: the stage lesson of level 1, step 1:
// dragged (4, 5) to (4, 4)". A step that asks for none of these gets no touch: the bot's caps then
// stall the run, with the step named in the reason.
//
// Invariants: nothing is touched unless the manager routes the board's touches and a step is on
// show; one answer per step shown (the same step is touched again only after kRetryFrames, when
// the first touch did not reach the manager); nothing random, so a run replays from its seed.
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"

class PuzzlePlay;

namespace velmora::runner {

// What the step on show asks for.
enum class StageLessonAction {
    None,     // nothing the bot can do (no hand, or hand cells that are not side by side)
    Display,  // any tap ends it: the bot taps the board's centre
    Tap,      // a tap on the hand's start cell
    Swipe,    // a drag from the hand's start cell to its end cell
};

// The step the stage tutorial manager shows now, read without touching anything.
struct StageLessonStep {
    int step = 0;  // the manager's step number
    int shapeType = 0;
    int handAction = 0;
    StageLessonAction action = StageLessonAction::None;
    int fromCol = -1, fromRow = -1;  // the hand's start cell, whole numbers
    int toCol = -1, toRow = -1;      // the hand's end cell
    // The focus production is on screen with its balloon risen (or without a balloon to show).
    bool settled = false;
};

// True while the manager takes the board's touches (the stage has rows, its lesson is not over).
bool stageLessonRoutesTouches();

// The step on show; false when the manager routes no touches, shows no step (none yet, or none of
// that number) or is closing the step.
bool stageLessonStep(StageLessonStep& step);

// What the action asked of the step reads as: "dragged (4, 5) to (4, 4)", "tapped (4, 4)",
// "tapped the board's centre".
std::string describeStageLessonAnswer(const StageLessonStep& step);

// Why the board is not the player's while the manager routes its touches ("the stage lesson holds
// the board (step 2 on show, which asks for no touch the bot makes)", ...); "" when it routes none.
std::string stageLessonWaitReason();

// The world point at the centre of the board's cells (the middle of the box of its cells in use).
platform::Vec2 boardCentre(const PuzzlePlay& board);

// Answers the steps frame by frame. Call beforeFrame once before each frame; it touches at most
// once per step shown (see the retry above) and returns true when it touched. `out` gets the
// step's line (no trailing newline).
class StageLessonAnswerer {
public:
    bool beforeFrame(const PuzzlePlay& board, const std::function<void(const std::string&)>& out);
    // The steps answered so far, each as "step 1 dragged (4, 5) to (4, 4)".
    const std::vector<std::string>& answers() const { return m_answers; }

    // Frames a step must be shown and settled before it is answered.
    static constexpr long kSteadyFrames = 5;
    // Frames a step's show may run before it is answered all the same.
    static constexpr long kShowCapFrames = 180;
    // Frames after an answer before the same step, still on show, is touched again.
    static constexpr long kRetryFrames = 60;

private:
    int m_step = -1;          // the step number seen on show; -1 when none
    long m_shownFrames = 0;   // frames it has been on show
    long m_steadyFrames = 0;  // of those, frames settled in a row
    long m_answeredAt = -1;   // the shown frame of the last touch for it; -1 before the first
    std::vector<std::string> m_answers;
};

}  // namespace velmora::runner
