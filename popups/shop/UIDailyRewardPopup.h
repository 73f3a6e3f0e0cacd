#pragma once
// The seven-day daily reward calendar.
//
// Popup POPUP_DAILY_REWARD of the popup manager, which makes it once and keeps it. The root game
// layer opens it at the end of a later launch's title when the daily reward topic says a reward
// waits; nothing else opens it. A tap outside its board closes it like its buttons do.
//
// The board shows one cell per day: a grey cell (taken) under a colour cell (today and the coming
// days), both at the day's place, with the day's rewards drawn on them, and a particle over today's
// colour cell. Every way of closing the popup claims today's reward.
//
// Invariants:
// - cells are built once, from the first kDays rows of the reward table (row i is day i + 1, slot
//   i of both cell arrays); further rows are logged and get no cell, and a missing slot is null;
// - a grey cell is disabled and has no touch call-back, so it never reaches touchEvent;
// - the claim grants the first row whose Day is the current day index (never the no-ads count),
//   shows it in reward overlay 1, then advances the day and saves the claim time; when no row
//   matches, nothing is granted, the dark back layer is turned off (no overlay takes it over) and
//   the day still advances and the claim time is still saved;
// - the popup keeps no saved state of its own: the day and the claim time live in the topic.
#include <array>
#include <vector>

#include "platform/geometry.h"
#include "savedata/DataInfo.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class ParticleNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIDailyRewardPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_DAILY_REWARD;
    static constexpr const char* kBoardFrame = "a_board_special.png";
    // The sheet added to the frame cache at every build.
    static constexpr const char* kDailySheet = "Img/popup/popup_daily";
    static constexpr const char* kParticleFile = "Particles/attendance.plist";
    // The calendar's days, and so the cells of each array.
    static constexpr int kDays = 7;

    UIDailyRewardPopup();
    const char* typeName() const override { return "UIDailyRewardPopup"; }

    // The sheet, the base, the board, the title, the layout, the continue button, the decoration,
    // the close button, the cells and the particle. False when the base, the board or the layout
    // fails; a missing picture elsewhere is logged and left out.
    bool init() override;

    // The claim (see the invariants), then HUD mode 8 with the back layer left on, then the hide.
    void RunCloseAction() override;
    // Hides today's colour cell and advances the day without a grant or a saved claim time, then
    // HUD mode 8, the back layer off and the hide.
    void RunCloseActionOutSideRect() override;
    // The continue button, the close button and the colour cells: each closes the popup.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // Shows every node, then hides the colour cells of the days taken and puts the particle on
    // today's colour cell; true.
    bool setInfoBeforeShowAction() override;

    // ---- the builders --------------------------------------------------------------------------
    bool initTitleLB();
    bool initContinueBtn();
    bool initDeco();
    bool initCloseBtn();
    bool initDailyItems();
    bool initCurrentRewardParticle();
    // The grey and the colour cell of row `index` of the table, added to the board at the day's
    // place; null (logged) when the cell picture cannot be made.
    platform::ui::PushButton* makeGrayBtn(const DataInfo::tDailyRewardItem& row, int index);
    platform::ui::PushButton* makeColorBtn(const DataInfo::tDailyRewardItem& row, int index);
    // Nothing calls it.
    void makeToGray();

    // ---- what the tests look at ------------------------------------------------------------------
    // The cells of day index `day` (0 to 6); null for a day without a cell.
    platform::ui::PushButton* getColorCell(int day) const;
    platform::ui::PushButton* getGrayCell(int day) const;
    platform::ui::PushButton* getContinueBtn() const { return m_pContinueBtn; }
    platform::ui::PushButton* getCloseBtn() const { return m_pCloseBtn; }
    platform::ParticleNode* getParticle() const { return m_pParticle; }
    CustomLabel* getTitle() const { return m_pTitle; }
    // Where day index `day` sits on the board (the zero point outside 0 to 6).
    static platform::Vec2 dayPosition(int day);

private:
    // Draws the row's rewards and its day badge on a cell, in the colour or the grey style.
    void decorateCell(platform::ui::PushButton* cell, const DataInfo::tDailyRewardItem& row, int index, bool colour);
    // Grants the row through the topics, in the claim's order, and starts the reward overlay.
    static void grantRow(const std::vector<int>& items);
    // Hides day `day`'s colour cell when it has one.
    void hideColorCell(int day);

    std::array<platform::ui::PushButton*, kDays> m_arrColorBtn{};  // children of the board
    std::array<platform::ui::PushButton*, kDays> m_arrGrayBtn{};
    platform::ui::PushButton* m_pContinueBtn = nullptr;
    platform::ui::PushButton* m_pCloseBtn = nullptr;
    platform::ParticleNode* m_pParticle = nullptr;
};
