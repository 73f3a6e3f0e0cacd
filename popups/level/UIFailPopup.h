#pragma once
// The popup of a failed level: what is left of each mission, five more moves for 300 coins or for
// a rewarded video, and the close that gives the attempt up (the level start popup opens again
// for a retry, after the propeller and basket warnings when those events are open).
//
// Popup POPUP_FAIL of the popup manager, which makes it once and keeps it. A tap outside it never
// closes it (the rectangle test is off). Every node is found by its tag (kTag*): a show hides the
// whole subtree, then shows the nodes whose tag is in the show's set; the missions panel shows its
// level's missions itself (MissionLeftBoard).
//
// Invariants:
// - every show resets the close type to CLOSE_TYPE_CONTINUE and drops a pending video continue;
// - every show queues each event-loss warning at most once (none when one of its name is queued);
// - a coin continue that cannot be paid takes nothing and opens the coin shop over this popup,
//   which stays in the render list beneath it;
// - a video continue keeps the popup open until the video's reward (GrantAdsContinue) or any
//   close; only a reward while it is pending gives moves;
// - the show and hide carry no tag: only the popup manager's close sequence is tagged 5585;
// - the labels keep the values of the show: the per-frame update is never scheduled;
// - no pointer into the level reader's header is kept (the level is read again while the board
//   holds it).
#include <set>

#include "platform/geometry.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/level/MissionLeftBoard.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class CustomLabel;
struct MapDataLight;

class UIFailPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_FAIL;

    // The sheets the popup draws from.
    static constexpr const char* kStartSheet = "Img/popup/popup_start.plist";
    static constexpr const char* kStartSheetTexture = "Img/popup/popup_start.png";
    static constexpr const char* kBasketSheet = "Img/popup/popup_basket.plist";
    static constexpr const char* kBasketSheetTexture = "Img/popup/popup_basket.png";
    static constexpr const char* kFailSheet = "Img/popup/popup_fail.plist";
    static constexpr const char* kFailSheetTexture = "Img/popup/popup_fail.png";
    static constexpr const char* kBoardFrame = "a_board.png";

    // Tags of the popup's nodes (the mission icons 4 to 6 and their labels and checks 7 are the
    // missions panel's, MissionLeftBoard).
    static constexpr int kTagAlways = 0;         // board, title, missions panel, button icons, price, close, body
    static constexpr int kTagBasket = 1;         // shown with the rest; no node of this popup has it
    static constexpr int kTagContinueCoin = 22;  // the coin continue button
    static constexpr int kTagContinueAds = 23;   // the video continue button

    // The home events this popup queues at its show, and the popups they open.
    static constexpr const char* kEventLosePropeller = "EventName_OpenLosePropellerFail";
    static constexpr const char* kEventLoseBasket = "EventName_OpenLoseBasketFail";

    // What the close does; set to CLOSE_TYPE_CONTINUE at construction and at every show.
    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_RETRY = 0,        // the level start popup, unless a home event runs or is queued
        CLOSE_TYPE_CONTINUE = 1,     // back to play: HUD mode 3, the dark layer off
        CLOSE_TYPE_BUY_BOOSTER = 2,  // the start popup's buy-booster close; nothing here sets it
        CLOSE_TYPE_COIN_SHOP = 4,    // nothing of its own: the popup stays beneath the coin shop
    };

    UIFailPopup();
    const char* typeName() const override { return "UIFailPopup"; }

    // Loads the three sheets, the base initialisation, the board, the title, the missions panel,
    // the default layout, then the mission icons, the two continue buttons, the close button and
    // the body label. False when the base, the board or the layout fails.
    bool init() override;
    // Plain: the per-frame update is never scheduled, so the labels keep the show's values.
    void onEnter() override;
    void onExit() override;
    // Refreshes the missions not met yet (UpdateMissionInfo).
    void update(float dt) override;

    // ---- popup operations ----------------------------------------------------------------------
    bool UITouchBegan(platform::Touch& touch) override;  // false
    void UITouchEnded(platform::Touch& touch) override;  // nothing
    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    float GetTimeShowAction() override;
    float GetTimeCloseAction() override;
    platform::Rect GetCollisionRect() override;
    void SetInfo() override;  // nothing
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    bool setDefaultInfo() override;
    bool initBackGround() override;
    bool setInfoBeforeShowAction() override;
    void onAfterHideAction() override;  // nothing
    platform::Action* actionShow() override;
    platform::Action* actionHide() override;

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

    // ---- contents ------------------------------------------------------------------------------
    // Lays out the header's missions with what is left of each on the board; hides them all
    // without a header.
    void setMissionInfo(const MapDataLight* head);
    // The same for the missions not met yet, from the level reader's current header.
    void UpdateMissionInfo();
    // Queues the propeller and basket warnings (popups 25 and 24) when their events are open and
    // no warning of that name is queued yet.
    void addEvents();
    // The pressed-look sharing of a booster row; this popup has none, so it does nothing.
    void actionFeedbackBtns(platform::Node* touched);

    // ---- the video continue --------------------------------------------------------------------
    // True between a video-continue tap and its reward, the next show or any close.
    bool HasPendingAdsContinue() const { return m_bPendingAdsContinue; }
    // The video's reward has given the moves: drops the queued home events and closes the popup
    // with CLOSE_TYPE_CONTINUE. False (nothing done, logged) when no video continue is pending or
    // the popup is not open.
    bool GrantAdsContinue();

    // ---- the booster row's copies --------------------------------------------------------------
    // This popup has no booster row: these copies of the start popup's row are never called by
    // the popup and do nothing; the three set builders add no tag, the position is the start
    // popup's rule on this popup's panel.
    void initBoosterOpenBtn();
    void initBoosterLockBtn();
    void initBoosterBasket();
    void setBoosterInfo(std::set<int>& tags);
    void setBasketInfo(std::set<int>& tags);
    void setStartBtnsInfo(std::set<int>& tags);
    platform::Vec2 computeMissionIconPosition(int& count, int& index);

    // ---- read access (tests and the runner) ----------------------------------------------------
    CustomLabel* getTitleLabel() const { return m_pTitleLabel; }
    platform::SpriteNode* getMissionBoard() const { return m_missions.panel(); }
    platform::SpriteNode* getMissionIcon(int index) const { return m_missions.icon(index); }
    CustomLabel* getMissionLabel(int index) const { return m_missions.label(index); }
    platform::SpriteNode* getMissionCheck(int index) const { return m_missions.check(index); }
    platform::ui::PushButton* getContinueCoinBtn() const { return m_pContinueCoinBtn; }
    platform::ui::PushButton* getContinueCoinIcon() const { return m_pContinueCoinIcon; }
    CustomLabel* getPriceLabel() const { return m_pPriceLabel; }
    platform::ui::PushButton* getContinueAdsBtn() const { return m_pContinueAdsBtn; }
    platform::ui::PushButton* getContinueAdsIcon() const { return m_pContinueAdsIcon; }
    platform::ui::PushButton* getCloseBtn() const { return m_pCloseBtn; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    int getContinuePrice() const { return m_nContinuePrice; }

private:
    void initTitleLB();
    void initMissionBoard();
    void initMissionIcon();
    void initStartBtn();     // the coin continue
    void initStartAdsBtn();  // the video continue
    void initCloseBtn();
    void initBodyLB();
    // A continue button's title (text 8 with the moves), centred and raised by 2 points.
    void setContinueTitle(platform::ui::PushButton* button);
    // The taps (an ended touch that passed the guards).
    void onContinueCoinTapped();
    void onContinueAdsTapped();
    void onCloseTapped();
    // Closes this popup: through the top-of-list close when it is on top, else by its number.
    void closeSelf();

    CustomLabel* m_pTitleLabel = nullptr;
    MissionLeftBoard m_missions;
    platform::ui::PushButton* m_pContinueCoinBtn = nullptr;
    platform::ui::PushButton* m_pContinueCoinIcon = nullptr;
    CustomLabel* m_pPriceLabel = nullptr;
    platform::ui::PushButton* m_pContinueAdsBtn = nullptr;
    platform::ui::PushButton* m_pContinueAdsIcon = nullptr;
    platform::ui::PushButton* m_pCloseBtn = nullptr;
    CustomLabel* m_pBodyLabel = nullptr;
    int m_nContinuePrice;
    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_CONTINUE;
    bool m_bPendingAdsContinue = false;
};
