// The home buttons' common tap, pressed-look sharing and title label (see UIHomeButton.h).
#include "hud/UIHomeButton.h"

#include "common/CustomLabel.h"
#include "hud/MainHud.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "ui/EventManager.h"

void UIHomeButton::Update() {}

bool UIHomeButton::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    // The other touch phases answer true without reaching the base, so its guard and sound run
    // only when a touch ends.
    if (type != platform::ui::kTouchEnded) return true;
    if (!UIBaseBtn::touchEvent(sender, type)) return false;
    UIManager* ui = UIManager::PeekInstance();
    if (!ui || ui->IsOpenPopup()) return false;
    // A popup still opening or closing counts as open.
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->IsPopupActionEventRunning()) return false;
    }
    ui->OpenPopup(tapPopup());
    return true;
}

void UIHomeButton::onEnter() {
    UIBaseBtn::onEnter();
    // Replaces the HUD's handler.
    takeOwnTouches(this);
}

void UIHomeButton::takeOwnTouches(platform::ui::WidgetNode* widget) {
    if (!widget) return;
    // The lambda keeps a plain pointer to this button and drops touchEvent's answer. The sender is
    // the widget touched, which may be a child such as the coin icon's plus badge.
    widget->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
}

// ---- pressed look -------------------------------------------------------------------------------

std::vector<platform::ui::PushButton*> UIHomeButton::pressedTwins(MainHud&) const { return {}; }

MainHud* UIHomeButton::hud() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->getMainHud() : nullptr;
}

DataInfo* UIHomeButton::topic(UserSaveData::eDATA_INFO type) {
    return UserSaveData::PeekDataInfo(type);
}

void UIHomeButton::onStatePressed() {
    UIBaseBtn::onStatePressed();
    MainHud* h = hud();
    if (!h) return;
    for (platform::ui::PushButton* twin : pressedTwins(*h)) {
        // A twin may be null, as when the HUD has no such button or the plus badge could not be
        // made. The highlight test is what ends the round trip between a plate and its icon.
        if (twin && !twin->isHighlighted()) twin->setHighlighted(true);
    }
}

void UIHomeButton::onStateNormal() {
    UIBaseBtn::onStateNormal();
    MainHud* h = hud();
    if (!h) return;
    for (platform::ui::PushButton* twin : pressedTwins(*h)) {
        if (twin && twin->isHighlighted()) twin->setHighlighted(false);
    }
}

// ---- title label --------------------------------------------------------------------------------

CustomLabel* UIHomeButton::makeTitleLabel(const std::string& placeholder, float fontSize, float maxWidth,
                                          const platform::Vec2& offset) {
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label =
        CustomLabel::create(placeholder, font, fontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                            platform::TextVAlign::Center, maxWidth, true, false);
    // On failure m_pTitle is left unset, so placeTitle does nothing and a counter plate's refresh
    // skips the label.
    if (!label || !setTitleLabel(label)) {
        platform::log("%s: the title label could not be made", typeName());
        return nullptr;
    }
    // Both members must be set before placeTitle, which reads them.
    m_pTitle = label;
    m_titleOffset = offset;
    placeTitle();
    return label;
}

void UIHomeButton::placeTitle() {
    // The kept pointer is compared with the base's current title label before it is used, so a
    // label the base no longer holds is never moved.
    if (!m_pTitle || titleLabel() != m_pTitle) return;
    const platform::Size& s = contentSize();
    // For example, a 200 by 60 button with offset (18, 0) puts its label at (118, 30). The size is
    // read afresh on each call, so new pictures of another size move the label.
    m_pTitle->setPosition(platform::Vec2(s.width * 0.5f, s.height * 0.5f) + m_titleOffset);
}
