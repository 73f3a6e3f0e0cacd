#pragma once
// One column of the magic pass popup: one stage of the pass with its level badge, the gauge towards
// the next stage, the free-track reward board above and the gold-track board below, a claim button,
// check and lock on each board, and the boundary line with its lock at the right edge.
//
// Invariants:
// - the row keeps no state of its own beyond its widgets: the stage record (owned by the magic
//   pass topic) is the truth, and fnUpdate redraws every look from it whenever the popup fills;
// - a claim writes the stage record and saves at once, whether or not the track holds rewards;
// - every member may be absent when its picture is missing; each step skips an absent member;
// - the row of the last stage (order kLastOrder) has no gauge;
// - the popup owns the row (plain allocation, released by the popup) and outlives none of it.
#include <vector>

#include "platform/geometry.h"
#include "platform/ui_widget.h"
#include "savedata/DataInfo.h"

class UIMagicPassPopup;
namespace platform {
class Node;
class ProgressNode;
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class GamePopupMagicPassItem : public platform::ui::WidgetNode {
public:
    // Size of one column in the stage list.
    static constexpr float kWidth = 180.f;
    static constexpr float kHeight = 480.f;
    // The stage whose row carries no gauge (the last one of the sample season).
    static constexpr int kLastOrder = 20;
    // Names the popup looks for inside the rows.
    static constexpr const char* kBoxName = "Name_Box";
    static constexpr const char* kBalloonName = "Name_Balloon";
    static constexpr const char* kScreenEffectName = "screen_effect";

    GamePopupMagicPassItem();
    ~GamePopupMagicPassItem() override;
    const char* typeName() const override { return "GamePopupMagicPassItem"; }

    // Builds the row for `stage` owned by `popup`; false for a null stage.
    bool fnInit(UIMagicPassPopup* popup, DataInfo::tagMAGIC_PASS_REWARD* stage);
    // Puts the track's rewards on `board` (free board when `free`); nothing for an empty track.
    void fnRewardItemSetting(platform::Node* board,
                             const std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO>& rewards, bool free);
    // Shows the stage's state; `reached` is the order of the last reached stage.
    void fnUpdate(int reached);
    // Touches of both claim buttons and of the reward boxes.
    void CBBtnEvent(platform::ui::WidgetNode* sender, int type);
    // Touches of the gold cover.
    void CBFakeBtnEvent(platform::ui::WidgetNode* sender, int type);
    // Grants one reward and raises its icon from `pos` (in `board`'s space).
    void fnRewardPD(platform::Node* board, DataInfo::eRewardItemKind kind, int count, const platform::Vec2& pos);

    // ---- level-up production steps, started by the popup -------------------------------------
    void fnGagePreChageAction(int unused);
    void fnGageChargeAction(int index);
    void fnOpenGoldLineAction();
    void fnCloseGoldLineAction();
    void fnLastCloseGoldLineAction();
    void fnScreenEffectParticle(bool remove);

    // ---- members no flow calls ----------------------------------------------------------------
    void fnGoldTicketBuyPD();
    void fnBGChangeAction();
    void RunDebug_Effect_Item();

    // ---- accessors the popup uses -------------------------------------------------------------
    DataInfo::tagMAGIC_PASS_REWARD* getStage() const { return m_pStage; }
    platform::SpriteNode* getHighlightBadge() const { return m_pHighlightBadge; }
    platform::SpriteNode* getLineLock() const { return m_pLineLock; }
    platform::ProgressNode* getGaugeFill() const { return m_pGaugeFill; }

private:
    friend struct GamePopupMagicPassItemTestAccess;

    // One board at `position` with its claim button, check, lock and rewards.
    void buildBoard(const char* frame, const platform::Vec2& position,
                    const std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO>& rewards, bool free);
    // Both claim buttons, checks, the highlight and the gauge hidden, both locks shown.
    void showLockedLook();
    // A claim of the free (or gold) track: every reward granted, the flag set and saved.
    void claim(bool free);
    // The new boundary's claim buttons popping in (the gold one only with the ticket).
    void revealClaims();
    // The clear light sweeping down the row to `endY` with the screen effect on it.
    void sweepClearLight(float endY, bool giftSound);
    // Clears the popup's level-up flag once the clear light has swept the row.
    void endProduction();

    platform::Vec2 m_vFlightOffset;
    UIMagicPassPopup* m_pPopup = nullptr;
    DataInfo::tagMAGIC_PASS_REWARD* m_pStage = nullptr;
    platform::SpriteNode* m_pFreeBoard = nullptr;
    platform::SpriteNode* m_pGoldBoard = nullptr;
    platform::SpriteNode* m_pLine = nullptr;
    platform::SpriteNode* m_pLineFlash = nullptr;
    platform::SpriteNode* m_pLineLowerHalf = nullptr;
    platform::SpriteNode* m_pLineUpperHalf = nullptr;
    platform::SpriteNode* m_pLineLock = nullptr;
    platform::SpriteNode* m_pLineLockGlow = nullptr;
    platform::SpriteNode* m_pClearLight = nullptr;
    platform::ui::PushButton* m_pFreeBtn = nullptr;
    platform::SpriteNode* m_pFreeCheck = nullptr;
    platform::SpriteNode* m_pFreeLock = nullptr;
    platform::ui::PushButton* m_pGoldBtn = nullptr;
    platform::SpriteNode* m_pGoldCheck = nullptr;
    platform::SpriteNode* m_pGoldLock = nullptr;
    platform::ProgressNode* m_pGaugeFill = nullptr;
    platform::SpriteNode* m_pHighlightBadge = nullptr;
    platform::ui::PushButton* m_pGoldCover = nullptr;
};
