#pragma once
// The piggy bank window: the coins saved in the bank on a gauge to 5000 with notches at 3000 and
// 5000, a balloon with the bank's number, a text that tells what the bank allows, and an OK
// button that takes the bank from 3000 coins on and otherwise sends the player to play.
//
// Popup POPUP_PIGGY_BANK of the popup manager, which makes it once and keeps it. The side button
// of the bank and its icon open it. It lies on an invisible holder that covers the visible
// screen; a tap outside never closes it.
//
// Invariants:
// - every show sets the close type to 0, refreshes the text and the caption from the bank, and,
//   after kGaugeDelay, moves the gauge from the percentage it shows to the bank's and counts the
//   balloon from the number it shows to the bank, both in kGaugeMoveTime;
// - the close type is set after ClosePopup is asked for: the popup manager runs the close at its
//   next action step, so the close reads the type the button set (1 the bank was taken, 2 on the
//   way to the level start popup);
// - after a take the gauge rests at 0 % and the balloon at "0" (a running fill or count is
//   stopped first), so the next show counts up from 0;
// - the bank is taken only through the grant "PiggyBank" of the purchase listener, which adds the
//   coins, empties the bank and shows the pay-out.
#include <string>

#include "events/UIEventPagePopup.h"
#include "platform/geometry.h"
#include "ui/UIManager.h"

class CustomLabel;
namespace platform {
class SpriteNode;
class TextItem;
}  // namespace platform

class UIPiggyBankPopup : public UIEventPagePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_PIGGY_BANK;

    // The bank's numbers: the cap and full scale of the gauge, and the bank from which it can be
    // taken.
    static constexpr int kBankFull = 5000;
    static constexpr int kBankTakeable = 3000;
    // The gauge and the balloon wait this long after the show, then move for kGaugeMoveTime.
    static constexpr float kGaugeDelay = 0.2f;
    static constexpr float kGaugeMoveTime = 0.5f;
    // The balloon's number before the first show.
    static constexpr const char* kBalloonStartText = "3000";

    // Language texts: the title, the body below 3000, from 3000, from 5000 and the caption of a
    // take (below 3000 the OK button keeps the play caption kTextCaptionPlay).
    static constexpr int kTextTitle = 211;
    static constexpr int kTextBodyLow = 212;
    static constexpr int kTextBodyTakeable = 213;
    static constexpr int kTextBodyFull = 214;
    static constexpr int kTextCaptionTake = 215;

    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,    // a plain close: the dark back off, then HUD mode 8
        CLOSE_TYPE_TAKEN = 1,     // the bank was taken: HUD mode 8, the dark back stays for the pay-out
        CLOSE_TYPE_TO_START = 2,  // on the way to the level start popup, which sets both itself
    };

    UIPiggyBankPopup();
    ~UIPiggyBankPopup() override;
    const char* typeName() const override { return "UIPiggyBankPopup"; }

    // The build: the shop and piggy sheets (when not loaded), then the shared page with the bank's
    // picture, the sale badge, the notches and the balloon. False (logged) when a step fails.
    bool init() override;

    // The common show, then the gauge and balloon moves.
    void RunShowAction() override;
    // By the close type (see eCLOSE_TYPE), then the hide action.
    void RunCloseAction() override;
    // The dark back off unless the bank was taken, HUD mode 8, then the hide action.
    void RunCloseActionOutSideRect() override;
    // The OK and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The popup at the screen's centre, hidden at scale 0 and opacity 0, the rectangle test off;
    // true.
    bool setDefaultInfo() override;
    // The common preparation, then changeLabel; true.
    bool setInfoBeforeShowAction() override;

    // The body text and the OK caption for the bank as it is now.
    void changeLabel();
    // After kGaugeDelay, the gauge to the bank's percentage and the balloon to its number; a
    // missing gauge or balloon is skipped.
    void gaugeAction();
    // Queues the reward overlay with the bank's coins and adds them to the player's coins; the
    // bank is left as it is. Nothing without the gauge.
    void rewardAction();

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

    // The gauge's percentage for a bank of `coins`.
    static float gaugePercent(int coins);

    // For tests.
    CustomLabel* getBalloonLabel() const { return m_pBalloonLabel; }

protected:
    void resetCloseMarker() override;
    bool closesPlainly() const override;
    // The bank's picture between the panel and the glow.
    bool initCentrePicture(const platform::Vec2& at) override;
    // The sale badge with its text.
    bool initPicturesOver() override;
    // The bar at the bank's percentage, the take and full notches and the coin icon at its start.
    bool initGaugeParts(const platform::Vec2& at) override;
    // The balloon with the bank's number.
    bool initTopPiece() override;

private:
    // A notch label "x<coins>" on `parent` at `at`, in the system font.
    platform::TextItem* addNotchLabel(platform::Node* parent, int coins, const platform::Vec2& at);
    // The OK button's work for the bank as it is now.
    void onOk();

    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;
    CustomLabel* m_pBalloonLabel = nullptr;
    platform::SpriteNode* m_pTakeNotch = nullptr;
    platform::SpriteNode* m_pBalloon = nullptr;
};
