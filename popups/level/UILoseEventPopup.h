#pragma once
// The shared body of the four event-loss warnings: the win-streak basket and the propeller event
// each lose the level's progress when the player gives up (popups 22 and 23) or stops after
// running out of moves (popups 24 and 25). All four are one design: the goal board shows the
// event's picture with a cross sign on it, a body text says what is lost, and the player may stay
// or leave. This base builds that design and runs the show, the touches and the closes; a class
// chooses two things, passed at construction:
// - the pair: a give-up warning (stay returns to the level, exit on the last warning of the chain
//   goes home) or an out-of-moves warning (stay buys five moves for 300 coins or opens the coin
//   shop, exit goes on to the level start popup);
// - the event: propeller (body text 240, cross at (125, 50), the HUD mode left alone at the show)
//   or basket (body text 209, cross at (170, 50), HUD_MODE_HIDE_ALL_NOT_UPPER_UI at the show);
// and it changes the centre picture at each show (changeCenterImg).
//
// Invariants:
// - the nodes are built once; every show makes the whole subtree visible, resets the close type to
//   CLOSE_TYPE_STAY and re-reads the event state for the centre picture;
// - the show and hide are built anew at every call and carry no tag, so the home event queue
//   never counts a warning's own show or hide as a running popup action (only the popup manager's
//   close sequence around it is tagged);
// - a tap outside the board never closes a warning (the rectangle test is off);
// - a tap acts only while the popup is visible, on an ended touch and while no popup action runs;
//   the coin picture inside the out-of-moves stay button matches no button and does nothing;
// - only the exit of the last give-up warning of a chain (no home event running) sends
//   "GiveUpStage", resets the basket stack (basket pair) and goes home; a continue that cannot be
//   paid takes no coin and gives no move.
#include <string>

#include "platform/geometry.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class CustomLabel;

