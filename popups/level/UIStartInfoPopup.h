#pragma once
// The level start popup: the gate to every level. It shows "Level n" (n = cleared levels + 1),
// the level's missions, the row of three start boosters, the start button and, once that feature
// opens, the start-with-ad button.
//
// Popup POPUP_START_INFO of the popup manager, which makes it once and keeps it. A tap outside its
// board acts like the close button. Every node of the popup is found by its tag (kTag*): a show
// hides the whole subtree except the ad plate's cycling pictures, then shows the nodes whose tag
// is in the show's set; the check images of the booster row carry no tag and so stay hidden after
// every show.
//
// Invariants:
// - every show resets the close type to CLOSE_TYPE_CLOSE, every booster's in-use count to 0, the
//   start-heart flag to false, and drops a pending start with an ad;
// - a start (close type 1) spends its heart at the tap and takes the chosen boosters from stock only
//   after the level has been started;
// - a start with an ad spends nothing at the tap: it records the choice and the heart decision,
//   and only the video's reward (SpendPendingAdsStart) spends them;
// - the show and hide carry no tag: only the popup manager's close sequence is tagged 5585;
// - no pointer into the level reader's header is kept (the level is read again while the board
//   holds it).
#include <array>
#include <set>

#include "platform/geometry.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class CustomLabel;
struct MapDataLight;

class UIStartInfoPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_START_INFO;
    static constexpr int kBoosterCount = 3;
    static constexpr int kMaxMissions = 3;

    // The sheets the popup draws from.
    static constexpr const char* kStartSheet = "Img/popup/popup_start.plist";
    static constexpr const char* kStartSheetTexture = "Img/popup/popup_start.png";
    static constexpr const char* kBasketSheet = "Img/popup/popup_basket.plist";
    static constexpr const char* kBasketSheetTexture = "Img/popup/popup_basket.png";
    static constexpr const char* kBoardFrame = "a_board.png";
    // The board picture by the next level's difficulty (files, set on every show).
    static constexpr const char* kBoardFile = "Img/popup/a_board.png";
    static constexpr const char* kBoardHardFile = "Img/popup/a_board_hard.png";

    // Tags of the popup's nodes.
    static constexpr int kTagAlways = 0;         // board, title, missions panel, close, ad icon, ad plate
    static constexpr int kTagBasket = 1;         // the basket picture
    static constexpr int kTagMissionIcon = 2;    // 2, 3, 4: the mission icons
    static constexpr int kTagMissionLabel = 5;   // the mission labels
    static constexpr int kTagBoosterOpen = 8;    // 8 + i: booster button i
    static constexpr int kTagBoosterLock = 11;   // 11 + i: lock button i
    static constexpr int kTagBoosterCount = 14;  // 14 + i: count badge i
    static constexpr int kTagBoosterPlus = 17;   // 17 + i: plus badge i
    static constexpr int kTagStartBtn = 20;
    static constexpr int kTagStartAdsBtn = 21;
    static constexpr int kTagAdsPicture = 22;    // the ad plate's six cycling pictures

    // What the close does; set to CLOSE_TYPE_CLOSE at every show.
    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_CLOSE = 0,         // home again (from a playing board), the home HUD
        CLOSE_TYPE_START = 1,         // the level starts
        CLOSE_TYPE_ADS_START = 2,     // set by the start-with-ad reward; nothing of its own
        CLOSE_TYPE_BUY_BOOSTER = 3,   // the buy-booster popup opens for m_nBuyBoosterIndex
        CLOSE_TYPE_HEART_LACK = 4,    // the heart shortage popup opens
    };

    UIStartInfoPopup();
    const char* typeName() const override { return "UIStartInfoPopup"; }

    // Loads the two sheets, the base initialisation, the board, the title, the missions panel, the
    // booster row, the default layout, then the mission icons, the buttons and the check images.
    // False when the base, the board or the layout fails.
    bool init() override;
    // The popup runs its per-frame update while it is in the scene.
    void onEnter() override;
    void onExit() override;
    // While visible: the count badges show the stocks, the title the next level.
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
    // Lays out the header's missions (the first three kinds above 0); hides them all without one.
    void setMissionInfo(const MapDataLight* head);
    // Each adds the tags it shows to the set.
    void setBoosterInfo(std::set<int>& tags);
    void setBasketInfo(std::set<int>& tags);
    void setStartBtnsInfo(std::set<int>& tags);
    // Where mission icon `index` of `count` sits on the missions panel (the mission step's place).
    platform::Vec2 computeMissionIconPosition(int& count, int& index);
    // Nothing calls it; true.
    bool initAdsBooster();
    // The level the popup describes: clear count + 1, or from 1300 clears the ceiling's next
    // stage when that stage has level files.
    int describedLevel() const;
    // The title text for a level number: "Level n", or from 1300 clears language text 311 as a
    // format when it holds exactly one integer placeholder.
    static std::string titleText(int clearCount);

    // ---- booster row ---------------------------------------------------------------------------
    void initBoosterOpenBtn();
    void initBoosterLockBtn();
    void initBoosterBasket();
    void initCheckImage();
    // The basket picture by the basket stack (made when missing, only while the basket event runs).
    void changeBasketImg();
    // The pressed-look sharing of the widget groups; `touched` may be null.
    void actionFeedbackBtns(platform::Node* touched);
    // World position of booster 1's lock button, the zero point without one.
    platform::Vec2 GetBoosterBtnPosition();
    platform::ui::PushButton* GetBoosterOpenBtn(int index);
    platform::ui::PushButton* GetStartBtn() const { return m_pStartBtn; }
    // The unlock show the booster tutorial runs.
    void RunActionBoosterFirstOpen();
    // Three pictures of booster `index` fly from the board's centre to its button.
    void RunActionBuyBooster(int index);

    // ---- the start with an ad ------------------------------------------------------------------
    // True between a start-with-ad tap and its reward (or the next show).
    bool HasPendingAdsStart() const { return m_pendingAds.pending; }
    // Spends what the tap recorded: the heart (or the start-heart flag) and the chosen boosters'
    // stock. False (nothing spent) when nothing is pending.
    bool SpendPendingAdsStart();

    // ---- read access (tests and the runner) ----------------------------------------------------
    CustomLabel* getTitleLabel() const { return m_pTitleLabel; }
    platform::SpriteNode* getMissionBoard() const { return m_pMissionBoard; }
    platform::SpriteNode* getMissionIcon(int index) const;
    CustomLabel* getMissionLabel(int index) const;
    platform::ui::PushButton* getStartAdsBtn() const { return m_pStartAdsBtn; }
    platform::ui::PushButton* getStartAdsIcon() const { return m_pStartAdsIcon; }
    platform::SpriteNode* getStartAdsBlank() const { return m_pStartAdsBlank; }
    platform::ui::PushButton* getCloseBtn() const { return m_pCloseBtn; }
    platform::ui::PushButton* getBoosterLockBtn(int index) const;
    platform::ui::PushButton* getBoosterImageBtn(int index) const;
    platform::ui::PushButton* getBoosterCountBtn(int index) const;
    platform::ui::PushButton* getBoosterPlusBtn(int index) const;
    CustomLabel* getBoosterCountLabel(int index) const;
    platform::SpriteNode* getBoosterCheck(int index) const;
    platform::SpriteNode* getBasketImg() const { return m_pBasketImg; }
    int getBuyBoosterIndex() const { return m_nBuyBoosterIndex; }

