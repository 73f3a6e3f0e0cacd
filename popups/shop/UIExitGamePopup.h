#pragma once
// Popup 9, the exit popup: asks whether to leave the game. The back key at home opens it while no
// popup is open and nothing else runs (the root game layer's key handling).
//
// Popup POPUP_EXIT_GAME of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it. It loads no sheet of its own: its board and buttons come from sheets loaded
// before it (the popup sheet every popup adds).
//
// Invariants:
// - the exit button ends the run through the engine's end request, at once: no sound, no close,
//   nothing written (every value was saved when it changed);
// - every close (stay, close button, a tap outside) turns the dark back off and, as nothing ever
//   chains this popup's close, brings back the home HUD (mode 8).
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIExitGamePopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_EXIT_GAME;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIExitGamePopup();
    const char* typeName() const override { return "UIExitGamePopup"; }

    // The base, the board and the layout, then the title, the body text, the exit, stay and close
    // buttons. False when a step fails.
    bool init() override;

    // Mode 8 unless chained, the dark back off always, then the hide.
    void RunCloseAction() override;
    // The exit, stay and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // For tests.
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::ui::PushButton* getExitButton() const { return m_pExitButton; }
    platform::ui::PushButton* getStayButton() const { return m_pStayButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

private:
    // The builders, in build order; each false (logged) when its nodes cannot be made.
    bool initTitleLB();
    bool initBodyLB();
    bool initExitBtn();
    bool initStayBtn();
    bool initCloseBtn();
    // A button of `frame` at `position` on the board with the caption of language text `text`.
    platform::ui::PushButton* makeCaptionedButton(const char* frame, const platform::Vec2& position, int text);

    CustomLabel* m_pBodyLabel = nullptr;                 // child of the board
    platform::ui::PushButton* m_pExitButton = nullptr;   // child of the board
    platform::ui::PushButton* m_pStayButton = nullptr;   // child of the board
    platform::ui::PushButton* m_pCloseButton = nullptr;  // child of the board
};
