#pragma once
// The special-block lessons: one-shot tutorial steps on the step base that dim the whole screen
// except a rectangle of board cells and wait until the base's guided swipe has made the one
// scripted swap there, or until the player taps skip. They show no text, arrow, hand or sound,
// grant nothing and send no analytics.
//
// - TutorialActionBlock (feature 27): a first match; its unskipped end starts feature 38.
// - TutorialActionSecondBlock (38), TutorialActionBomb (29), TutorialActionEqual (30),
//   TutorialActionMissile (31), TutorialActionPowerfulBomb (32), TutorialActionBalloon (33):
//   no follow-up.
// - TutorialActionRocket: the same kind of step with no feature number; nothing makes it.
//
// Each lesson's hole is centred on the world position of one cell plus an offset times the board's
// scale s, and is a x 76 x s + 10 wide and b x 76 x s + 10 high for its a x b cells (the base's
// cell size and hole margins); the table of cells, offsets and sizes is blockLessonHoles().
//
// Invariants:
// - a lesson holds both touch-disable flags of the root layer from its start to its end, and
//   holds exactly one queued home event (buttons: skip, then the dummy button) in between; the
//   event's release action runs the end, which lowers the flags, sets the action-end flag, takes
//   the highlight off the dummy button and tears the parts down (the step node stays);
// - a lesson run without a board queues nothing and gives the touches back at once;
// - only TutorialActionBlock keeps state of its own: its skip flag, set by a skip that released
//   the hold and cleared at its end, so one skip never reaches the next run.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "tutorial/TutorialAction.h"

// The lessons, in the order of the hole table.
enum class BlockLesson : int {
    Block = 0,
    Bomb,
    Equal,
    Missile,
    PowerfulBomb,
    Balloon,
    SecondBlock,
    Rocket,
};

// One row of the hole table.
struct BlockLessonHole {
    const char* typeName;
    int nFeature;  // -1: the lesson has no feature number
    int nColumn;   // the cell the hole is centred on
    int nRow;
    platform::Vec2 offset;  // added to the cell's centre, times the board's scale
    int nCellsWide;
    int nCellsHigh;
};

// The hole table, indexed by BlockLesson.
const std::vector<BlockLessonHole>& blockLessonHoles();

// A special-block lesson of kind K; the class names below are its eight forms.
template <BlockLesson K>
class TutorialActionBlockStep : public TutorialAction {
public:
    static constexpr BlockLesson kLesson = K;

    static TutorialActionBlockStep* createTutorialAction();
    const char* typeName() const override { return hole().typeName; }

    // This lesson's row of the hole table.
    static const BlockLessonHole& hole();

    // Raises both touch-disable flags, cuts the hole and queues the held event.
    void RunTutorialAction() override;
    // Lowers the flags (feature 27: starts 38 unless skipped and stops the queue node's actions),
    // sets the action-end flag, takes the highlight off the dummy button and tears the parts down.
    void RunNextTutorialAction() override;
    // Queues the lesson's event; the texts are ignored (these lessons have no bubble).
    void showTutorialPopup(const std::vector<std::string>& texts);
    // The HUD's front dark back; nothing without a HUD.
    void showBackBG(bool show);
    // On the skip button: feature 27 records a skip whose touch ended while it shows and the hold
    // is released; the others do nothing. Other senders get the base's guided swipe.
    void touchEvent(platform::ui::WidgetNode* sender, int type) override;

    // The hole's centre (world space) and size on the current board; false without a board.
    bool holeOnBoard(platform::Vec2& centre, platform::Size& size) const;

    // Feature 27 only: the skip button ended this run.
    bool getSkipped() const { return m_bSkipped; }

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionBlockStep() = default;

private:
    bool m_bSkipped = false;
};

using TutorialActionBlock = TutorialActionBlockStep<BlockLesson::Block>;
using TutorialActionBomb = TutorialActionBlockStep<BlockLesson::Bomb>;
using TutorialActionEqual = TutorialActionBlockStep<BlockLesson::Equal>;
using TutorialActionMissile = TutorialActionBlockStep<BlockLesson::Missile>;
using TutorialActionPowerfulBomb = TutorialActionBlockStep<BlockLesson::PowerfulBomb>;
using TutorialActionBalloon = TutorialActionBlockStep<BlockLesson::Balloon>;
using TutorialActionSecondBlock = TutorialActionBlockStep<BlockLesson::SecondBlock>;
using TutorialActionRocket = TutorialActionBlockStep<BlockLesson::Rocket>;
