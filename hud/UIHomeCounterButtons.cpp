// The coin and star plates with their icons and the area button: the image factories, the count
// labels with their per-frame refresh, the plus badge and the shared pressed looks.
#include "hud/UIHomeCounterButtons.h"

#include "common/CustomLabel.h"
#include "hud/MainHud.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"

namespace {

const platform::Color4B kCountTextColour(255, 255, 255, 255);

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UICoinButton)
UIBASEBTN_WIDGET_FACTORY(UICoinIconButton)
UIBASEBTN_WIDGET_FACTORY(UIStarButton)
UIBASEBTN_WIDGET_FACTORY(UIStarIconButton)
UIBASEBTN_WIDGET_FACTORY(UIAreaButton)

// ---- counter plates -----------------------------------------------------------------------------

bool UIHomeCounterPlate::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!UIHomeButton::init(normal, pressed, disabled, strategy, source)) return false;
    // A plate without its label still works as a button; the refresh skips it.
    if (CustomLabel* label = makeTitleLabel(placeholder(), kLabelFontSize, kLabelMaxWidth,
                                            platform::Vec2(kLabelOffsetX, 0.f))) {
        label->setTextColor(kCountTextColour);
    }
    return true;
}

void UIHomeCounterPlate::onEnter() {
    UIHomeButton::onEnter();
    scheduleUpdate();
}

void UIHomeCounterPlate::onExit() {
    unscheduleUpdate();
    UIHomeButton::onExit();
}

void UIHomeCounterPlate::update(float) {
    CustomLabel* label = titleCustomLabel();
    // Still while hidden and while the plate moves, so the count changes only where it stands.
    if (!isVisible() || !label || runningActionCount() > 0) return;
    std::string text;
    if (countText(&text) && label->string() != text) label->setString(text);
}

std::vector<platform::ui::PushButton*> UIHomeCounterPlate::pressedTwins(MainHud& hud) const {
    return {hud.FindUIBtn(iconId())};
}

bool UICoinButton::countText(std::string* text) const {
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    if (!coins) return false;
    *text = coins->GetStringCoinCount();
    return true;
}

bool UIStarButton::countText(std::string* text) const {
    DataInfo* stars = topic(UserSaveData::STAR_INFO);
    if (!stars) return false;
    *text = stars->GetStringStarCount();
    return true;
}

// ---- icons --------------------------------------------------------------------------------------

bool UICoinIconButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                            ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!UIHomeButton::init(normal, pressed, disabled, strategy, source)) return false;
    platform::ui::PushButton* plus =
        platform::ui::PushButton::create(kBadgeImage, kBadgeImage, kBadgeImage, platform::ui::TextureSource::Frame);
    if (!plus) {
        platform::log("UICoinIconButton: the plus badge could not be made");
        return true;
    }
    plus->setPosition(platform::Vec2(kBadgeX, kBadgeY));
    plus->setPressedZoom(true);
    // A tap on the badge is the icon's tap.
    takeOwnTouches(plus);
    addChild(plus);
    m_pPlusButton = plus;
    return true;
}

std::vector<platform::ui::PushButton*> UICoinIconButton::pressedTwins(MainHud& hud) const {
    return {hud.FindUIBtn(UI_TYPE_COIN_BTN), m_pPlusButton};
}

std::vector<platform::ui::PushButton*> UIStarIconButton::pressedTwins(MainHud& hud) const {
    return {hud.FindUIBtn(UI_TYPE_STAR_BTN)};
}
