#pragma once
// The progress gauges on the side feature plates: two count-of-three bars that follow their topic
// every frame (the win-streak basket and the daily rewarded videos) and two rings around the
// event icon that move only when an earned item has flown home (the magic pass and the propeller
// event).
//
// Invariants:
// - A tap on any gauge only runs the common touch guard (the click); it never opens anything.
// - A bar reads its count only while its own visible flag is set, and jumps to it at once.
// - A ring holds no state between fills: each RunGaugeAction starts from the bar's present
//   percentage and the topic's counts, and its fill runs as a queued home event that waits while
//   a popup is open. The propeller counts are changed when RunGaugeAction is called, before the
//   queued fill runs, so a second call computes from the updated counts.
// - A ratio over a zero condition or need is never computed: the ring counts as full (100) and
//   the gauge logs that once.
#include <string>

#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"

class CustomLabel;
class DataInfo;

namespace platform {
class ProgressNode;
}

// What every side gauge shares: the progress bar, a tap that only clicks, and the topic it reads.
class UISideGauge : public UIBaseBtn {
public:
    // Nothing: the gauges keep their look up to date themselves.
    void Update() override;
    // Every type but ended answers true; ended answers the common guard (which sounds the click).
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // Does nothing; nothing calls it.
    void actionFeedbackBtns(platform::Node* sender);
    // The entering of the base, then the gauge's own touchEvent as its touch callback.
    void onEnter() override;

    // Makes the progress bar (a child of the gauge); true even when it could not be made.
    virtual bool initProgress() = 0;
    // The progress bar, or null when it could not be made.
    platform::ProgressNode* getProgress() const { return m_pProgress; }

protected:
    // The gauge's data topic, or null while there is none (a gauge never makes it).
    virtual DataInfo* topic() const = 0;
    // Makes a progress bar on a sprite of `frame` at the gauge's centre, added as a child.
    platform::ProgressNode* makeProgress(const char* frame);

private:
    platform::ProgressNode* m_pProgress = nullptr;  // a child of the gauge
};

// A horizontal bar with a "n/3" label, refreshed every frame while the widget is in the scene.
class UISideBarGauge : public UISideGauge {
public:
    static constexpr const char* kBarImage = "home_sub_gage01.png";
    static constexpr const char* kLabelPlaceholder = "3/3";
    static constexpr float kLabelFontSize = 20.f;
    static constexpr float kLabelMaxWidth = 50.f;
    static constexpr float kWidgetScale = 1.05f;
    // The count that fills the bar.
    static constexpr int kFullCount = 3;

    using UIBaseBtn::init;
    // The base initialisation (false ends it), pressed zoom off, the bar, the label, the scale.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);
    // A bar filling from left to right, anchored at its middle.
    bool initProgress() override;

    // The refresh starts after the entering and stops before the leaving.
    void onEnter() override;
    void onExit() override;
    // Only while the widget's own visible flag is set: the label and the bar from the count.
    void update(float dt) override;

    CustomLabel* getLabel() const { return m_pLabel; }

protected:
    // The count to show, read from the gauge's topic.
    virtual int readCount(DataInfo& topic) const = 0;

private:
    CustomLabel* m_pLabel = nullptr;  // a child of the gauge
    int m_nShownCount = -1;           // the count the label shows; -1 before the first refresh
};

// A ring around the event icon; it moves only through RunGaugeAction.
class UISideRingGauge : public UISideGauge {
public:
    static constexpr const char* kRingImage = "home_sub_icon_gage01.png";
    static constexpr float kRingTurn = 180.f;
    // Seconds of a fill.
    static constexpr float kFillTime = 1.f;
    static constexpr float kFull = 100.f;

    using UIBaseBtn::init;
    // The base initialisation (false ends it), pressed zoom off, the ring.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);
    // A radial bar turned by 180 degrees, starting empty.
    bool initProgress() override;

    // Animates the ring to the event's present progress; when it fills, the event's popup opens.
    virtual void RunGaugeAction() = 0;

protected:
    // count / need × 100 in floating point; a need of 0 gives no ratio, so the ring counts as full
    // and the gauge logs it (once per gauge).
    float percentOf(int count, int need, const char* what);
    // Queues `fill`, run on the ring, as a home event of that priority that waits while a popup
    // is open; false (logged) when there is no queue.
    bool queueFill(platform::Action* fill, int priority);

private:
    bool m_bZeroNeedLogged = false;
};

// The propeller event (HUD id 26).
class UIPropellerGauge : public UISideRingGauge {
    UIBASEBTN_WIDGET(UIPropellerGauge)

    // The home event priority of a fill.
    static constexpr int kFillPriority = 4;

    // With every reward reached the ring is set full at once (when a stage was reached); else the
    // pending count is shown: below the working stage's need it is all shown (pending 0); reaching
    // the need records the completing part and the fill ends by opening popup 28 with its reward.
    void RunGaugeAction() override;

protected:
    DataInfo* topic() const override;
};

// The magic pass (HUD id 30).
class UIMagicPassGauge : public UISideRingGauge {
    UIBASEBTN_WIDGET(UIMagicPassGauge)

    static constexpr int kFillPriority = 3;
    // Stage states of the pass.
    static constexpr int kStageCurrent = 1;
    static constexpr int kStageFilled = 2;
    static constexpr int kStageDone = 3;

    // Fills the ring to the current stage's ratio; at exactly 100 the fill empties the ring and
    // ends in actionMagicPass.
    void RunGaugeAction() override;
    // The pass's level-up: with the saved season current and the stage filled, the reward-pass
    // flag, the stage done and the next one current, saved, and popup 30 opened; else nothing.
    void actionMagicPass();

protected:
    DataInfo* topic() const override;
};

// The special basket (HUD id 33): the win-streak basket stack.
class UISpecialBasketGauge : public UISideBarGauge {
    UIBASEBTN_WIDGET(UISpecialBasketGauge)

protected:
    DataInfo* topic() const override;
    int readCount(DataInfo& topic) const override;
};

// The daily ads (HUD id 36): the rewarded videos watched today.
class UIDailyAdsGauge : public UISideBarGauge {
    UIBASEBTN_WIDGET(UIDailyAdsGauge)

protected:
    DataInfo* topic() const override;
    int readCount(DataInfo& topic) const override;
};
