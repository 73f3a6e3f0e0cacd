#pragma once
// The home screen's counter buttons: the coin and star plates of the upper bar with their icons,
// and the area button; the start button has its own file and comes with this one.
//
// A plate's count label is its title label. Each frame while the plate is visible and runs no
// action it shows the topic's count text, so it holds still during the plate's own show or hide
// move; the per-frame refresh runs only while the plate is in the scene. A plate and its icon
// share their pressed look (found by HUD id), and the coin icon shares it also with its plus
// badge, a small button on the icon whose tap is the icon's.
#include <string>
#include <vector>

#include "hud/HudTypes.h"
#include "hud/UIHomeButton.h"
#include "hud/UIStartButton.h"
#include "platform/ui_button.h"

// A counter plate: the count label and its per-frame refresh, the pressed look shared with the
// icon on it.
class UIHomeCounterPlate : public UIHomeButton {
public:
    static constexpr float kLabelFontSize = 32.5f;
    static constexpr float kLabelMaxWidth = 80.f;
    static constexpr float kLabelOffsetX = 18.f;

    using UIBaseBtn::init;
    // The base initialisation with the pictures, then the count label.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);
    // The refresh starts when the plate enters the scene and stops when it leaves.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    // The label's text before the first refresh.
    virtual const char* placeholder() const = 0;
    // The count to show; false when there is nothing to read it from.
    virtual bool countText(std::string* text) const = 0;
    // The HUD id of the icon on the plate.
    virtual eUI_TYPE iconId() const = 0;
    std::vector<platform::ui::PushButton*> pressedTwins(MainHud& hud) const override;
};

// The coin plate of the upper bar (HUD id 3): the coins held; a tap opens the coin shop.
class UICoinButton : public UIHomeCounterPlate {
    UIBASEBTN_WIDGET(UICoinButton)

protected:
    ePOPUPTYPE tapPopup() const override { return POPUP_IN_APP_SHOP; }
    const char* placeholder() const override { return "100"; }
    bool countText(std::string* text) const override;
    eUI_TYPE iconId() const override { return UI_TYPE_COIN_ICON_BTN; }
};

// The coin icon on its plate (HUD id 4), with the plus badge; a tap on either opens the coin shop.
class UICoinIconButton : public UIHomeButton {
    UIBASEBTN_WIDGET(UICoinIconButton)

    static constexpr const char* kBadgeImage = "label_back_bt.png";
    static constexpr float kBadgeX = 65.f;
    static constexpr float kBadgeY = 16.f;

    using UIBaseBtn::init;
    // The base initialisation with the pictures, then the plus badge.
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              ButtonShowStrategy* strategy, platform::ui::TextureSource source);

    // The plus badge (a child of the icon); null when it could not be made.
    platform::ui::PushButton* getPlusButton() const { return m_pPlusButton; }

protected:
    ePOPUPTYPE tapPopup() const override { return POPUP_IN_APP_SHOP; }
    std::vector<platform::ui::PushButton*> pressedTwins(MainHud& hud) const override;

private:
    platform::ui::PushButton* m_pPlusButton = nullptr;
};

// The star plate of the upper bar (HUD id 5): the stars held; a tap opens the star shortage popup.
class UIStarButton : public UIHomeCounterPlate {
    UIBASEBTN_WIDGET(UIStarButton)

protected:
    ePOPUPTYPE tapPopup() const override { return POPUP_EARN_STAR; }
    const char* placeholder() const override { return "1"; }
    bool countText(std::string* text) const override;
    eUI_TYPE iconId() const override { return UI_TYPE_STAR_ICON_BTN; }
};

// The star icon on its plate (HUD id 6); a tap opens the star shortage popup.
class UIStarIconButton : public UIHomeButton {
    UIBASEBTN_WIDGET(UIStarIconButton)

protected:
    ePOPUPTYPE tapPopup() const override { return POPUP_EARN_STAR; }
    std::vector<platform::ui::PushButton*> pressedTwins(MainHud& hud) const override;
};

// The album (area) button of the home screen (HUD id 9); a tap opens the area list.
class UIAreaButton : public UIHomeButton {
    UIBASEBTN_WIDGET(UIAreaButton)

protected:
    ePOPUPTYPE tapPopup() const override { return POPUP_AREA; }
};
