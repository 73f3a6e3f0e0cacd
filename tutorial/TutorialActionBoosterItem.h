#pragma once
// The booster, in-game item, item-touch and gauge lessons: one-shot tutorial steps on the step
// base that dim the screen around one control, wait for the asked tap and then act.
//
// - TutorialActionBooster (feature 0): the booster row of the level start popup; grants three of
//   each start booster; a tap on a booster, the start button or skip releases it.
// - TutorialActionInGameItem1 to 4 (features 23 to 26): item button N - 1 of the item bar; grants
//   four of that item; for items 1 to 3 the end hands over to the touch step 34 + N unless the skip
//   button already used the item.
// - TutorialActionTouchInGameItem1 to 3 (features 35 to 37): one board cell; the end uses the item
//   on it.
// - TutorialActionGauge (feature 34): the charge gauge of the mission panel; the end charges it.
//
// Invariants:
// - the booster and item steps run only while their feature is pending and record it finished at
//   their start, before anything shows, so each runs at most once per player; the touch and gauge
//   steps run whenever they are started;
// - a step holds exactly one queued home event between its start and its end; the event's release
//   action runs the step's end, which tears the step's parts down (the step node stays);
// - a missing item bar or mission panel queues nothing: the step logs, lowers both touch-disable
//   flags and keeps the grant and the finished flag it already wrote;
// - every part a step adds beyond the base (the touch steps' cell button) is removed and forgotten
//   at its end.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "tutorial/TutorialAction.h"

class UIInGameItemHud;
class UIInGameMissionHud;
class UIStartInfoPopup;

// ---- booster step ---------------------------------------------------------------------------

class TutorialActionBooster : public TutorialAction {
public:
    static constexpr DataInfo::eOpenInfo kFeature = DataInfo::OPEN_START_BOOSTER_1;
    static constexpr int kTextIndex = 145;
    static constexpr int kGrant = 3;
    // The hole over the booster row, times the wide-screen factor.
    static constexpr float kHoleWidth = 580.f;
    static constexpr float kHoleHeight = 160.f;
    // The bubble stands this far above the visible centre.
    static constexpr float kBubbleRaise = 140.f;

    static TutorialActionBooster* createTutorialAction();
    const char* typeName() const override { return "TutorialActionBooster"; }

    void RunTutorialAction() override;
    void RunNextTutorialAction() override;
    // Writes the texts into the bubbles and queues one event per bubble.
    void showTutorialPopup(const std::vector<std::string>& texts);
    // The HUD's front dark back; nothing without a HUD.
    void showBackBG(bool show);

    // 1.0 when the visible area is wider than twice its height, else 0.7.
    static float holeScale();

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionBooster() = default;
};

// ---- item steps -----------------------------------------------------------------------------

// Item step N (1 to 4) on item button N - 1; the class names below are its four forms.
template <int N>
class TutorialActionInGameItemStep : public TutorialAction {
    static_assert(N >= 1 && N <= 4, "four in-game items");

public:
    static constexpr int kItem = N - 1;  // the item kind and its button
    static constexpr DataInfo::eOpenInfo kFeature =
        static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_INGAME_ITEM_1 + N - 1);
    // The touch step that follows an unskipped end of items 1 to 3.
    static constexpr int kNextFeature = N <= 3 ? DataInfo::OPEN_TUTO_TOUCH_INGAME_ITEM_1 + N - 1 : -1;
    static constexpr int kTextIndex = 70 + N;
    static constexpr int kGrant = 4;
    static constexpr float kHoleSide = 125.f;

    static TutorialActionInGameItemStep* createTutorialAction();
    const char* typeName() const override;

    void RunTutorialAction() override;
    void RunNextTutorialAction() override;
    void showTutorialPopup(const std::vector<std::string>& texts);
    void showBackBG(bool show);
    // A skip: on an ended tap, while the step shows and the hold is released, uses the item at
    // once (items 1 to 3 on their cell, item 4 the shuffle). Other senders get the base's handling.
    void touchEvent(platform::ui::WidgetNode* sender, int type) override;

    bool getSkipped() const { return m_bSkipped; }

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionInGameItemStep() = default;

private:
    // The skip button already used the item: the touch step does not follow.
    bool m_bSkipped = false;
};

using TutorialActionInGameItem1 = TutorialActionInGameItemStep<1>;
using TutorialActionInGameItem2 = TutorialActionInGameItemStep<2>;
using TutorialActionInGameItem3 = TutorialActionInGameItemStep<3>;
using TutorialActionInGameItem4 = TutorialActionInGameItemStep<4>;

// ---- touch steps ----------------------------------------------------------------------------

// Touch step N (1 to 3): one cell of the board under an invisible button; its end uses item N there.
template <int N>
class TutorialActionTouchInGameItemStep : public TutorialAction {
    static_assert(N >= 1 && N <= 3, "three items are used on a cell");

public:
    static constexpr DataInfo::eOpenInfo kFeature =
        static_cast<DataInfo::eOpenInfo>(DataInfo::OPEN_TUTO_TOUCH_INGAME_ITEM_1 + N - 1);
    static constexpr int kColumn = 4;
    static constexpr int kRow = N == 1 ? 3 : 4;
    static constexpr const char* kCellButtonFrame = "block_bomb0000.png";
    static constexpr float kCellButtonScale = 0.5f;

    static TutorialActionTouchInGameItemStep* createTutorialAction();
    const char* typeName() const override;

    void RunTutorialAction() override;
    void RunNextTutorialAction() override;
    // Nothing: the event is queued by RunTutorialAction.
    void showTutorialPopup(const std::vector<std::string>& texts);
    void showBackBG(bool show);
    // The cell button: step 1 lowers both touch-disable flags on an ended tap while it shows and
    // no event runs; steps 2 and 3 do nothing. Other senders get the base's handling.
    void touchEvent(platform::ui::WidgetNode* sender, int type) override;

    platform::ui::PushButton* getTouchCellBtn() const { return m_pTouchCellBtn; }
    // Board points: one cell times the board's scale plus the margins.
    platform::Size holeSize() const;

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionTouchInGameItemStep() = default;

private:
    // The invisible touch target over the cell; a child of the step while it exists.
    platform::ui::PushButton* m_pTouchCellBtn = nullptr;
};

using TutorialActionTouchInGameItem1 = TutorialActionTouchInGameItemStep<1>;
using TutorialActionTouchInGameItem2 = TutorialActionTouchInGameItemStep<2>;
using TutorialActionTouchInGameItem3 = TutorialActionTouchInGameItemStep<3>;

// ---- gauge step -----------------------------------------------------------------------------

class TutorialActionGauge : public TutorialAction {
public:
    static constexpr DataInfo::eOpenInfo kFeature = DataInfo::OPEN_TUTO_GAUGE;
    static constexpr int kTextIndex = 141;
    static constexpr float kHoleSide = 125.f;

    static TutorialActionGauge* createTutorialAction();
    const char* typeName() const override { return "TutorialActionGauge"; }

    void RunTutorialAction() override;
    void RunNextTutorialAction() override;
    void showTutorialPopup(const std::vector<std::string>& texts);
    void showBackBG(bool show);
    // A skip: on an ended tap, while the step shows and the hold is released, charges the gauge.
    // Other senders get the base's handling.
    void touchEvent(platform::ui::WidgetNode* sender, int type) override;

protected:
    friend class TutorialAction;  // its factory makes the step
    TutorialActionGauge() = default;
};
