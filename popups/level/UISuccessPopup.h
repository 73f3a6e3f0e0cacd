#pragma once
// The level-clear screen: the character's animation, then the star with its light copies, the two
// ribbons with the level title, the hanging decorations, the win-streak basket gauge and, last,
// the go-home button.
//
// Popup POPUP_SUCCESS of the popup manager, which makes it once (at the first clear) and keeps it;
// its layout is built once and its show replays at every clear from the pre-show state. A tap
// outside never closes it. Its show and hide carry no tag: only the popup manager's close
// sequence is tagged, so building them again to read their length never stops a running one.
//
// Booking: the show books the level just won (a star, the clear, the level's coins and the start
// heart) once per won level, so that an app stopped on this screen keeps the clear. The flag that
// marks the level as booked is raised by the booking and lowered when the next level starts, so
// a second show of the same level books nothing and raises the basket streak once. The go-home tap then
// queues the home events (review or no-ads offer and interstitial, the star and coin flights, the
// start button's change, the task popup) and moves home.
#include <string>

#include "platform/particle.h"
#include "platform/progress.h"
#include "platform/skeleton.h"
#include "platform/ui_button.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class CustomLabel;

class UISuccessPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_SUCCESS;
    static constexpr const char* kSheet = "Img/popup/popup_result.plist";
    static constexpr const char* kSheetTexture = "Img/popup/popup_result.png";
    static constexpr const char* kBasketSheet = "Img/popup/popup_basket.plist";
    static constexpr const char* kBasketSheetTexture = "Img/popup/popup_basket.png";
    static constexpr const char* kSkeletonFile = "Img/spine/sorka_object.skel";
    static constexpr const char* kAtlasFile = "Img/spine/sorka_object.atlas";
    static constexpr const char* kSkeletonAnimation = "02";
    static constexpr const char* kStarSound = "Star_3";
    static constexpr const char* kTapSound = "OK_Btn";
    static constexpr const char* kStarParticleFile = "Particles/sorka_result_stareff.plist";
    static constexpr const char* kBasketParticleFile = "Particles/effect_get_item.plist";

    // Home event tags and priorities of the go-home tap.
    static constexpr int kTagAds = 67375;
    static constexpr int kTagStarFlight = 67371;
    static constexpr int kTagCoinFlight = 6737;
    static constexpr int kPriorityReview = 13;
    static constexpr int kPriorityNoAds = 12;
    static constexpr int kPriorityInterstitial = 11;
    static constexpr int kPriorityStarFlight = 10;
    static constexpr int kPriorityCoinFlight = 8;
    static constexpr int kPriorityStartBtnChange = 1;
    static constexpr int kPriorityTaskPopup = 0;
    // The no-reward countdown's value when it holds back an interstitial.
    static constexpr float kNoRewardCoolTime = 90.f;
    // GetNeedStarCount's answer when the room has no task left.
    static constexpr int kNoTaskStarCount = 9999;

    UISuccessPopup();
    ~UISuccessPopup() override;
    const char* typeName() const override { return "UISuccessPopup"; }

    // Loads the result and basket sheets when not yet loaded, then the base initialisation, the
    // back, the default layout and the elements. False when the base fails or the character's
    // skeleton cannot be made.
    bool init() override;

    bool UITouchBegan(platform::Touch& touch) override;
    void UITouchEnded(platform::Touch& touch) override;
    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    float GetTimeShowAction() override;
    float GetTimeCloseAction() override;
    void SetInfo() override;
    // The go-home tap (ended touches of the go-home button only).
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    bool setDefaultInfo() override;
    bool initBackGround() override;
    bool setInfoBeforeShowAction() override;
    void onAfterHideAction() override;
    platform::Action* actionShow() override;
    platform::Action* actionHide() override;
    void onEnter() override;
    void onExit() override;
    // Lowers the no-reward countdown by the frame time.
    void update(float dt) override;

    // ---- layout --------------------------------------------------------------------------------
    void initTitleLabel();
    bool initSpineImg();
    void initGoToHomeBtn();
    void initStarImg();
    void initBasketProgress();
    void initDeco();
    void initBoosterBasket();
    // The basket picture by the stack (made when missing); only while the basket event is open.
    void changeBasketImg();

    // ---- show ----------------------------------------------------------------------------------
    void PlayAnimation_Start();
    void PlayAnimation_ParticleEffect();
    void init_Actions();
    void PlayAction_Star();
    void PlayAction_UI();
    // `count` light copies of a frame at `pos`, the first after `delay`, then one every 0.2 s.
    void Make_effect_Overray(const std::string& frameName, const platform::Vec2& pos, float delay, int count);
    void createSpawnParticle();
    void showCoinUI();
    // Books the level just won: a star, the clear, the level's coins and the start heart, once per
    // won level. False when it was booked already.
    bool bookClear();

    // ---- the go-home tap's checks, in their order ------------------------------------------
    // The older one-pass reveal; nothing calls it.
    void checkOpenHud();
    void checkOpenHudLeft();
    void checkOpenHudRight();
    // While the propeller is introduced: the level's pending blocks join the period's total; when
    // a current period's added count is above 0, the collectible's flight home is queued
    // (priority 4, the item picture for the special-block kinds 7 to 10, else the block).
    // Nothing otherwise.
    void checkPropeller();
    // While the magic pass is introduced and a season runs: a new season is stored and resets the
    // stages; a current stage (state 1) gains one point and is filled (state 2) at its condition;
    // the pass is saved and the point's flight home is queued (priority 3). Nothing otherwise.
    void checkMagicPass();
    // Queues the start button's change with `delayAfter` seconds after it, when the HUD has it.
    void checkStartBtnChange(float delayAfter);
    // Queues the task popup when the stars reach the cheapest next task of the room.
    void checkOpenTaskPopup();
    // The task popup's rule: the stars reach the need, and the need is not the no-task answer.
    static bool ShouldOpenTaskPopup(int stars, int needStars);

    // ---- never called ------------------------------------------------------------------------
    void Stop_SorkaSpine();
    void PlayAnimation_Idle();
    bool initDecoImg();

    // ---- accessors -----------------------------------------------------------------------------
    platform::ui::PushButton* getGoHomeBtn() const { return m_pGoToHomeBtn; }
    platform::SpriteNode* getTitleRibbon() const { return m_pTitleRibbon; }
    platform::SpriteNode* getSubRibbon() const { return m_pSubRibbon; }
    platform::SpriteNode* getSubRibbonGlow() const { return m_pSubRibbonGlow; }
    platform::SpriteNode* getStarImg() const { return m_pStarImg; }
    platform::SpriteNode* getBasketGaugeBack() const { return m_pBasketGaugeBack; }
    platform::SpriteNode* getBoosterBasket() const { return m_pBoosterBasket; }
    platform::ProgressNode* getBasketProgress() const { return m_pBasketProgress; }
    CustomLabel* getTitleLabel() const { return m_pTitleLabel; }
    platform::SpriteNode* getDeco1() const { return m_pDeco1; }
    platform::SpriteNode* getDeco2() const { return m_pDeco2; }
    platform::SkeletonNode* getSorkaSpine() const { return m_pSorkaSpine; }
    platform::ParticleNode* getStarParticle() const { return m_pStarParticle; }
    float getNoRewardCoolTimer() const { return m_fNoRewardCoolTimer; }
    void setNoRewardCoolTimer(float seconds) { m_fNoRewardCoolTimer = seconds; }
    // The coins booked at the show, flown home by the tap.
    int getBookedCoins() const { return m_nBookedCoins; }

    // Whether the level now being played (or just won) has been booked.
    static bool IsClearBooked();
    // Lowered when a level starts.
    static void ClearBookedFlag();

