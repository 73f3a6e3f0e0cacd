// The home settings button: its five on/off pairs, made with the button whichever factory is used.
#include "hud/UIHomeOptionButton.h"

#include "platform/log.h"
#include "platform/object.h"

UIHomeOptionButton::UIHomeOptionButton() = default;
UIHomeOptionButton::~UIHomeOptionButton() = default;

namespace {

// The global z order the fold-in leaves the button at.
constexpr float kFoldedGlobalZ = 0.0f;

}  // namespace

UIHomeOptionButton* UIHomeOptionButton::create() { return platform::create<UIHomeOptionButton>(); }

UIBASEBTN_WIDGET_FACTORY(UIHomeOptionButton)

// The picture path runs this one too (the engine button's init calls it before loading the
// pictures), so the pairs exist on both paths.
bool UIHomeOptionButton::init() {
    if (!UIBaseBtn::init()) return false;
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        platform::ui::PushButton* on = platform::ui::PushButton::create();
        platform::ui::PushButton* off = platform::ui::PushButton::create();
        if (!on || !off) return false;
        for (platform::ui::PushButton* b : {on, off}) {
            b->setVisible(false);
            addChild(b);
        }
        m_pOnButton[i] = on;
        m_pOffButton[i] = off;
    }
    centrePairs();
    return true;
}

bool UIHomeOptionButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    // The pictures have given the button its size now.
    centrePairs();
    return true;
}

void UIHomeOptionButton::centrePairs() {
    const platform::Vec2 centre(contentSize().width * 0.5f, contentSize().height * 0.5f);
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        for (platform::ui::PushButton* b : {m_pOnButton[i], m_pOffButton[i]}) {
            if (b) b->setPosition(centre);
        }
    }
}

void UIHomeOptionButton::HideButtonAction() { setGlobalZOrder(kFoldedGlobalZ); }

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
