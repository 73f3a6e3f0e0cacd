#pragma once
// The heart plate of the home screen's upper bar (HUD id 1) and the heart icon on it (HUD id 2).
//
// The two work as one: the plate's title label shows the heart timer text ("Full", the time to
// the next heart, or the infinite time left), the icon's title label shows the hearts held, its
// picture tells infinite hearts apart, and a plus button on the icon is shown while hearts
// recharge. Both refresh every frame while they are in the scene and visible.
//
// A tap on the plate, the icon or the plus button acts when the touch ends: the base touch guard
// first (it sounds the tap in every case), then nothing while any popup is open or a popup shows
// or closes; otherwise the heart condition picks the popup: 3 infinite -> 7, 2 charging -> 5,
// 1 full -> 6, 0 (no heart check yet, or no heart topic) -> none.
//
// Pressing the plate highlights the icon; pressing the icon highlights the plate and the plus
// button; returning to normal clears them. The icon's picture is reloaded only when its current
// normal picture has another name, so a steady condition loads nothing.
#include <string>
#include <vector>

#include "hud/HudTypes.h"
#include "hud/UIHomeButton.h"
#include "platform/ui_button.h"

// What the plate and the icon share: the tap by heart condition and the per-frame refresh while
// in the scene.
class UIHeartWidget : public UIHomeButton {
public:
    // Ended touches only: the guard, the popup checks, then the heart condition's popup (true);
    // false when refused or when the condition opens nothing.
    bool touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    void onEnter() override;
    void onExit() override;

    // The heart topic's condition (HeartInfo::eHeartCondition); 0 without a heart topic.
    static int heartCondition();
    // The popup a tap opens at that condition; false when it opens none.
    static bool popupForCondition(int condition, ePOPUPTYPE* popup);

protected:
    ePOPUPTYPE tapPopup() const override;
};

// The heart timer plate (HUD id 1).
class UIHeartButton : public UIHeartWidget {
    UIBASEBTN_WIDGET(UIHeartButton)

    static constexpr const char* kPlaceholder = "Full";
    static constexpr float kLabelFontSize = 32.5f;
    static constexpr float kLabelMaxWidth = 80.f;
    static constexpr float kLabelShift = 18.f;

    using UIBaseBtn::init;
    // The base initialisation with the pictures, then the timer label.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);
    // While visible and labelled: the label shows the heart timer text.
    void update(float dt) override;

protected:
    std::vector<platform::ui::PushButton*> pressedTwins(MainHud& hud) const override;
};

// The heart icon on the plate (HUD id 2), with the count label and the plus button.
class UIHeartIconButton : public UIHeartWidget {
    UIBASEBTN_WIDGET(UIHeartIconButton)

    static constexpr const char* kHeartImage = "icon_heart.png";
    static constexpr const char* kInfiniteHeartImage = "icon_heart02.png";
    static constexpr const char* kPlusImage = "label_back_bt.png";
    static constexpr float kPlusX = 65.f;
    static constexpr float kPlusY = 16.f;
    static constexpr float kLabelFontSize = 30.f;
    static constexpr float kLabelMaxWidth = 40.f;

    using UIBaseBtn::init;
    // The base initialisation with the pictures, then the plus button and the count label.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);
    // While visible: the count, then the picture and the plus button by the heart condition.
    void update(float dt) override;

    // Makes the plus button: kPlusImage in all three states at (kPlusX, kPlusY), pressed zoom on,
    // its taps sent to the icon's own touchEvent, added as a child of the icon. Logged, and left
    // null, when it cannot be made.
    void initPlusImg();
    // The plus button (a child of the icon); null when it could not be made.
    platform::ui::PushButton* getPlusButton() const { return m_pPlusButton; }

protected:
    std::vector<platform::ui::PushButton*> pressedTwins(MainHud& hud) const override;

private:
    platform::ui::PushButton* m_pPlusButton = nullptr;
};
