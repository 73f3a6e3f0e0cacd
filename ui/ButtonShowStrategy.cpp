/*
 * Builds the timed actions that bring a HUD button into view and take it away, in four styles that
 * differ only in their steps and times. The public operations of each style forward to shared
 * bodies, which call back into that style's own actionShow or actionHide. A show first asks the
 * button for its contents, then builds and runs the action; a hide runs unconditionally and ends
 * by calling the button's AfterSetInfo. The strategies keep no state, so positions and scale are
 * read from the button at each build.
 */
#include "ui/ButtonShowStrategy.h"

#include "platform/action.h"
#include "platform/object.h"
#include "ui/UIBaseBtn.h"

namespace act = platform::act;
using platform::Action;

namespace {

// Seconds of the show and hide moves.
constexpr float kNormalShowTime = 1.0f;
// Serves both directions: the wait after a follower appears and the wait before it disappears.
constexpr float kFollowTime = 0.5f;
constexpr float kMoveShowTime = 0.5f;
constexpr float kMoveHideTime = 0.2f;
constexpr float kSideMoveTime = 0.5f;

// The call that ends every hide action.
Action* callAfterSetInfo(UIBaseBtn* button) {
    // The action runs on the button itself and is stopped when the button is cleaned up, so the
    // pointer is alive whenever the call runs.
    return act::call([button] { button->AfterSetInfo(); });
}

}  // namespace

// ---- shared bodies ------------------------------------------------------------------------

float ButtonShowStrategy::durationOf(Action* action) { return action ? action->duration() : 0.f; }

// The builders pass their outermost sequence, so the tag covers the whole run, waits and the
// closing call included.
Action* ButtonShowStrategy::tagged(Action* action) {
    if (action) action->setTag(kButtonActionTag);
    return action;
}

void ButtonShowStrategy::runShow(UIBaseBtn* button) {
    if (!button) return;
    // A button with nothing to show keeps its current state.
    if (!button->SetInfo()) return;
    // Built only after SetInfo has returned, so the destination or scale read by the build already
    // reflects whatever SetInfo changed.
    if (Action* show = actionShow(button)) button->run(show);
}

// Unlike a show, this asks the button nothing first; AfterSetInfo comes from the last step of the
// action, not from here.
void ButtonShowStrategy::runHide(UIBaseBtn* button) {
    if (!button) return;
    if (Action* hide = actionHide(button)) button->run(hide);
}

// ---- ButtonShowNormal -----------------------------------------------------------------------

ButtonShowNormal* ButtonShowNormal::create() { return platform::create<ButtonShowNormal>(); }

void ButtonShowNormal::InitState(UIBaseBtn* button) {
    if (button) button->setVisible(false);
}

// The action is built only to be measured and is not run, so asking for the time leaves the button
// as it is. A null button yields a null action and thus 0 s.
float ButtonShowNormal::GetTimeShowAction(UIBaseBtn* button) { return durationOf(actionShow(button)); }
void ButtonShowNormal::RunShowAction(UIBaseBtn* button) { runShow(button); }
float ButtonShowNormal::GetTimeHideAction(UIBaseBtn* button) { return durationOf(actionHide(button)); }
void ButtonShowNormal::RunHideAction(UIBaseBtn* button) { runHide(button); }

Action* ButtonShowNormal::actionShow(UIBaseBtn* button) {
    if (!button) return nullptr;
    // Visibility comes first because InitState and the hide action both leave the node invisible,
    // and the fade would otherwise not be seen. Fade and scale run side by side, so the total is 1
    // s, not 2 s.
    return tagged(act::sequence({
        act::show(),
        act::together({act::fadeIn(kNormalShowTime), act::scaleTo(kNormalShowTime, button->getOriginalScale())}),
    }));
}

Action* ButtonShowNormal::actionHide(UIBaseBtn* button) {
    if (!button) return nullptr;
    // All steps take no time, so GetTimeHideAction returns 0. The button is left at scale 0 and
    // transparent, which is where the next show starts from.
    return tagged(act::sequence({
        act::together({act::fadeOut(0.f), act::scaleTo(0.f, 0.f)}),
        act::hide(),
        callAfterSetInfo(button),
    }));
}

// ---- ButtonShowFollow -----------------------------------------------------------------------

ButtonShowFollow* ButtonShowFollow::create() { return platform::create<ButtonShowFollow>(); }

