// The heart plate and the heart icon (see UIHeartButton.h): the image factories, the labels and
// the plus button, the per-frame refresh from the heart topic, the tap by heart condition and the
// shared pressed look.
#include "popups/shop/UIHeartButton.h"

#include "common/CustomLabel.h"
#include "hud/MainHud.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/HeartInfo.h"

namespace {

const platform::Color4B kTimerTextColour(255, 255, 255, 255);

DataInfo* heartTopic() { return UserSaveData::PeekDataInfo(UserSaveData::HEART_INFO); }

// Sets the label's text only when it changed, so a steady text does not refit the font.
void showText(CustomLabel* label, const std::string& text) {
    if (label->string() != text) label->setString(text);
}

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UIHeartButton)
UIBASEBTN_WIDGET_FACTORY(UIHeartIconButton)

// ---- shared: tap and refresh --------------------------------------------------------------------

int UIHeartWidget::heartCondition() {
    DataInfo* hearts = heartTopic();
    return hearts ? hearts->VerifyHeartCondition() : HeartInfo::HEART_CONDITION_NONE;
}

bool UIHeartWidget::popupForCondition(int condition, ePOPUPTYPE* popup) {
    switch (condition) {
        case HeartInfo::HEART_CONDITION_INFINITE: *popup = POPUP_HEART_INF; return true;
        case HeartInfo::HEART_CONDITION_CHARGE: *popup = POPUP_HEART_LACK; return true;
        case HeartInfo::HEART_CONDITION_FULL: *popup = POPUP_HEART_FULL; return true;
        default: return false;
    }
}

ePOPUPTYPE UIHeartWidget::tapPopup() const {
    // Asked only after touchEvent found a condition that opens a popup.
    ePOPUPTYPE popup = POPUP_HEART_FULL;
    popupForCondition(heartCondition(), &popup);
    return popup;
}

bool UIHeartWidget::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    ePOPUPTYPE popup = POPUP_HEART_FULL;
    if (type == platform::ui::kTouchEnded && !popupForCondition(heartCondition(), &popup)) {
        // No heart check yet: the guard still sounds the tap, and nothing opens.
        UIBaseBtn::touchEvent(sender, type);
        return false;
    }
    return UIHomeButton::touchEvent(sender, type);
}

void UIHeartWidget::onEnter() {
    UIHomeButton::onEnter();
    scheduleUpdate();
}

void UIHeartWidget::onExit() {
    unscheduleUpdate();
    UIHomeButton::onExit();
}

// ---- the plate ----------------------------------------------------------------------------------

bool UIHeartButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                         ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!UIHeartWidget::init(normal, pressed, disabled, strategy, source)) return false;
    // A plate without its label still works as a button; the refresh skips it.
    if (CustomLabel* label =
            makeTitleLabel(kPlaceholder, kLabelFontSize, kLabelMaxWidth, platform::Vec2(kLabelShift, 0.f))) {
        label->setTextColor(kTimerTextColour);
    }
    return true;
}

void UIHeartButton::update(float) {
    CustomLabel* label = titleCustomLabel();
    if (!isVisible() || !label) return;
    DataInfo* hearts = heartTopic();
    if (!hearts) return;
    showText(label, hearts->GetStringHeartTimer());
}

std::vector<platform::ui::PushButton*> UIHeartButton::pressedTwins(MainHud& hud) const {
    return {hud.FindUIBtn(UI_TYPE_HEART_ICON_BTN)};
}

// ---- the icon -----------------------------------------------------------------------------------

bool UIHeartIconButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                             ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!UIHeartWidget::init(normal, pressed, disabled, strategy, source)) return false;
    initPlusImg();
    DataInfo* hearts = heartTopic();
    makeTitleLabel(hearts ? hearts->GetStringHeartCount() : std::string(), kLabelFontSize, kLabelMaxWidth,
                   platform::Vec2());
    return true;
}

void UIHeartIconButton::initPlusImg() {
    platform::ui::PushButton* plus =
        platform::ui::PushButton::create(kPlusImage, kPlusImage, kPlusImage, platform::ui::TextureSource::Frame);
    if (!plus) {
        platform::log("UIHeartIconButton: the plus button could not be made");
        return;
    }
    plus->setPosition(platform::Vec2(kPlusX, kPlusY));
    plus->setPressedZoom(true);
    // A tap on the plus button is the icon's tap.
    takeOwnTouches(plus);
    addChild(plus);
    m_pPlusButton = plus;
}

void UIHeartIconButton::update(float) {
    if (!isVisible()) return;
    DataInfo* hearts = heartTopic();
    CustomLabel* label = titleCustomLabel();
    if (label && hearts) showText(label, hearts->GetStringHeartCount());

    const char* picture = nullptr;
    bool plus = false;
    switch (heartCondition()) {
        case HeartInfo::HEART_CONDITION_NONE:
        case HeartInfo::HEART_CONDITION_FULL: picture = kHeartImage; break;
        case HeartInfo::HEART_CONDITION_CHARGE:
            picture = kHeartImage;
            plus = true;
            break;
        case HeartInfo::HEART_CONDITION_INFINITE: picture = kInfiniteHeartImage; break;
        default: return;
    }
    if (normalImageName() != picture) {
        ChangeButtonImage(picture);
        // The new pictures re-centred the count label.
        placeTitle();
    }
    if (m_pPlusButton && m_pPlusButton->isVisible() != plus) m_pPlusButton->setVisible(plus);
}

std::vector<platform::ui::PushButton*> UIHeartIconButton::pressedTwins(MainHud& hud) const {
    // Without its plate the icon mirrors nothing, not even onto its own plus button.
    platform::ui::PushButton* plate = hud.FindUIBtn(UI_TYPE_HEART_BTN);
    if (!plate) return {};
    return {plate, m_pPlusButton};
}
