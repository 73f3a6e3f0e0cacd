#pragma once
// The propeller event's page: the current period's title and body, the kind of block to collect, a
// gauge with the progress towards the next reward stage and that stage's reward, the time left of
// the period, an OK button that leads to the level start popup, and a close button.
//
// Popup POPUP_PROPELLER of the popup manager, which makes it once and keeps it. The side button
// and icon open it plainly; the side ring opens it with the reward flag set once a cleared level
// has reached a stage. It lies on an invisible holder that covers the visible screen; a tap outside
// never closes it (its collision box is the holder's all the same).
//
// Invariants:
// - every show sets the close type to 0 and refreshes the texts, the collect pictures, the stage
//   reward and the gauge from topic 19's period as last found; with no period found the show is
//   refused (nothing is shown, the reward flag is cleared) and the popup manager drops it at once;
// - with the reward flag set the gauge fills to 100 % in (100 - percentage) * kFillSecondsPerPercent,
//   waits kRewardPause, then the reward step grants the stage, raises and saves the complete count
//   in that same step, and queues one home event (kRewardEventPriority) that only shows the reward
//   on overlay 6 and closes the popup; the OK button is hidden and every touch is ignored until the
//   close clears the flag;
// - a reward show that has no stage to hand out (all granted, or no next stage) shows plainly with
//   the flag cleared, so the popup can always be left;
// - a close stops a fill still running, so no grant comes after the popup has gone;
// - close type 1 (the reward) keeps the dark back for the overlay and sets HUD mode 8, 0 turns the
//   dark back off and sets mode 8, 2 (on the way to the level start popup) leaves both to it.
#include <string>

#include "events/UIEventPagePopup.h"
#include "platform/geometry.h"
#include "savedata/DataInfo.h"
#include "ui/UIManager.h"

class CustomLabel;
namespace platform {
class SpriteNode;
class TextItem;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIPropellerPopup : public UIEventPagePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_PROPELLER;

    // The reward fill: seconds per missing percent, then the pause before the reward step.
    static constexpr float kFillSecondsPerPercent = 0.02f;
    static constexpr float kRewardPause = 1.f;
    // The home event that shows the reward and closes the popup.
    static constexpr int kRewardEventPriority = 10;

    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,    // a plain close: the dark back off, then HUD mode 8
        CLOSE_TYPE_REWARD = 1,    // closed by the reward: HUD mode 8, the dark back stays for the overlay
        CLOSE_TYPE_TO_START = 2,  // on the way to the level start popup, which sets both itself
    };

    UIPropellerPopup();
    ~UIPropellerPopup() override;
    const char* typeName() const override { return "UIPropellerPopup"; }

    // Whether the popup's next show hands out the reached reward; set by the side ring's full fill.
    virtual bool getisReward() const { return m_bIsReward; }
    virtual void setisReward(bool reward) { m_bIsReward = reward; }

    // The build: the shop sheet (when not loaded), then the shared page with the collect picture,
    // the gauge text, the collect and reward icons with the reward count, and the timer. False
    // (logged) when a step fails.
    bool init() override;

    void onEnter() override;
    void onExit() override;
    // While visible: the timer text, and while the reward flag is set the gauge text counting up
    // with the fill.
    void update(float dt) override;

    // The common show (refused without a period), then the OK button, the collect pictures, the
    // stage reward and the gauge.
    void RunShowAction() override;
    // By the close type (see eCLOSE_TYPE); the reward flag cleared; then the hide action.
    void RunCloseAction() override;
    // The reward flag cleared, HUD mode 8, the dark back off unless closed by the reward, then the
    // hide action.
    void RunCloseActionOutSideRect() override;
    // The holder's unscaled box around the centre, although the outside tap is off.
    platform::Rect GetCollisionRect() override;
    // The OK and close buttons; nothing while the reward flag is set.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The popup at the screen's centre, hidden at scale 0, the outside tap off, the holder's box as
    // the collision rectangle; true.
    bool setDefaultInfo() override;
    // Shows every node and sets the title and body to the period's texts; false (logged) when no
    // period has been found.
    bool setInfoBeforeShowAction() override;

    // The collect picture and the gauge's collect icon for the period's condition.
    void changePropellerImg();
    // The stage reward's icon and count text; nothing without a stage.
    void rewardSetting();
    // The gauge and its text; with the reward flag the fill, the pause and the reward step.
    void gaugeAction();
    // Grants the stage, raises the complete count and queues the event that shows the reward and
    // closes the popup; the close type becomes 1.
    void rewardAction();

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    int getStageSize() const { return m_nStageSize; }

    // The reward count text of a stage: "x" and the count, or the count and "m" for minutes of
    // infinite hearts.
    static std::string rewardCountText(int kind, int count);
    // The icon of a reward kind; null for a kind without one.
    static const char* rewardIconFrame(int kind);
    // The collect picture and the gauge's collect icon of a condition; false for an unknown one.
    static bool collectFrames(int condition, std::string* picture, std::string* icon);

    // For tests.
    CustomLabel* getGaugeLabel() const { return m_pGaugeLabel; }
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    CustomLabel* getTimerLabel() const { return m_pTimerLabel; }
    platform::TextItem* getRewardCountLabel() const { return m_pRewardCount; }
    platform::ui::PushButton* getCollectPicture() const { return m_pCollectPicture; }
    platform::ui::PushButton* getCollectIcon() const { return m_pCollectIcon; }
    platform::ui::PushButton* getRewardIcon() const { return m_pRewardIcon; }

protected:
    void resetCloseMarker() override;
    bool closesPlainly() const override;
    // The page's picture step is initPropellerImg.
    bool initPictures() override { return initPropellerImg(); }
    // The panel, the collect picture and the glow.
    bool initPropellerImg();
    // The collect picture between the panel and the glow.
    bool initCentrePicture(const platform::Vec2& at) override;
    // The gauge text, the collect icon at the bar's start and the stage reward at its end.
    bool initGaugeParts(const platform::Vec2& at) override;
    // The page's top piece is initTimer.
    bool initTopPiece() override { return initTimer(); }
    // The timer picture with the period's time left.
    bool initTimer();

private:
    // A button showing `frame` in all three states that takes no touches, at `at` on `parent`.
    platform::ui::PushButton* addIconButton(platform::Node* parent, const char* frame, const platform::Vec2& at);
    // Sets the gauge text to "n/size".
    void setGaugeText(int n, int size);
    // The reward flag off, the fill stopped.
    void endRewardMode();

    bool m_bIsReward = false;
    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;
    int m_nStageSize = 0;

    CustomLabel* m_pGaugeLabel = nullptr;
    CustomLabel* m_pTimerLabel = nullptr;
    platform::TextItem* m_pRewardCount = nullptr;
    platform::ui::PushButton* m_pCollectPicture = nullptr;
    platform::ui::PushButton* m_pCollectIcon = nullptr;
    platform::ui::PushButton* m_pRewardIcon = nullptr;
    platform::SpriteNode* m_pTimerPicture = nullptr;
};
