#pragma once
// The ceiling system's window for players past the last level: the current reward row of the
// ceiling data with its count ("cleared/needed") on a gauge and its reward's picture and number in
// a frame at the gauge's end, a text and a gauge fill that follow the piggy bank's coins, an OK
// button that leads to the level start popup, and a close button.
//
// Popup POPUP_CEILING of the popup manager, which makes it once and keeps it. The ceiling side
// button and its icon open it. It lies on an invisible holder that covers the visible screen; a
// tap outside never closes it.
//
// Invariants:
// - every show asks the ceiling topic for the current reward row; with none the show is refused
//   (the root layer's ceiling hook runs, nothing is shown) and the popup manager drops it from
//   its open list at once, so the next tap, popup or back key acts as if it had never been asked;
// - a show with a row sets the close type to 0, removes the reward frame of the show before and
//   builds a new one for the row, sets the gauge to the whole percent of the condition count over
//   the row's count (full for a count of 0 once anything is cleared) with the label "%d/%d", picks
//   the body by the piggy bank's coins (below kBankTakeable, below kBankFull, from kBankFull), and,
//   after kGaugeDelay, fills the gauge in kGaugeMoveTime to the piggy bank's share of kBankFull;
// - the caption of an infinite-heart reward is language text 17 filled through the bounded number
//   filler, never handed to a printf format;
// - close type 0 turns the dark back off and sets HUD mode 8, 1 only sets HUD mode 8; the OK
//   button closes it with type 0 and opens the level start popup, which the popup manager shows
//   again once this popup has gone, so the start popup keeps its dark back and its HUD mode.
#include "events/UIEventPagePopup.h"
#include "platform/geometry.h"
#include "savedata/DataInfo.h"
#include "ui/UIManager.h"

namespace platform {
class SpriteNode;
class TextItem;
}  // namespace platform

class UICeilingPopup : public UIEventPagePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_CEILING;

    // The piggy bank's numbers that pick the body and the gauge's end: the bank from which it can be
    // taken and its cap (the gauge's full scale).
    static constexpr int kBankTakeable = 3000;
    static constexpr int kBankFull = 5000;
    // The gauge waits this long after the show, then fills for kGaugeMoveTime.
    static constexpr float kGaugeDelay = 0.2f;
    static constexpr float kGaugeMoveTime = 0.5f;
    // The gauge label before the first show.
    static constexpr const char* kGaugeStartText = "10/10";
    // The reward's frame at the gauge's end.
    static constexpr const char* kRewardFrame = "icon_mission_dummy.png";

    // Language texts: the title, the body below 3000, below 5000 and from 5000 coins in the piggy
    // bank, and the minutes of an infinite-heart reward (a number format).
    static constexpr int kTextTitle = 211;
    static constexpr int kTextBodyLow = 212;
    static constexpr int kTextBodyTakeable = 213;
    static constexpr int kTextBodyFull = 214;
    static constexpr int kTextMinutes = 17;

    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,     // the dark back off, then HUD mode 8
        CLOSE_TYPE_KEEP_BACK = 1,  // HUD mode 8 only
    };

    UICeilingPopup();
    ~UICeilingPopup() override;
    const char* typeName() const override { return "UICeilingPopup"; }

    // The build: the shop sheet (when not loaded), then the shared page with the ceiling picture,
    // the key at the bar's start and the gauge label. False (logged) when a step fails.
    bool init() override;

    // The common show, then the gauge fill by the piggy bank.
    void RunShowAction() override;
    // By the close type (see eCLOSE_TYPE), then the hide action.
    void RunCloseAction() override;
    // The dark back off unless the close type is 1, HUD mode 8, then the hide action.
    void RunCloseActionOutSideRect() override;
    // The OK and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The popup at the screen's centre, hidden at scale 0 and opacity 0, the rectangle test off;
    // true.
    bool setDefaultInfo() override;
    // The current reward row: with none, the root layer's ceiling hook and false (the show stops);
    // otherwise the gauge and the reward, the common preparation and the body; true.
    bool setInfoBeforeShowAction() override;

    // ---- members no flow of the game calls ------------------------------------------------------
    // With pending clears: moves them into the condition count, fills the gauge from the count
    // before to the count after in kGaugeMoveTime, waits kGaugeMoveTime and runs CBGageFull; sets
    // the label and hides the OK and close buttons. Nothing without pending clears or a row.
    void CBGageUpdateAction();
    // Once the condition count reaches the row's count: the reward overlay for a reward with a
    // picture, then the close, for every type; it grants nothing.
    void CBGageFull();
    // Queues the reward overlay with the piggy bank's coins and adds them to the player's coins.
    void rewardAction();
    // Nothing.
    void initBalloonImg();

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

    // The gauge's percent for `count` cleared of `needed`: the whole part of count / needed x 100
    // within 0..100; with `needed` 0, full once `count` is above 0, else empty.
    static float conditionPercent(int count, int needed);
    // The gauge's end for a piggy bank of `coins`.
    static float bankPercent(int coins);
    // The picture of a reward type on the frame; null for a type without one (2 to 5, unknown).
    static const char* rewardPicture(int type);

    // For tests.
    platform::TextItem* getGaugeLabel() const { return m_pGaugeLabel; }
    platform::SpriteNode* getRewardFrame() const { return m_pRewardFrame; }
    platform::SpriteNode* getKey() const { return m_pKey; }
    const DataInfo::tagCEILINGREWARDDATA* getRewardRow() const { return m_pRewardRow; }

protected:
    void resetCloseMarker() override;
    bool closesPlainly() const override;
    // The ceiling picture between the panel and the glow.
    bool initCentrePicture(const platform::Vec2& at) override;
    // The bar at the piggy bank's share, the key at its start and the gauge label over the bar.
    bool initGaugeParts(const platform::Vec2& at) override;
    // Nothing above the gauge.
    bool initTopPiece() override;

private:
    // The gauge and its label from the row and the condition count, and a new reward frame.
    void setGaugeAndReward();
    // A new frame at the gauge back's end with the row's picture and caption.
    bool buildRewardFrame();
    // The body by the piggy bank's coins.
    void changeLabel();
    // After kGaugeDelay, the gauge to the piggy bank's share.
    void gaugeAction();

    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;
    const DataInfo::tagCEILINGREWARDDATA* m_pRewardRow = nullptr;  // the ceiling topic's; null while no show found one
    platform::TextItem* m_pGaugeLabel = nullptr;                   // child of the holder
    platform::SpriteNode* m_pRewardFrame = nullptr;                // child of the gauge back, or null
    platform::SpriteNode* m_pKey = nullptr;                        // child of the bar
};