class UILoseEventPopup : public UIBasePopup {
public:
    // Which choice the warning offers.
    enum eLOSE_PAIR : int {
        LOSE_PAIR_GIVE_UP = 0,       // popups 22, 23
        LOSE_PAIR_OUT_OF_MOVES = 1,  // popups 24, 25
    };
    // Whose progress the warning is about.
    enum eLOSE_EVENT : int {
        LOSE_EVENT_PROPELLER = 0,  // popups 23, 25
        LOSE_EVENT_BASKET = 1,     // popups 22, 24
    };
    // What the close does. Give-up pair: CLOSE_TYPE_STAY (from each show until the player leaves)
    // returns the HUD to play on close; CLOSE_TYPE_EXIT once the last warning goes home.
    // Out-of-moves pair: the three values below.
    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_EXIT = 0,       // out of moves: on to the level start popup
        CLOSE_TYPE_STAY = 1,       // back to the level (a paid continue in the out-of-moves pair)
        CLOSE_TYPE_COIN_SHOP = 2,  // sent to the coin shop; the warning stays beneath it
    };

    // The sheet of the event pictures.
    static constexpr const char* kBasketSheet = "Img/popup/popup_basket.plist";
    static constexpr const char* kBasketSheetTexture = "Img/popup/popup_basket.png";
    // The centre picture before any change, and the scales of the two events' pictures.
    static constexpr const char* kDefaultCenterFrame = "basket_popup_basket04.png";
    static constexpr float kPropellerPictureScale = 0.9f;
    static constexpr float kBasketPictureScale = 0.8f;

    // The centre picture for the block kind a propeller period asks for: "block_basic0001.png" to
    // "block_basic0006.png" for 1 to 6, "a_icon_item_05.png" for 7, "a_icon_item_06.png" for 8 to
    // 10; null (the picture stays as it is) for any other kind.
    static const char* PropellerFrameForKind(int kind);
    // The centre picture for a basket stack: "basket_popup_basket04.png" for 0,
    // "basket_popup_basket01.png" to "basket_popup_basket03.png" for 1 to 3; null for any other.
    static const char* BasketFrameForStack(int stack);

    // Loads the event sheet, the base initialisation, the board, the title, the goal board, the
    // default layout, the three buttons, the body and the centre picture. False when the base,
    // the board or the layout fails.
    bool init() override;

    // ---- popup operations ----------------------------------------------------------------------
    bool UITouchBegan(platform::Touch& touch) override;  // true
    void UITouchEnded(platform::Touch& touch) override;  // nothing
    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    float GetTimeShowAction() override;   // 0.1 s
    float GetTimeCloseAction() override;  // 0.1 s
    // The board's scaled rectangle around the popup's centre (set by setDefaultInfo), although a tap
    // outside it never closes the popup.
    platform::Rect GetCollisionRect() override;
    void SetInfo() override;              // nothing
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    bool setDefaultInfo() override;
    bool initBackGround() override;
    bool setInfoBeforeShowAction() override;
    void onAfterHideAction() override;  // nothing
    platform::Action* actionShow() override;
    platform::Action* actionHide() override;

    // ---- construction --------------------------------------------------------------------------
    void initTitleLB();
    void initMissionBoard();
    void initStayBtn();
    void initExitBtn();
    void initCloseBtn();
    void initBodyLB();
    void initCenterImg();

    eLOSE_PAIR getPair() const { return m_ePair; }
    eLOSE_EVENT getEvent() const { return m_eEvent; }
    int getCloseType() const { return m_nCloseType; }

    // ---- read access (tests) -------------------------------------------------------------------
    CustomLabel* getTitleLabel() const { return m_pTitleLabel; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::SpriteNode* getMissionBoard() const { return m_pMissionBoard; }
    platform::SpriteNode* getCenterImg() const { return m_pCenterImg; }
    platform::SpriteNode* getCrossImg() const { return m_pCrossImg; }
    platform::ui::PushButton* getStayBtn() const { return m_pStayBtn; }
    platform::ui::PushButton* getExitBtn() const { return m_pExitBtn; }
    platform::ui::PushButton* getCloseBtn() const { return m_pCloseBtn; }
    // Out-of-moves pair only (null in the give-up pair).
    platform::ui::PushButton* getCoinBtn() const { return m_pCoinBtn; }
    CustomLabel* getPriceLabel() const { return m_pPriceLabel; }

protected:
    UILoseEventPopup(eLOSE_PAIR pair, eLOSE_EVENT event);

    // Changes the centre picture for this show (the class's changePropellerImg / changeBasketImg).
    virtual void changeCenterImg() = 0;
    // Puts `frame` on the centre picture at `scale`; false (nothing changed) for a null frame or
    // one that cannot be set.
    bool setCenterFrame(const char* frame, float scale);
    // The propeller event's current period (topic 19); null when none.
    static DataInfo::tagPROPELLEREVENTPERIOD* currentPropellerPeriod();
    // The basket stack (topic 16); 0 without the topic.
    static int currentBasketStack();

private:
    // The touches of each pair, once the guards have passed.
    void onGiveUpTapped(platform::Node* sender);
    void onOutOfMovesTapped(platform::Node* sender);
    // The give-up pair's leave: the analytics event, the basket reset, the HUD and the move home.
    void leaveLevel();
    // The out-of-moves pair's close by its close type (without the hide).
    void closeOutOfMoves();
    // A button title in the button font size, centred both ways; null (logged) when it cannot be made.
    CustomLabel* makeButtonTitle(const std::string& text, float maxWidth, bool shadow);

    const eLOSE_PAIR m_ePair;
    const eLOSE_EVENT m_eEvent;
    int m_nCloseType = CLOSE_TYPE_STAY;

    CustomLabel* m_pTitleLabel = nullptr;
    CustomLabel* m_pBodyLabel = nullptr;
    platform::SpriteNode* m_pMissionBoard = nullptr;
    platform::SpriteNode* m_pCenterImg = nullptr;
    platform::SpriteNode* m_pCrossImg = nullptr;
    platform::ui::PushButton* m_pStayBtn = nullptr;
    platform::ui::PushButton* m_pExitBtn = nullptr;
    platform::ui::PushButton* m_pCloseBtn = nullptr;
    platform::ui::PushButton* m_pCoinBtn = nullptr;
    CustomLabel* m_pPriceLabel = nullptr;
};
