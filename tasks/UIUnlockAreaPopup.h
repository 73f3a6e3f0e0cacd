#pragma once
// Popup 20, the step from a complete room to the next one: the next room's picture behind a lock,
// the next room's name on a plate, a title, a close button and the unlock button. The home task
// button opens it instead of the task popup once the current room is complete.
//
// Popup POPUP_UNLOCK_AREA of the popup manager, which makes it once and keeps it. A tap outside
// its board closes it; it has no closing marker, so every close brings back the home HUD.
//
// Invariants:
// - the picture and the name plate follow the current room r at each show: picture
//   "area_open_0" + min(r + 1, 7) + ".png", name of the area row min(r, 6) + 1; the ones of the
//   previous show are removed first, so the board holds at most one of each;
// - the unlock acts only on a visible popup while no popup action runs; for r <= 6 it opens and
//   saves room r + 1 at the tap, and the home changes to it one second later on the root game
//   layer (which outlives the popup's close); for r = 7 it only closes.
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIUnlockAreaPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_UNLOCK_AREA;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The last room: its unlock only closes the popup.
    static constexpr int kLastRoom = 7;
    // Seconds between the unlock and the home's change to the new room.
    static constexpr float kRoomChangeDelay = 1.f;

    UIUnlockAreaPopup();
    const char* typeName() const override { return "UIUnlockAreaPopup"; }

    // The four area sheets (each only when not loaded yet), the base, the board and the layout,
    // then the title, the close button and the unlock button. False when a step fails.
    bool init() override;
    // The unlock and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The common refresh, then the next room's picture and name plate made anew; true.
    bool setInfoBeforeShowAction() override;

    // The next room's picture with its lock, for the current room (the previous one removed).
    bool createUnlockImg();
    // The name plate with the next room's name, for the current room (the previous one removed).
    bool createRoomNameLabel();

    // For tests.
    platform::ui::PushButton* getUnlockButton() const { return m_pUnlockButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    platform::SpriteNode* getUnlockImg() const { return m_pUnlockImg; }
    platform::SpriteNode* getRoomNamePlate() const { return m_pRoomNamePlate; }
    CustomLabel* getRoomNameLabel() const { return m_pRoomNameLabel; }

private:
    // The builders of the fixed layout; each false (logged) when its nodes cannot be made.
    bool initTitleLB();
    bool initCloseBtn();
    bool initUnlockBtn();
    // The unlock's work after the close.
    void unlockNextRoom();

    platform::ui::PushButton* m_pUnlockButton = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
    platform::SpriteNode* m_pUnlockImg = nullptr;      // child of the board, remade at each show
    platform::SpriteNode* m_pRoomNamePlate = nullptr;  // child of the board, remade at each show
    CustomLabel* m_pRoomNameLabel = nullptr;           // child of the plate
};
