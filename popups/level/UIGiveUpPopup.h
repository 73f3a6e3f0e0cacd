#pragma once
// The give-up confirmation of a level: what is left of each mission, an exit button (leave the
// level, its icon titled "-1" for the heart already spent) and a stay button.
//
// Popup POPUP_GIVE_UP of the popup manager, which makes it once and keeps it. The board's option
// fan opens it through a queued home event and may queue the event-loss warnings behind it. A tap
// outside its board (with nothing queued and nothing running) closes it through the popup manager
// and acts as stay.
//
// Invariants:
// - every show sets the give-up state to 1; only an exit with no home event running or queued
//   sets it to 0, so the close puts the play HUD back unless the screen is moving home;
// - an exit with a warning queued behind it only closes this popup: the warning decides, and this
//   popup sends no analytics event;
// - stay and close drop every queued home event, the warnings included;
// - the show and hide are built anew at every call and carry no tag: only the popup manager's
//   close sequence is tagged 5585;
// - no pointer into the level reader's header is kept (it is re-read at each show and at each
//   refresh of the labels).
#include <set>

#include "platform/geometry.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/level/MissionLeftBoard.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class CustomLabel;
struct MapDataLight;

class UIGiveUpPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_GIVE_UP;

    // The sheets the popup draws from.
    static constexpr const char* kStartSheet = "Img/popup/popup_start.plist";
    static constexpr const char* kStartSheetTexture = "Img/popup/popup_start.png";
    static constexpr const char* kBasketSheet = "Img/popup/popup_basket.plist";
    static constexpr const char* kBasketSheetTexture = "Img/popup/popup_basket.png";
    static constexpr const char* kBoardFrame = "a_board.png";

    // Tags of the popup's nodes (the mission icons and their insides carry MissionLeftBoard's).
    static constexpr int kTagAlways = 0;  // board, title, missions panel, exit icon, close, body
    static constexpr int kTagShown = 1;
    static constexpr int kTagExitBtn = 22;
    static constexpr int kTagStayBtn = 23;

    // The give-up state.
    static constexpr int kStateLeaving = 0;  // the player left for the home screen
    static constexpr int kStateStaying = 1;  // from every show while the player stays

    // The analytics event of a given-up level.
    static constexpr const char* kGiveUpEvent = "GiveUpStage";
    static constexpr const char* kGiveUpField = "giveup_stage";
    static constexpr const char* kGiveUpValue = "1";
    static constexpr const char* kEmptyField = "Empty";

    UIGiveUpPopup();
    const char* typeName() const override { return "UIGiveUpPopup"; }

    // Loads the two sheets, the base initialisation, the board, the title, the missions panel, the
    // default layout, then the mission icons, the exit button with its icon, the stay and close
    // buttons and the body. False when the base, the board or the layout fails.
    bool init() override;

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

    // ---- contents ------------------------------------------------------------------------------
    // Lays out the header's missions with the board's current counts; all hidden without one.
    void setMissionInfo(const MapDataLight* head);
    // Refreshes the missions not met yet from the level reader's header. The popup never starts
    // its per-frame update, so nothing calls it during a show.
    void UpdateMissionInfo();
    // The pressed-look sharing of a booster row; this popup has none, so it does nothing.
    void actionFeedbackBtns(platform::Node* touched);

    // The booster-row operations of the level popups, which this popup has no row for: nothing
    // calls them, and they make, add or change nothing.
    void initBoosterOpenBtn() {}
    void initBoosterLockBtn() {}
    void initBoosterBasket() {}
    void setBoosterInfo(std::set<int>&) {}
    void setBasketInfo(std::set<int>&) {}
    void setStartBtnsInfo(std::set<int>&) {}
    platform::Vec2 computeMissionIconPosition(int&, int&) { return platform::Vec2(0.f, 0.f); }

    int getGiveUpState() const { return m_nGiveUpState; }

    // ---- read access (tests and the runner) ----------------------------------------------------
    CustomLabel* getTitleLabel() const { return m_pTitleLabel; }
    const MissionLeftBoard& getMissionLeftBoard() const { return m_missions; }
    platform::ui::PushButton* getExitBtn() const { return m_pExitBtn; }
    platform::ui::PushButton* getExitIcon() const { return m_pExitIcon; }
    platform::ui::PushButton* getStayBtn() const { return m_pStayBtn; }
    platform::ui::PushButton* getCloseBtn() const { return m_pCloseBtn; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }

private:
    void initTitleLB();
    void initMissionBoard();
    void initMissionIcon();
    void initExitBtn();
    void initStayBtn();
    void initCloseBtn();
    void initBodyLB();
    // A button title: language text `index` in the button font, the width limit, the shadow.
    CustomLabel* makeButtonTitle(int index);
    // The exit and stay / close taps (an ended touch that passed the guards).
    void onExitTapped();
    void onStayTapped();

    CustomLabel* m_pTitleLabel = nullptr;
    MissionLeftBoard m_missions;  // the panel, icons, labels and check images
    platform::ui::PushButton* m_pExitBtn = nullptr;
    platform::ui::PushButton* m_pExitIcon = nullptr;
    platform::ui::PushButton* m_pStayBtn = nullptr;
    platform::ui::PushButton* m_pCloseBtn = nullptr;
    CustomLabel* m_pBodyLabel = nullptr;
    int m_nGiveUpState = kStateStaying;
};
