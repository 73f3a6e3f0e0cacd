#pragma once
// The board screen's mission panel (HUD id 12): one plate with the level number, the moves left
// next to their icon, the three mission cells of the level and the bubble gun's charge gauge.
//
// Invariants: the panel is made once for the run and never rebuilt per level. It takes no touches.
// Its labels and the gauge's fill follow the board on a 0.3 s tick that runs while the panel is in
// the scene, shown or not; showing it only refreshes the gauge's look for the level. The fill
// animates only when its value changes and no fill (tag 1) runs, and it carries over from one
// level to the next until the board's removed-block count changes it. Every child belongs to the
// node tree; the panel keeps plain pointers to the ones it drives.
#include <array>
#include <string>

#include "platform/geometry.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "ui/UIBaseBtn.h"

class CustomLabel;
class MainHud;
class PuzzlePlay;
class UIInGameMissionInfo;

class UIInGameMissionHud : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIInGameMissionHud)

    // ---- layout (plate space, origin at the bottom left) --------------------------------------
    static constexpr float kMovesOffsetX = 27.5f;     // moves label right of the centre, icon left
    static constexpr float kMovesRowDepth = 110.f;    // below the plate's top edge
    static constexpr float kLevelLabelDepth = 40.f;   // below the plate's top edge
    static constexpr float kGaugeHeight = 110.f;      // the gauge's centre above the bottom edge
    static constexpr float kMovesFontSize = 50.f;
    static constexpr float kMovesMaxWidth = 80.f;
    static constexpr float kLevelFontSize = 25.f;
    static constexpr float kLevelMaxWidth = 70.f;

    // ---- the refresh tick and the gauge -------------------------------------------------------
    static constexpr const char* kTickKey = "missionHudTick";
    static constexpr float kTickInterval = 0.3f;
    // The removed blocks that fill the gauge, and the flares' opacity at a full gauge.
    static constexpr float kFullGaugeBlocks = 80.f;
    static constexpr int kFullFlareOpacity = 127;
    static constexpr int kFillActionTag = 1;
    static constexpr float kFillTime = 0.2f;

    static constexpr int kMissionCells = 3;

    using UIBaseBtn::init;
    // The base initialisation with the plate's pictures, then the mission cells, the moves label,
    // the level label and the gauge, in that order; touch off for the plate.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);

    // The base entering, the cells' registration, the flares' turns, then the refresh tick;
    // leaving stops the tick.
    void onEnter() override;
    void onExit() override;

    // ---- button operations --------------------------------------------------------------------
    void Update() override;  // nothing: the tick keeps the panel up to date
    // Refreshes the gauge's look; true, so the panel always shows.
    bool SetInfo() override;
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;  // false

    // ---- the panel ----------------------------------------------------------------------------
    // The gauge's look for the board's level against the gauge's open level.
    void changeGaugeImg();
    // One refresh: the moves and level labels, then the gauge's fill from the removed blocks.
    void refresh();
    // The double flash of the two glows (runs alongside flashes still running).
    void playChargeAction();
    // The unlock show of the gauge: the lock wiggles and fades, the icon fades in, two sparkles.
    void RunActionGaugeFirstOpen();
    // The moves label's position in the panel's space.
    platform::Vec2 GetMoveCountPosition() const;
    // Registers the three cells as HUD ids 13, 14 and 15 under the groups 5, 7 and 6.
    void insertMissionInfoContainer();

    // ---- the gauge's parts (the bubble gun and the gauge tutorial animate and focus them) -----
    virtual platform::SpriteNode* getGaugeLock() const { return m_pGaugeLock; }
    virtual void setGaugeLock(platform::SpriteNode* lock) { m_pGaugeLock = lock; }
    virtual platform::SpriteNode* getGaugeIcon() const { return m_pGaugeIcon; }
    virtual void setGaugeIcon(platform::SpriteNode* icon) { m_pGaugeIcon = icon; }
    virtual platform::ProgressNode* getGaugeProgress() const { return m_pGaugeProgress; }
    virtual void setGaugeProgress(platform::ProgressNode* progress) { m_pGaugeProgress = progress; }
    virtual platform::ui::PushButton* getGaugeBG() const { return m_pGaugeBG; }
    virtual void setGaugeBG(platform::ui::PushButton* bg) { m_pGaugeBG = bg; }

    // ---- read access (tests) ------------------------------------------------------------------
    UIInGameMissionInfo* getMissionInfo(int index) const;
    platform::SpriteNode* getMissionHolder() const { return m_pMissionHolder; }
    CustomLabel* getMoveCountLabel() const { return m_pMoveCountLabel; }
    platform::SpriteNode* getMoveIcon() const { return m_pMoveIcon; }
    CustomLabel* getLevelLabel() const { return m_pLevelLabel; }
    platform::SpriteNode* getFlare(int index) const;
    platform::SpriteNode* getGlow(int index) const;

private:
    bool initMissionInfo();
    bool initMoveCountLB();
    bool initLevelLB();
    bool initGauge();  // UIInGameMissionGauge.cpp
    // The flares' endless turns, started when the panel first enters the scene (a panel that never
    // enters holds no action).
    void startFlares();
    // The gauge's fill from the board's removed blocks (tick step 3).
    void refreshGauge(PuzzlePlay& board, int level);
    // The open level of the gauge feature; no level opens it without the unlock topic.
    static int gaugeOpenLevel();
    static PuzzlePlay* board();
    // The HUD this panel stands in, or null.
    MainHud* ownHud() const;

    std::array<UIInGameMissionInfo*, kMissionCells> m_pMissionInfo{};  // children of the holder
    platform::SpriteNode* m_pMissionHolder = nullptr;
    CustomLabel* m_pMoveCountLabel = nullptr;  // the title label
    platform::SpriteNode* m_pMoveIcon = nullptr;
    CustomLabel* m_pLevelLabel = nullptr;
    platform::SpriteNode* m_pGaugeLock = nullptr;  // the gauge's parts: children of the background
    platform::SpriteNode* m_pGaugeIcon = nullptr;
    platform::ProgressNode* m_pGaugeProgress = nullptr;
    platform::ui::PushButton* m_pGaugeBG = nullptr;
    std::array<platform::SpriteNode*, 2> m_pFlare{};
    std::array<platform::SpriteNode*, 2> m_pGlow{};
};
