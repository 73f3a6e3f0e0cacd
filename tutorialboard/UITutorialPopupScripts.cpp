// The tutorial popup's demonstration loop: the demonstration table (which level shows which text
// and starts which script), the script table (each script's move and what follows it), the hand
// scripts, remake_tutorial and clear_tutorial.
//
// Invariants:
// - everything a script schedules runs as a timed sequence on the demo board node, never on the
//   popup, so that stopping the board's actions cancels the whole demonstration at once;
// - the hand of a move always starts 0.4 s before the move and the first move comes 2.0 s after
//   the build (level 4 runs its hand and move in one sequence, the others in two);
// - a script or hand script without a row, like a level without a row, plays nothing;
// - every script, hand script, remake_tutorial and clear_tutorial does nothing without a board.
#include <vector>

#include "common/CustomLabel.h"
#include "platform/action.h"
#include "platform/log.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "tutorialboard/UITutorialPopup.h"

namespace act = platform::act;

namespace {

using Script = UITutorialPopup::Script;

// One timed step: a delay (none when 0), then a call (none: a bare delay).
struct Timed {
    float delay;
    Script call;
};
// A sequence of at most two timed steps; an unused step is {0, null}.
struct TimedSequence {
    Timed steps[2];
};
// What follows a move or a build: at most two separate sequences; an unused one is empty.
struct FollowUp {
    TimedSequence sequences[2];
};

constexpr Timed kNoStep{0.f, nullptr};
constexpr TimedSequence inOrder(Timed first, Timed second = kNoStep) { return TimedSequence{{first, second}}; }
constexpr FollowUp beside(TimedSequence first, TimedSequence second = TimedSequence{}) {
    return FollowUp{{first, second}};
}

// ---- the demonstration table ---------------------------------------------------------------------

// The first move comes 2.0 s after the build, its hand 0.4 s earlier.
constexpr float kFirstMoveDelay = 2.0f;
constexpr float kFirstHandDelay = 1.6f;
constexpr float kHandLead = kFirstMoveDelay - kFirstHandDelay;
// The rebuild follows the clear by 1.5 s.
constexpr float kRebuildDelay = 1.5f;

struct DemoRow {
    int level;
    int textIndex;
    Script firstMove;
    Script hand;
    // The hand and the move in one sequence (level 4) instead of two.
    bool oneSequence;
};

#define VELMORA_DEMO(level, text, name, one) \
    {level, text, &UITutorialPopup::Tutorial_Map_##name, &UITutorialPopup::Tutorial_Hand_Map_##name, one}
constexpr DemoRow kDemos[] = {
    VELMORA_DEMO(1, 60, Match_3_Block, false),
    VELMORA_DEMO(2, 65, Bomb_1, false),
    VELMORA_DEMO(3, 68, Equal_1, false),
    VELMORA_DEMO(4, 60, Missile_1, true),
    VELMORA_DEMO(5, 67, PowerfulBomb_1, false),
    VELMORA_DEMO(7, 60, IceTile_1, false),
    VELMORA_DEMO(12, 53, Hidden_1, false),
    VELMORA_DEMO(25, 60, Balloon_1, false),
    VELMORA_DEMO(41, 60, Jewelry_1, false),
    VELMORA_DEMO(71, 60, Cabinet_1, false),
    VELMORA_DEMO(101, 60, Tube_1, false),
    VELMORA_DEMO(121, 60, Mail_1, false),
    VELMORA_DEMO(141, 60, ButterFly_1, false),
    VELMORA_DEMO(161, 60, Vase_1, false),
    VELMORA_DEMO(181, 60, InfectionBad_1, false),
    VELMORA_DEMO(201, 60, Drop_1, false),
    VELMORA_DEMO(221, 60, Pig_1, false),
    VELMORA_DEMO(241, 60, InfectionStone_1, false),
    VELMORA_DEMO(261, 60, PinWheel_1, false),
    VELMORA_DEMO(281, 60, InfectionGood_1, false),
    VELMORA_DEMO(301, 60, Bush_1, false),
    VELMORA_DEMO(321, 60, Statue_1, false),
    VELMORA_DEMO(341, 60, StrongBox_1, false),
    VELMORA_DEMO(361, 60, MagicHat_1, false),
    VELMORA_DEMO(381, 60, BirdHouse_1, false),
    VELMORA_DEMO(401, 60, Dynamite_1, false),
    VELMORA_DEMO(999999, 62, Rocket_1, false),
};
#undef VELMORA_DEMO

const DemoRow* findDemo(int level) {
    for (const DemoRow& row : kDemos) {
        if (row.level == level) return &row;
    }
    return nullptr;
}

// ---- the script table ----------------------------------------------------------------------------

enum class MoveKind { Swap, Tap };

struct ScriptRow {
    Script script;
    MoveKind kind;
    // Swap (c1, r1) to (c2, r2); a tap uses (c1, r1).
    int c1, r1, c2, r2;
    FollowUp next;
};

constexpr Script kClear = &UITutorialPopup::clear_tutorial;

// The usual follow-up: one sequence of `delay`, then clear_tutorial.
constexpr FollowUp clearAfter(float delay) { return beside(inOrder({delay, kClear})); }
// A move 2.0 s on and its hand 1.6 s on, in two sequences.
constexpr FollowUp moveWithHand(Script move, Script hand) {
    return beside(inOrder({kFirstMoveDelay, move}), inOrder({kFirstHandDelay, hand}));
}
// A hand and its move in one sequence: the hand after 1.6 s, the move 0.4 s later.
constexpr FollowUp handThenMove(Script move, Script hand) {
    return beside(inOrder({kFirstHandDelay, hand}, {kHandLead, move}));
}
// Level 1's clear: a 1.6 s delay, a 0.4 s delay, clear_tutorial.
constexpr FollowUp kMatchThreeClear = beside(inOrder({kFirstHandDelay, nullptr}, {kHandLead, kClear}));

#define VELMORA_SWAP(name, c1, r1, c2, r2, next) \
    {&UITutorialPopup::Tutorial_Map_##name, MoveKind::Swap, c1, r1, c2, r2, next}
#define VELMORA_TAP(name, c, r, next) {&UITutorialPopup::Tutorial_Map_##name, MoveKind::Tap, c, r, 0, 0, next}
#define VELMORA_NEXT(name) &UITutorialPopup::Tutorial_Map_##name, &UITutorialPopup::Tutorial_Hand_Map_##name
constexpr ScriptRow kScripts[] = {
    VELMORA_SWAP(Match_3_Block, 4, 5, 4, 4, kMatchThreeClear),
    VELMORA_SWAP(Rocket_1, 4, 5, 4, 4, moveWithHand(VELMORA_NEXT(Rocket_2))),
    VELMORA_TAP(Rocket_2, 4, 4, clearAfter(3.0f)),
    VELMORA_SWAP(Bomb_1, 3, 5, 4, 5, moveWithHand(VELMORA_NEXT(Bomb_2))),
    VELMORA_SWAP(Bomb_2, 4, 4, 4, 3, clearAfter(3.0f)),
    VELMORA_SWAP(PowerfulBomb_1, 4, 5, 4, 4, clearAfter(4.0f)),
    VELMORA_SWAP(Equal_1, 4, 5, 4, 4, moveWithHand(VELMORA_NEXT(Equal_2))),
    VELMORA_SWAP(Equal_2, 4, 4, 4, 3, clearAfter(3.0f)),
    VELMORA_SWAP(Hidden_1, 3, 4, 4, 4, clearAfter(2.0f)),
    VELMORA_SWAP(Missile_1, 5, 5, 4, 5, handThenMove(VELMORA_NEXT(Missile_2))),
    VELMORA_SWAP(Missile_2, 4, 4, 4, 3, clearAfter(4.0f)),
    VELMORA_SWAP(IceTile_1, 5, 5, 5, 4, clearAfter(2.0f)),
    VELMORA_SWAP(Drop_1, 4, 4, 5, 4, clearAfter(2.0f)),
    VELMORA_SWAP(ButterFly_1, 4, 5, 4, 4, clearAfter(2.0f)),
    VELMORA_SWAP(InfectionGood_1, 4, 5, 4, 4, clearAfter(3.0f)),
    VELMORA_SWAP(InfectionStone_1, 4, 5, 4, 4, clearAfter(2.0f)),
    VELMORA_SWAP(Jewelry_1, 4, 5, 4, 4, clearAfter(2.0f)),
    VELMORA_SWAP(InfectionBad_1, 4, 5, 4, 4, clearAfter(2.0f)),
    VELMORA_SWAP(Balloon_1, 4, 4, 4, 3, clearAfter(5.0f)),
    VELMORA_SWAP(Tube_1, 4, 4, 4, 3, clearAfter(2.0f)),
    VELMORA_SWAP(PinWheel_1, 4, 4, 4, 3, clearAfter(5.0f)),
    VELMORA_SWAP(Cabinet_1, 5, 3, 5, 2, clearAfter(3.0f)),
    VELMORA_TAP(Statue_1, 4, 4, clearAfter(3.0f)),
    VELMORA_SWAP(Bush_1, 6, 4, 5, 4, clearAfter(3.0f)),
    VELMORA_SWAP(BirdHouse_1, 6, 4, 5, 4, clearAfter(3.0f)),
    VELMORA_SWAP(MagicHat_1, 6, 3, 5, 3, clearAfter(3.0f)),
    VELMORA_SWAP(Mail_1, 4, 5, 4, 4, clearAfter(3.0f)),
    VELMORA_TAP(StrongBox_1, 4, 5, clearAfter(3.0f)),
    VELMORA_SWAP(Pig_1, 4, 5, 4, 4, clearAfter(2.0f)),
    VELMORA_SWAP(Vase_1, 5, 3, 5, 4, clearAfter(2.0f)),
    VELMORA_SWAP(Dynamite_1, 5, 3, 5, 4, clearAfter(2.0f)),
};
#undef VELMORA_NEXT
#undef VELMORA_TAP
#undef VELMORA_SWAP

const ScriptRow* findScript(Script script) {
    for (const ScriptRow& row : kScripts) {
        if (row.script == script) return &row;
    }
    return nullptr;
}

// Runs a timed sequence on the board; the calls go to the popup. An empty sequence runs nothing.
void runOnBoard(PuzzlePlaytuto* board, UITutorialPopup* popup, const TimedSequence& sequence) {
    std::vector<platform::Action*> steps;
    for (const Timed& step : sequence.steps) {
        if (step.delay > 0.f) steps.push_back(act::wait(step.delay));
        if (step.call) {
            const Script call = step.call;
            steps.push_back(act::call([popup, call] { (popup->*call)(); }));
        }
    }
    if (steps.empty()) return;
    board->run(act::sequence(steps));
}

void runOnBoard(PuzzlePlaytuto* board, UITutorialPopup* popup, const FollowUp& next) {
    for (const TimedSequence& sequence : next.sequences) runOnBoard(board, popup, sequence);
}

}  // namespace

// ---- the loop -------------------------------------------------------------------------------------

void UITutorialPopup::remake_tutorial() {
    if (!m_pPuzzlePlayTuto) return;
    m_pPuzzlePlayTuto->Remake_Game();
    const DemoRow* demo = findDemo(m_nStage);
    // A level without a row stands built and still, under the text it had.
    if (!demo) return;
    if (m_pTextLabel) m_pTextLabel->setString(languageText(demo->textIndex));
    runOnBoard(m_pPuzzlePlayTuto, this,
               demo->oneSequence ? handThenMove(demo->firstMove, demo->hand)
                                 : moveWithHand(demo->firstMove, demo->hand));
}

void UITutorialPopup::clear_tutorial() {
    if (!m_pPuzzlePlayTuto) return;
    m_pPuzzlePlayTuto->ClearMap();
    runOnBoard(m_pPuzzlePlayTuto, this, inOrder({kRebuildDelay, &UITutorialPopup::remake_tutorial}));
}

void UITutorialPopup::playScript(Script script) {
    if (!m_pPuzzlePlayTuto) return;
    const ScriptRow* row = findScript(script);
    if (!row) {
        platform::log("UITutorialPopup: a script without a row plays nothing");
        return;
    }
    if (row->kind == MoveKind::Tap) {
        m_pPuzzlePlayTuto->Tutorial_Touched(row->c1, row->r1);
    } else {
        m_pPuzzlePlayTuto->Tutorial_MoveBlock(row->c1, row->r1, row->c2, row->r2);
    }
    runOnBoard(m_pPuzzlePlayTuto, this, row->next);
}

void UITutorialPopup::playHand(Script script) {
    if (!m_pPuzzlePlayTuto) return;
    const ScriptRow* row = findScript(script);
    if (!row) {
        platform::log("UITutorialPopup: a hand script without a row shows nothing");
        return;
    }
    if (row->kind == MoveKind::Tap) {
        m_pPuzzlePlayTuto->Tutorial_TouchHand(row->c1, row->r1);
    } else {
        m_pPuzzlePlayTuto->Tutorial_MoveHand(row->c1, row->r1, row->c2, row->r2);
    }
}

// ---- the scripts ----------------------------------------------------------------------------------

#define VELMORA_DEFINE_TUTORIAL_SCRIPT(name)                                                         \
    void UITutorialPopup::Tutorial_Map_##name() { playScript(&UITutorialPopup::Tutorial_Map_##name); } \
    void UITutorialPopup::Tutorial_Hand_Map_##name() { playHand(&UITutorialPopup::Tutorial_Map_##name); }
VELMORA_TUTORIAL_SCRIPT_NAMES(VELMORA_DEFINE_TUTORIAL_SCRIPT)
#undef VELMORA_DEFINE_TUTORIAL_SCRIPT