private:
    template <class T>
    using PerBooster = std::array<T, kBoosterCount>;

    // The start and start-with-ad buttons' title (language text 3).
    CustomLabel* makeButtonTitle(float maxWidth);
    void initTitle();
    void initMissionBoard();
    void initMissionIcons();
    void initStartBtn();
    void initStartAdsBtn();
    void initCloseBtn();
    // The start / start-with-ad / close / booster / lock taps (an ended touch that passed the guards).
    void onStartTapped();
    void onStartAdsTapped();
    void onCloseTapped();
    // True when a tap on a booster's widgets was handled (booster `index`).
    bool onBoosterTapped(platform::Node* sender);
    bool onLockTapped(platform::Node* sender);
    // The booster whose button, icon, count badge or plus badge `node` is; -1 when none.
    int boosterOfWidget(const platform::Node* node) const;
    // Every count badge shows its booster's stock.
    void refreshBoosterCounts();
    void refreshTitle();

    CustomLabel* m_pTitleLabel = nullptr;
    platform::SpriteNode* m_pMissionBoard = nullptr;
    std::array<platform::SpriteNode*, kMaxMissions> m_arrMissionIcon{};
    std::array<CustomLabel*, kMaxMissions> m_arrMissionLabel{};
    platform::ui::PushButton* m_pStartBtn = nullptr;
    platform::ui::PushButton* m_pStartAdsBtn = nullptr;
    platform::ui::PushButton* m_pStartAdsIcon = nullptr;
    platform::SpriteNode* m_pStartAdsBlank = nullptr;
    platform::ui::PushButton* m_pCloseBtn = nullptr;
    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_CLOSE;
    int m_nBuyBoosterIndex = -1;

    PerBooster<platform::ui::PushButton*> m_arrBoosterOpenBtn{};
    PerBooster<platform::ui::PushButton*> m_arrBoosterLockBtn{};
    PerBooster<platform::ui::PushButton*> m_arrBoosterImageBtn{};
    PerBooster<platform::ui::PushButton*> m_arrBoosterCountBtn{};
    PerBooster<platform::ui::PushButton*> m_arrBoosterPlusBtn{};
    PerBooster<CustomLabel*> m_arrBoosterCountLabel{};
    PerBooster<platform::SpriteNode*> m_arrBoosterCheck{};
    platform::SpriteNode* m_pBasketImg = nullptr;

    // What a start-with-ad tap decided, spent by the video's reward.
    struct PendingAdsStart {
        bool pending = false;
        bool infiniteHearts = false;  // true: the start-heart flag; false: one heart
        PerBooster<int> uses{};
    };
    PendingAdsStart m_pendingAds;
};
