#pragma once
// The magic pass (season pass) screen: a header gauge with the current stage's progress, its level
// badge and the season's time left; one column per stage (GamePopupMagicPassItem) in a sideways
// list, the free track above and the gold track below; and the gold ticket button that leads to
// the gold ticket offer (popup POPUP_MAGIC_PASS_BUY). Opened by the HUD's pass side button and
// icon, and by the HUD's pass gauge after a stage was reached, in which case the fill plays the
// level-up production: the old boundary lock opens, the next stage's gauge fills, its claim
// buttons pop in and the new lock grows.
//
// Popup POPUP_MAGIC_PASS of the popup manager, which makes it once and keeps it (with its rows).
// A tap outside it never closes it.
//
// Invariants:
// - only the fill (fnInfoUpdate) decides what the rows draw, from the stage records of the pass
//   topic; the rows keep no state of their own, so a claim and a restart show the same rows;
// - the fill clears the topic's reward-pass flag after the rows have read it;
// - while the level-up flag is set (from the fill of a level-up until the reached row's production
//   ends) the popup's buttons ignore taps and the stage list is disabled;
// - the close type is 0 at every show and 1 only on the way to the gold ticket offer, which shows
//   this popup again through its show when it closes; a close of type 0 gives the HUD and the dark
//   back back to the home;
// - the show never hides or shows the popup's nodes wholesale: each element keeps the look the
//   fill and the rows gave it;
// - the season is taken at each show (and whenever the popup becomes visible); without one the
//   popup asks for its own close once, on its next frame.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/value.h"
#include "savedata/DataInfo.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
class GamePopupMagicPassItem;
namespace platform {
class ProgressNode;
class SpriteNode;
namespace ui {
class ListBox;
class PushButton;
class WidgetNode;
}  // namespace ui
}  // namespace platform

class UIMagicPassPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_MAGIC_PASS;
    // The board is a picture file, not a sheet frame.
    static constexpr const char* kBoardFrame = "Img/popup/popup_premiumpass_back.png";
    // The particle that flies from the level text to the old boundary lock at a level-up; read
    // once by the constructor.
    static constexpr const char* kLevelUpParticle = "Particles/magic_pass_lv_update.plist";
    static constexpr const char* kLineLockParticle = "Particles/line_lock.plist";

    // Language texts: the title, and the gold ticket button without and with the ticket.
    static constexpr int kTextTitle = 130;
    static constexpr int kTextGoldTicketBuy = 123;
    static constexpr int kTextGoldTicketHeld = 131;

    // The level-up timeline: the header fill waits, then fills to 100 % in the fill time; the
    // production starts after the start delay (on the root game layer).
    static constexpr float kHeaderFillDelay = 0.5f;
    static constexpr float kHeaderFillTime = 0.8f;
    static constexpr float kProductionStartDelay = 1.5f;
    // The second step waits this long after the particle's sequence.
    static constexpr float kStep2Pause = 1.f;

    // How the popup closes: normally, or making room for the gold ticket offer (popup 32),
    // which shows this popup again when it closes.
    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,
        CLOSE_TYPE_GOLD_TICKET = 1,
    };

    // Reads the level-up particle into the pre-read dictionary.
    UIMagicPassPopup();
    // Takes every row out of the list and releases it.
    ~UIMagicPassPopup() override;
    const char* typeName() const override { return "UIMagicPassPopup"; }

    // The build: both pass sheets (when not loaded), the base, the board, the title, the layout,
    // the close button, then the content (the list with one row per stage, the labels, badges,
    // buttons, header gauge, front scroll and timer plate). False (logged) when the base, the
    // board or the layout fails; a missing picture leaves its element out.
    bool init() override;
    // The per-frame update runs while the popup is in the scene.
    void onEnter() override;
    void onExit() override;
    // While visible: a drag of the list hides every reward balloon and shows the front scroll;
    // with a season the list follows the level-up flag and the timer text the topic; without one
    // the popup closes itself.
    void update(float dt) override;

    // False: a tap outside never closes this popup.
    bool UITouchBegan(platform::Touch& touch) override;
    // The season, the fill, the gold ticket button, close type 0, the dark back, HUD mode 12, the
    // board shown and the show action; the popup's nodes keep their looks.
    void RunShowAction() override;
    // Close type 0: the dark back off and HUD mode 8; then the board hidden at once and the hide.
    void RunCloseAction() override;
    // Close type 0: the dark back off and HUD mode 8; then the hide.
    void RunCloseActionOutSideRect() override;
    // Nothing: the buttons answer to CBBtnEvent.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // Clears the first-show flag and puts the title at its place; true. Shows nothing.
    bool setInfoBeforeShowAction() override;
    // The board: the picture file, cascading opacity, scaled by the popup scale, at z 0.
    bool initBackGround() override;
    // Applies the visibility; becoming visible also takes the season, hides the level badge's
    // flash and sets the gold ticket button.
    void setVisible(bool visible) override;

    // Fills the header and the rows from the current stage; a pending level-up starts its
    // production. Nothing without a current stage.
    void fnInfoUpdate();
    // Touches of the close button, the gold ticket button and the gold cover.
    void CBBtnEvent(platform::ui::WidgetNode* sender, int type);

    // ---- the level-up production ------------------------------------------------------------------
    // The header at the new stage, the level badge's pop, the lock overlay and the particle's
    // flight to the old boundary lock; the second step once they are done (at once without a
    // boundary row).
    void CBProductionStart();
    // The row before the reached one fills, the reached row's highlight shows and its gauge fills.
    void CBProductionStep2();
    // The line-lock burst at `point` (the popup's space).
    void CBLineLockEffect(const platform::Vec2& point);

    // ---- members no flow calls ---------------------------------------------------------------------
    // Every row's gold ticket look, the held label and the transparent gold ticket button.
    void fnGoldTicketBuyPD();
    // The board pops in (true) or shrinks away (false).
    void CBGetItemPD(bool show);
    // The clear-light sweep of the row that a level-up reaches.
    void RunDebug_Effect();
    void CurtainAction(bool open);
    void fnOpenAction();
    void fnCloseAction();
    void fnCoinUpdate();

    // The rows read and set these while they run their productions. The front scroll is the
    // sprite over the list that a drag shows and an opened reward balloon hides.
    platform::SpriteNode* getFrontScroll() const { return m_pFrontScroll; }
    void setFrontScroll(platform::SpriteNode* scroll) { m_pFrontScroll = scroll; }
    bool getLevelUpPD() const { return m_bLevelUpPD; }
    void setLevelUpPD(bool on) { m_bLevelUpPD = on; }
    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

    // For tests.
    const std::vector<GamePopupMagicPassItem*>& getRows() const { return m_vecRows; }
    platform::ui::ListBox* getStageList() const { return m_pStageList; }
    platform::ProgressNode* getHeaderFill() const { return m_pHeaderFill; }
    CustomLabel* getProgressLabel() const { return m_pProgressLabel; }
    CustomLabel* getLevelLabel() const { return m_pLevelLabel; }
    CustomLabel* getTimerLabel() const { return m_pTimerLabel; }
    platform::SpriteNode* getLevelBadge() const { return m_pLevelBadge; }
    platform::SpriteNode* getLevelBadgeFlash() const { return m_pLevelBadgeFlash; }
    platform::ui::PushButton* getGoldTicketButton() const { return m_pGoldTicketButton; }
    CustomLabel* getGoldTicketLabel() const { return m_pGoldTicketLabel; }
    platform::ui::PushButton* getGoldCover() const { return m_pGoldCover; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }
    DataInfo::tagMAGIC_PASS_REWARD* getCurrentStage() const { return m_pCurrentStage; }
    DataInfo::tagMAGIC_PASS_PERIOD* getCurrentSeason() const { return m_pCurrentSeason; }
    const platform::ValueMap& getLevelUpParticleData() const { return m_mapLevelUpParticle; }

