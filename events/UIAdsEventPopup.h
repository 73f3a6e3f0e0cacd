#pragma once
// The daily rewarded videos page: up to three videos a local day, each filling one third of a
// three-step gauge and giving two of one start booster (the first video booster 0, the second
// booster 1, the third booster 2), with the time left in the day and an OK button that asks for
// the next video.
//
// Popup POPUP_ADS_EVENT of the popup manager, which makes it once and keeps it. The daily-ads side
// button and its icon open it; the root layer hands each watched video of ADS_TYPE_DAILY_ADS back
// to GaugeAction on the cached popup. It lies on an invisible holder that covers the visible
// screen; a tap outside never closes it.
//
// Invariants:
// - every show sets the gauge to the watched count's percentage (count / 3 x 100 in single
//   precision) and clears the waiting flag; every close sets HUD mode 8 and turns the dark back off;
// - the waiting flag is set by OK and cleared only by the next show: while it is set OK does
//   nothing and the per-frame close at condition 2 is held back, so a video that brings no reward
//   leaves OK inert until the popup is shown again (the close button still works);
// - a watched video counts at once (saved), then the bar's sequence (tagged with the popup-action
//   tag) fills for kFillTime, waits kPauseTime, closes this popup and runs the reward; the popup
//   holds the same tag for the same kSequenceTime, so the close button, the HUD's taps and the home
//   queue wait for the sequence's own close, which closes this popup and never another one;
// - the reward is read back from the bar's percentage against the very values the fill reaches,
//   so count 1 gives booster 0, count 2 booster 1 and count 3 booster 2, two pieces each.
#include <vector>

#include "events/UIEventPagePopup.h"
#include "platform/geometry.h"
#include "ui/UIManager.h"

class CustomLabel;
namespace platform {
class SpriteNode;
}  // namespace platform

class UIAdsEventPopup : public UIEventPagePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_ADS_EVENT;

    // Videos a day: the gauge's steps.
    static constexpr int kDailyLimit = 3;
    // The topic's condition once no video is left today.
    static constexpr int kConditionNoneLeft = 2;
    // The gauge's full scale.
    static constexpr float kFullPercent = 100.f;
    // After a watched video: the fill, then the pause before the close and the reward.
    static constexpr float kFillTime = 0.5f;
    static constexpr float kPauseTime = 0.5f;
    static constexpr float kSequenceTime = kFillTime + kPauseTime;
    // Pieces of the reached step's booster.
    static constexpr int kRewardPieces = 2;
    // The home event that shows the reward on overlay 1.
    static constexpr int kRewardEventPriority = 0;
    // The OK button's picture.
    static constexpr const char* kOkFrame = "a_bt_02.png";

    // Language texts: the title, the body and the OK caption.
    static constexpr int kTextTitle = 241;
    static constexpr int kTextBody = 242;
    static constexpr int kTextCaptionWatch = 243;

    UIAdsEventPopup();
    ~UIAdsEventPopup() override;
    const char* typeName() const override { return "UIAdsEventPopup"; }

    // The build: the shop and daily-ads sheets (when not loaded), then the shared page with the
    // gauge's notches and reward icons and the timer. False (logged) when a step fails.
    bool init() override;
    // The popup at the screen's centre, hidden at scale 0 and opacity 0, the rectangle test off;
    // true.
    bool setDefaultInfo() override;

    // The per-frame update runs from the first entry into the scene, open or not.
    void onEnter() override;
    void onExit() override;
    // While visible: the timer text from the topic; then, unless waiting for a video, a close at
    // condition 2 (only while this popup is the top one and no popup action runs, so it is asked
    // for once).
    void update(float dt) override;

    // Shows every node, then the gauge at the count's percentage and the waiting flag cleared;
    // true.
    bool setInfoBeforeShowAction() override;
    // The OK and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // One watched video: nothing without the gauge bar; otherwise the count + 1 (saved), then the
    // bar's fill, pause, close and reward (see the invariants).
    void GaugeAction();
    // The reward of the step the bar shows: an 11-entry list with 2 at the booster of that step,
    // queued for overlay 1 as one home event, then granted at once (every entry passed, zeros too).
    // Nothing without the gauge bar.
    void rewardAction();

    // The gauge's percentage for `count` watched videos (single precision).
    static float gaugePercent(int count);
    // The reward kind (DataInfo::eRewardItemKind) of the step a bar at `percent` shows: booster 3
    // from 100, 2 from two thirds, 1 from one third (each threshold the percentage of that count);
    // -1 below one third.
    static int rewardKindFor(float percent);

    // True from the OK press until the next show.
    bool isWaitingForVideo() const { return m_bWaitingVideo; }

    // For tests.
    CustomLabel* getTimerLabel() const { return m_pTimerLabel; }
    platform::SpriteNode* getTimerPicture() const { return m_pTimerPicture; }
    const std::vector<platform::SpriteNode*>& getNotches() const { return m_vecNotches; }
    const std::vector<platform::SpriteNode*>& getRewardIcons() const { return m_vecRewardIcons; }

protected:
    // Every close is a plain one: HUD mode 8 and the dark back off.
    bool closesPlainly() const override { return true; }
    // The daily-ads picture between the panel and the glow.
    bool initCentrePicture(const platform::Vec2& at) override;
    // The two step notches on the bar and the three reward icons with their counts.
    bool initGaugeParts(const platform::Vec2& at) override;
    // The timer picture with the time-left label.
    bool initTopPiece() override;

private:
    // A reward icon of `frame` on `parent` at `at`, drawn small, with its "x2" label.
    platform::SpriteNode* addRewardIcon(platform::Node* parent, const char* frame, const platform::Vec2& at);
    // The sequence's close: this popup when it is open, and nothing else.
    void closeSelf();

    bool m_bWaitingVideo = false;
    CustomLabel* m_pTimerLabel = nullptr;
    platform::SpriteNode* m_pTimerPicture = nullptr;
    std::vector<platform::SpriteNode*> m_vecNotches;
    std::vector<platform::SpriteNode*> m_vecRewardIcons;
};
