#pragma once
// The common base of the heart popups (the shortage, full and infinite hearts popups): the board
// of the heart popups, their sheet, and the builders they share - the sheet and the board, the
// heart panel with its heart, the timer plate, a centred label, the white body text and the close
// button.
//
// Invariants: the heart sheet is loaded only when it is not loaded yet, before the board is built;
// every builder adds what it makes to the board and returns null or false (logged under the
// popup's own type name) when a node cannot be made, so a popup's build stops at the first failure.
#include <string>

#include "platform/geometry.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
class DataInfo;
namespace platform {
class Node;
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIHeartPopup : public UIStandardPopup {
public:
    static constexpr const char* kBoardFrame = "a_board.png";
    // The sheet of the heart popups ("X.plist" with "X.png").
    static constexpr const char* kHeartSheet = "Img/popup/popup_heartpopup";

    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    UIHeartPopup();

    // The heart sheet (only when not loaded yet), then the base, the board and the layout; false
    // when the base fails.
    bool initHeartBoard();
    // The heart panel (`panelFrame`) at its place on the board with the heart (`heartFrame`) at its
    // centre; false (logged) when either cannot be made.
    bool makeHeartPanel(const char* panelFrame, const char* heartFrame, platform::SpriteNode*& panel,
                        platform::SpriteNode*& heart);
    // The timer plate on `panel` with the heart topic's timer text on it, kept fitted as it
    // changes; the timer label, or null (logged) when it cannot be made.
    CustomLabel* addTimerPlate(platform::SpriteNode* panel);
    // The body: language text `text`, white, centred at `at` on the board, fitted to the body's
    // width; null (logged) when it cannot be made.
    CustomLabel* initBody(int text, const platform::Vec2& at, float fontSize);
    // The close button at its corner of the board; false (logged) when it cannot be made.
    bool initCloseButton();

    // A centred label of the language's font fitted to `maxWidth`; null when it cannot be made.
    static CustomLabel* makeLabel(const std::string& text, float fontSize, float maxWidth, bool keepFitting);
    // The heart topic; null before the save data is up.
    static DataInfo* heartTopic();

    platform::ui::PushButton* m_pCloseButton = nullptr;
};