private:
    float m_fWidth;
    float m_fHeight;
    platform::Vec2 m_ribbonPos;
    platform::Vec2 m_subRibbonPos;
    platform::Vec2 m_basketGaugePos;
    float m_fBasketScale;
    float m_fTitleFontSize;
    float m_fButtonFontSize;

    platform::ui::PushButton* m_pGoToHomeBtn = nullptr;
    platform::SpriteNode* m_pTitleRibbon = nullptr;
    platform::SpriteNode* m_pSubRibbon = nullptr;
    platform::SpriteNode* m_pSubRibbonGlow = nullptr;
    platform::SpriteNode* m_pStarImg = nullptr;
    platform::SpriteNode* m_pBasketGaugeBack = nullptr;
    platform::SpriteNode* m_pBoosterBasket = nullptr;
    platform::ProgressNode* m_pBasketProgress = nullptr;
    CustomLabel* m_pTitleLabel = nullptr;
    platform::SpriteNode* m_pDeco1 = nullptr;
    platform::SpriteNode* m_pDeco2 = nullptr;
    float m_fNoRewardCoolTimer = 0.f;
    platform::SkeletonNode* m_pSorkaSpine = nullptr;
    platform::ParticleNode* m_pStarParticle = nullptr;
    int m_nBookedCoins = 0;
    // Whether the running show booked the level (only such a show raises the basket streak).
    bool m_bShowBooked = false;
};
