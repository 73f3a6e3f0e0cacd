#pragma once
// Popup 5, the heart shortage: the hearts held and the time to the next heart on a panel, and two
// refills to five hearts, one for 750 coins and one for a rewarded video.
//
// Popup POPUP_HEART_LACK of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it. It is opened by the heart buttons while hearts recharge and by the level start
// popup with no heart; nothing sets it up before it opens.
//
// Invariants:
// - the close type is CLOSE_TYPE_NONE at every show; a refill sets CLOSE_TYPE_REFILL and the way
//   to the coin shop CLOSE_TYPE_SHOP, which leaves the HUD and the dark back to the shop;
// - the coin refill spends the price before the hearts are set, and spends nothing with fewer
//   coins than the price; the hearts are set to exactly five, never added to;
// - the video refill grants nothing itself: the video's reward comes back through the root game
//   layer, and only for a pending request;
// - each frame while visible the count and the timer are refreshed, and the popup asks for its
//   own close once the hearts are full or infinite; it asks at most once per opening and never
//   while its close already runs;
// - a coin or video icon mirrors its button's highlight and the reverse, on every touch phase;
//   a touch ending on an icon does nothing else; the close button plays no sound.
#include "popups/shop/UIHeartPopup.h"
#include "ui/UIManager.h"

class UIHeartLackPopup : public UIHeartPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_HEART_LACK;
    // Coins a refill costs, and the hearts a refill leaves.
    static constexpr int kRefillPrice = 750;
    static constexpr int kRefillHearts = 5;

    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NONE = 0,    // nothing chosen
        CLOSE_TYPE_REFILL = 1,  // a refill was taken (coins or video)
        CLOSE_TYPE_SHOP = 2,    // on the way to the coin shop
    };

    UIHeartLackPopup();
    const char* typeName() const override { return "UIHeartLackPopup"; }

    // The heart sheet (only when not loaded yet), the base, the board and the layout, then the
    // title, the heart panel, the coin refill, the video refill, the body and the close button.
    // False when a step fails.
    bool init() override;
    // The per-frame check runs while the popup is in the scene.
    void onEnter() override;
    void onExit() override;
    // While visible: the count and the timer refreshed, then the self-close at full or infinite
    // hearts.
    void update(float dt) override;

    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    // The refill, icon and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // An icon takes its button's highlight and a button its icon's, for the touched widget.
    void actionFeedbackBtns(platform::Node* touched);

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }
    int getRefillPrice() const { return m_nRefillPrice; }

    // For tests.
    CustomLabel* getHeartCountLabel() const { return m_pHeartCountLabel; }
    CustomLabel* getTimerLabel() const { return m_pTimerLabel; }
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    platform::ui::PushButton* getCoinButton() const { return m_pCoinButton; }
    platform::ui::PushButton* getCoinIcon() const { return m_pCoinIcon; }
    platform::ui::PushButton* getVideoButton() const { return m_pVideoButton; }
    platform::ui::PushButton* getVideoIcon() const { return m_pVideoIcon; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_HIDE_ALL_NOT_UPPER_UI; }
    void resetCloseMarker() override;
    bool closesPlainly() const override;

private:
    // The builders, in build order; each false (logged) when its nodes cannot be made.
    bool initHeartPanel();
    bool initCoinButton();
    bool initVideoButton();
    // A refill button with its caption and its icon button on it; false (logged) on failure.
    bool makeRefillButton(const char* frame, int captionText, const platform::Vec2& at, const char* iconFrame,
                          platform::ui::PushButton*& button, platform::ui::PushButton*& icon);
    // The count and the timer from the heart topic.
    void refreshHearts();
    // The two refills.
    void refillWithCoins();
    void refillWithVideo();

    int m_nRefillPrice = kRefillPrice;
    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NONE;
    // Set once this opening's close is asked for or runs; cleared at each show.
    bool m_bClosing = false;
    CustomLabel* m_pHeartCountLabel = nullptr;  // child of the heart picture
    CustomLabel* m_pTimerLabel = nullptr;       // child of the timer plate
    platform::ui::PushButton* m_pCoinButton = nullptr;
    platform::ui::PushButton* m_pCoinIcon = nullptr;  // child of the coin button
    platform::ui::PushButton* m_pVideoButton = nullptr;
    platform::ui::PushButton* m_pVideoIcon = nullptr;  // child of the video button
};
