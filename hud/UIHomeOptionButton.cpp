#include "hud/UIHomeOptionButton.h"

#include "platform/log.h"
#include "platform/object.h"

UIHomeOptionButton::UIHomeOptionButton() = default;
UIHomeOptionButton::~UIHomeOptionButton() = default;

UIHomeOptionButton* UIHomeOptionButton::create() { return platform::create<UIHomeOptionButton>(); }

bool UIHomeOptionButton::init() {
    if (!UIBaseBtn::init()) return false;
    const platform::Vec2 centre(contentSize().width * 0.5f, contentSize().height * 0.5f);
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        platform::ui::PushButton* on = platform::ui::PushButton::create();
        platform::ui::PushButton* off = platform::ui::PushButton::create();
        if (!on || !off) return false;
        for (platform::ui::PushButton* b : {on, off}) {
            b->setVisible(false);
            b->setPosition(centre);
            addChild(b);
        }
        m_pOnButton[i] = on;
        m_pOffButton[i] = off;
    }
    return true;
}

platform::ui::PushButton* UIHomeOptionButton::GetOnButton(eBUTTON_TYPE type) const {
    if (type < 0 || type >= BUTTON_TYPE_COUNT) {
        platform::log("UIHomeOptionButton::GetOnButton: no button pair %d", static_cast<int>(type));
        return nullptr;
    }
    return m_pOnButton[type];
}

platform::ui::PushButton* UIHomeOptionButton::GetOffButton(eBUTTON_TYPE type) const {
    if (type < 0 || type >= BUTTON_TYPE_COUNT) {
        platform::log("UIHomeOptionButton::GetOffButton: no button pair %d", static_cast<int>(type));
        return nullptr;
    }
    return m_pOffButton[type];
}