protected:
    void resetCloseMarker() override;
    bool closesPlainly() const override;

private:
    // The builders of the content, in build order; a missing picture leaves its element out.
    void initStageList();
    void initRows();
    void initCloseButton();
    void initBadges();
    void initGoldTicketButton();
    void initHeader();
    void initFrontScroll();
    void initTimer();
    // A picture on `parent` at `at`, local z `z`; null (logged) when its frame is missing.
    platform::SpriteNode* addPicture(platform::Node* parent, const char* frame, const platform::Vec2& at, int z = 0);
    // A button of one picture for its three states whose touches go to CBBtnEvent; null (logged).
    platform::ui::PushButton* makePassButton(const char* frame, bool pressedZoom);
    // The season of the topic, the level badge's flash hidden and the gold ticket button's look.
    void takeSeasonAndTicketLook();
    // Label 131 at opacity 0 with the ticket, label 123 at opacity 255 without, fitted to the
    // button.
    void setGoldTicketButtonLook(bool held);
    // The header at stage `stage`'s progress, its condition and its order.
    void showHeaderAt(const DataInfo::tagMAGIC_PASS_REWARD& stage);
    void setProgressText(int progress, int condition);
    void setLevelText(int order);
    // The row of that order, or null; its index in the list through `index` when found.
    GamePopupMagicPassItem* rowOfOrder(int order, int* index = nullptr) const;
    // A point of `node`'s parent's space in the popup's space.
    platform::Vec2 placeInPopup(const platform::Node* node) const;
    // A new level-up particle from the pre-read dictionary (the file itself when it gave nothing).
    platform::Node* makeLevelUpParticle() const;

    platform::ValueMap m_mapLevelUpParticle;

    std::vector<GamePopupMagicPassItem*> m_vecRows;  // retained; in stage order
    DataInfo::tagMAGIC_PASS_REWARD* m_pCurrentStage = nullptr;
    DataInfo::tagMAGIC_PASS_PERIOD* m_pCurrentSeason = nullptr;
    bool m_bLevelUpPD = false;
    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;
    // Set once the popup asked for its own close for want of a season; cleared at each show.
    bool m_bSelfCloseAsked = false;

    platform::ui::ListBox* m_pStageList = nullptr;
    platform::SpriteNode* m_pFrontScroll = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
    platform::ui::PushButton* m_pGoldTicketButton = nullptr;
    CustomLabel* m_pGoldTicketLabel = nullptr;
    platform::ui::PushButton* m_pGoldCover = nullptr;
    platform::ui::PushButton* m_pGoldBadge = nullptr;
    platform::SpriteNode* m_pHeaderBack = nullptr;
    platform::ProgressNode* m_pHeaderFill = nullptr;
    CustomLabel* m_pProgressLabel = nullptr;
    CustomLabel* m_pLevelLabel = nullptr;
    platform::SpriteNode* m_pLevelBadge = nullptr;
    platform::SpriteNode* m_pLevelBadgeFlash = nullptr;
    CustomLabel* m_pTimerLabel = nullptr;
};