void ButtonShowFollow::InitState(UIBaseBtn*) {}
float ButtonShowFollow::GetTimeShowAction(UIBaseBtn* button) { return durationOf(actionShow(button)); }
void ButtonShowFollow::RunShowAction(UIBaseBtn* button) { runShow(button); }
float ButtonShowFollow::GetTimeHideAction(UIBaseBtn* button) { return durationOf(actionHide(button)); }
void ButtonShowFollow::RunHideAction(UIBaseBtn* button) { runHide(button); }

Action* ButtonShowFollow::actionShow(UIBaseBtn* button) {
    if (!button) return nullptr;
    // The button is visible from the start; the trailing wait only keeps the tagged action
    // running, so the reported time is 0.5 s.
    return tagged(act::sequence({act::show(), act::wait(kFollowTime)}));
}

Action* ButtonShowFollow::actionHide(UIBaseBtn* button) {
    if (!button) return nullptr;
    // Here the wait comes first, so the button stays in view for 0.5 s before it disappears.
    return tagged(act::sequence({act::wait(kFollowTime), act::hide(), callAfterSetInfo(button)}));
}

// ---- ButtonShowMove -------------------------------------------------------------------------
// The moves start from wherever the button stands, so a show that cuts a hide short flies back
// from the point the hide had reached.

ButtonShowMove* ButtonShowMove::create() { return platform::create<ButtonShowMove>(); }

void ButtonShowMove::InitState(UIBaseBtn*) {}
float ButtonShowMove::GetTimeShowAction(UIBaseBtn* button) { return durationOf(actionShow(button)); }
void ButtonShowMove::RunShowAction(UIBaseBtn* button) { runShow(button); }
float ButtonShowMove::GetTimeHideAction(UIBaseBtn* button) { return durationOf(actionHide(button)); }
void ButtonShowMove::RunHideAction(UIBaseBtn* button) { runHide(button); }

Action* ButtonShowMove::actionShow(UIBaseBtn* button) {
    if (!button) return nullptr;
    // Back-out easing overshoots the destination slightly and then settles on it.
    return tagged(act::sequence({
        act::show(),
        act::ease(act::EaseKind::BackOut, act::moveTo(kMoveShowTime, button->getDestPosition())),
    }));
}

Action* ButtonShowMove::actionHide(UIBaseBtn* button) {
    if (!button) return nullptr;
    // Hiding comes after the move so that the flight back stays visible; AfterSetInfo runs once
    // the button is out of sight, 0.2 s after the start.
    return tagged(act::sequence({
        act::moveTo(kMoveHideTime, button->getSrcPosition()),
        act::hide(),
        callAfterSetInfo(button),
    }));
}

// ---- ButtonShowSideBtnMove ------------------------------------------------------------------

ButtonShowSideBtnMove* ButtonShowSideBtnMove::create() { return platform::create<ButtonShowSideBtnMove>(); }

void ButtonShowSideBtnMove::InitState(UIBaseBtn*) {}
float ButtonShowSideBtnMove::GetTimeShowAction(UIBaseBtn* button) { return durationOf(actionShow(button)); }
void ButtonShowSideBtnMove::RunShowAction(UIBaseBtn* button) { runShow(button); }
float ButtonShowSideBtnMove::GetTimeHideAction(UIBaseBtn* button) { return durationOf(actionHide(button)); }
void ButtonShowSideBtnMove::RunHideAction(UIBaseBtn* button) { runHide(button); }

Action* ButtonShowSideBtnMove::actionShow(UIBaseBtn* button) {
    if (!button) return nullptr;
    // No act::show() is needed, since this style's hide changes opacity and not visibility.
    return tagged(act::sequence({
        act::fadeIn(0.f),
        act::ease(act::EaseKind::BackOut, act::moveTo(kSideMoveTime, button->getDestPosition())),
    }));
}

Action* ButtonShowSideBtnMove::actionHide(UIBaseBtn* button) {
    if (!button) return nullptr;
    // The fade takes no time and comes after the move, so the button stays opaque during the 0.5 s
    // flight and vanishes at its source.
    return tagged(act::sequence({
        act::ease(act::EaseKind::BackOut, act::moveTo(kSideMoveTime, button->getSrcPosition())),
        act::fadeOut(0.f),
        callAfterSetInfo(button),
    }));
}
