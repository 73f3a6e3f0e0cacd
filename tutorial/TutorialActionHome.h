#pragma once
// The home lessons: one-shot tutorial steps on the step base that use no hole mask. They darken
// the home with the HUD's dark back, lift the control they explain above it by raising its global
// z order, point at it with the arrow, explain in text bubbles and wait in the home event queue
// until the player taps that control.
//
// - TutorialActionStartBtnExplain (feature 19): the HUD start button; one bubble; a tap on the
//   start button ends it.
// - TutorialActionCatExplain (feature 20): the home cat, which idles without end meanwhile; two
//   bubbles that follow one another; the lesson ends one second after the last bubble shows.
// - TutorialActionHomeTaskBtnExplain (feature 21): the HUD task button; one bubble (text 146) and
//   a bark; a tap on the task button ends it and starts feature 22.
// - TutorialActionTaskPopupBtnExplain (feature 22): the add-action button of the task popup's
//   first row, above the HUD's front dark back; no text reaches the screen; its end queues the
//   pre-registration gift (display only) and the level start popup for a pre-registered player.
//
// Invariants:
// - each lesson acts only while its feature is pending and records it finished at its start,
//   before any of its parts shows, so it runs at most once per player (the task lessons send their
//   start analytics event in every case);
// - every control a lesson reaches (HUD, HUD button, home scene, cat, task popup, row, row button)
//   is looked up again when it is used and null-tested; a missing one leaves the arrow hidden and
//   queues only the bubble events (no event at all for the task-popup lesson);
// - a lesson's end puts back every global z order it raised and removes its bubble group and
//   arrow; the step node stays with the manager;
// - the task-popup lesson's gift is shown, never credited: the coins were granted once by the
//   pre-registration restore, so no path of the lesson adds a coin.
#include <string>
#include <vector>

#include "platform/object.h"
#include "savedata/DataInfo.h"
#include "tutorial/TutorialAction.h"

class Cat;
class UIBaseBtn;
class UITaskPopup;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

// ---- the family's common part ---------------------------------------------------------------

// The home lessons' arrow stands on a control of the HUD or the task popup, which the step does
// not own: that control may be freed first (a task list rebuilt, the game ended mid-lesson). The
// step therefore holds its own reference on the arrow for as long as it points at it, so the
// arrow it forgets at its end or at its destruction is always still alive.
class TutorialActionHomeStep : public TutorialAction {
protected:
    TutorialActionHomeStep() = default;
    ~TutorialActionHomeStep() override;
    // The arrow on `target` (which must exist), kept alive by the step.
    void addKeptArrow(platform::Node* target, float scale, int direction);
    // Removes the lesson's parts (its bubble group and arrow) and lets go of the arrow.
    void removeLessonParts();
    // A button lesson's events: when the button (found again by `findButton` when the event runs)
    // and the arrow exist, the first event shows the arrow and lifts the button; then the bubble
    // events, held until a touch ends on the button, which fade the HUD's dark back in.
    void queueButtonLesson(const std::vector<std::string>& texts, UIBaseBtn* (*findButton)());

private:
    platform::Ref<platform::SpriteNode> m_keptArrow;
};

// ---- start button -------------------------------------------------------------------------

class TutorialActionStartBtnExplain : public TutorialActionHomeStep {
public:
    static constexpr DataInfo::eOpenInfo kFeature = DataInfo::OPEN_TUTO_START_BTN;
    static constexpr const char* kText = "1. 2. 3.\n4. 5. 6.";

    static TutorialActionStartBtnExplain* createTutorialAction();
    const char* typeName() const override { return "TutorialActionStartBtnExplain"; }

    void RunTutorialAction() override;
    void RunNextTutorialAction() override;
    // Queues the arrow's event (when the start button and the arrow exist) and the held bubble event.
    void showTutorialPopup(const std::vector<std::string>& texts);
    // The HUD's dark back; nothing without a HUD.
    void showBackBG(bool show);

