#pragma once
// Popup 21, the win-streak basket: a full-screen page that explains the event and shows its three
// basket levels side by side with a light over the one the current streak (the basket stack of
// topic 16) has reached. The HUD's basket side button and its icon open it.
//
// Popup POPUP_BASKET of the popup manager, which makes it once and keeps it.
//
// Invariants:
// - every element sits on the invisible "back_bg.png" board stretched over the visible screen
//   W x H, so positions are the screen's (origin bottom left); the board is not scaled and the
//   collision rectangle is its box around the screen's centre;
// - a tap outside never closes the popup (the rectangle test is off);
// - the board's children are made in this order: the three curtains, the character, the OK button,
//   the three baskets, the body, the light, the close button, the title;
// - the three baskets are always shown; the light is hidden at stack 0 and stands anchored middle
//   top at (x of basket s, H) for stack s of 1 to 3; any other stack leaves it as it was;
// - each show hides every node, then shows them all again and places the light by the stack read
//   at that moment (the title stays where the build put it);
// - both buttons only close the popup, and every close brings the home HUD back (mode 8) and turns
//   the dark back off.
#include <array>

#include "platform/geometry.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIBasketPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BASKET;
    static constexpr const char* kBoardFrame = "back_bg.png";
    // The sheets the popup draws from (each added only when not loaded yet).
    static constexpr const char* kShopSheet = "Img/popup/popup_shop";
    static constexpr const char* kBasketSheet = "Img/popup/popup_basket";
    // The basket levels the page shows, one picture each.
    static constexpr int kBasketCount = 3;

    UIBasketPopup();
    ~UIBasketPopup() override;
    const char* typeName() const override { return "UIBasketPopup"; }

    // The build: the sheets, the base, the board and the layout, then the elements in their order
    // (see the invariants). False (logged) when a step fails.
    bool init() override;
    // The invisible full-screen board. False when its frame cannot be made.
    bool initBackGround() override;
    // The popup at the screen's centre, the rectangle test off, the board's box as the collision
    // rectangle; true.
    bool setDefaultInfo() override;
    platform::Rect GetCollisionRect() override;
    // Shows every node again and places the light by the current stack; true.
    bool setInfoBeforeShowAction() override;
    // The OK and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // Places the light by the basket stack: hidden at 0, over basket s for s of 1 to 3; any other
    // value (or no basket topic, logged) leaves it as it was.
    void changeLightPositionByLevel();

    // For tests.
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::ui::PushButton* getOkButton() const { return m_pOkButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }
    platform::SpriteNode* getCharacter() const { return m_pCharacter; }
    platform::SpriteNode* getBasket(int index) const;
    platform::SpriteNode* getLight() const { return m_pLight; }

protected:
    // No closing marker: every close is a plain one.
    bool closesPlainly() const override;

private:
    // The builders, in build order; each false (logged) when its picture or label cannot be made.
    bool initCharacter();
    bool initOkButton();
    bool initBaskets();
    bool initBody();
    bool initLight();
    bool initCloseButton();

    // The x of basket `index` (0 to 2) on the board.
    float basketX(int index) const;

    // Layout from the visible size W x H, set by the constructor.
    float m_fWidth = 0.f;
    float m_fHeight = 0.f;

    CustomLabel* m_pBodyLabel = nullptr;
    platform::ui::PushButton* m_pOkButton = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
    platform::SpriteNode* m_pCharacter = nullptr;
    std::array<platform::SpriteNode*, kBasketCount> m_pBaskets{};
    platform::SpriteNode* m_pLight = nullptr;
};