    // The HUD start button, or null.
    static UIBaseBtn* target();

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionStartBtnExplain() = default;
};

// ---- cat ------------------------------------------------------------------------------------

class TutorialActionCatExplain : public TutorialActionHomeStep {
public:
    static constexpr DataInfo::eOpenInfo kFeature = DataInfo::OPEN_TUTO_CAT;
    static constexpr const char* kTextFirst = "The harder you work,\nthe more likely you can\nreach the goal.";
    static constexpr const char* kTextSecond = "Ring Ring Ring\nRing Ring Ring";

    static TutorialActionCatExplain* createTutorialAction();
    const char* typeName() const override { return "TutorialActionCatExplain"; }

    void RunTutorialAction() override;
    void RunNextTutorialAction() override;
    // Queues the cat's event (when there is a cat) and one event per bubble.
    void showTutorialPopup(const std::vector<std::string>& texts);
    void showBackBG(bool show);

    // The home cat, or null.
    static Cat* target();

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionCatExplain() = default;
};

// ---- task button ----------------------------------------------------------------------------

class TutorialActionHomeTaskBtnExplain : public TutorialActionHomeStep {
public:
    static constexpr DataInfo::eOpenInfo kFeature = DataInfo::OPEN_TUTO_HOME_TASK_BTN;
    static constexpr DataInfo::eOpenInfo kNextFeature = DataInfo::OPEN_TUTO_TASK_POPUP_BTN;
    static constexpr int kTextIndex = 146;

    static TutorialActionHomeTaskBtnExplain* createTutorialAction();
    const char* typeName() const override { return "TutorialActionHomeTaskBtnExplain"; }

    void RunTutorialAction() override;
    void RunNextTutorialAction() override;
    // Queues the arrow's event (when the task button and the arrow exist) and the held bubble event.
    void showTutorialPopup(const std::vector<std::string>& texts);
    void showBackBG(bool show);

    // The HUD task button, or null.
    static UIBaseBtn* target();

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionHomeTaskBtnExplain() = default;
};

// ---- task popup -----------------------------------------------------------------------------

class TutorialActionTaskPopupBtnExplain : public TutorialActionHomeStep {
public:
    static constexpr DataInfo::eOpenInfo kFeature = DataInfo::OPEN_TUTO_TASK_POPUP_BTN;
    static constexpr const char* kEventName = "Name_TaskPopup";
    static constexpr const char* kGiftEventName = "Name_Advancebooking";
    // The gift shown to a pre-registered player: coins, by reward kind.
    static constexpr int kGiftCoins = 8000;
    static constexpr int kRewardKinds = 11;
    // Bubble texts handed over but never shown.
    static constexpr const char* kTextFirst = "This is task this is task";
    static constexpr const char* kTextSecond = "Task Task Task Task";

    static TutorialActionTaskPopupBtnExplain* createTutorialAction();
    const char* typeName() const override { return "TutorialActionTaskPopupBtnExplain"; }

    void RunTutorialAction() override;
    void RunNextTutorialAction() override;
    // Lifts the task list above the front dark back, hides the cover and, when the target and the
    // arrow exist, queues the held event; the bubbles stay empty and hidden.
    void showTutorialPopup(const std::vector<std::string>& texts);
    void showBackBG(bool show);
    // The HUD's front dark back (above the popups); nothing without a HUD.
    void showFrontBackBG(bool show);

    // The task popup, opened (or found without opening); null when it cannot be made.
    static UITaskPopup* openTaskPopup();
    static UITaskPopup* findTaskPopup();
    // The add-action button of the popup's first row; null when the popup has no rows, its first
    // row is of another kind, or anything on the way is missing.
    static platform::ui::PushButton* target(UITaskPopup* popup);
    // The gift list: kGiftCoins coins in kind 0, nothing in the other kinds.
    static std::vector<int> giftAmounts();

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionTaskPopupBtnExplain() = default;
};
