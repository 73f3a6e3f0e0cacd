// The home cat's node (stand-in bodies: each call is recorded with a log line until the cat's
// skeleton, balloons and taps are built).
#include "home/Cat.h"

#include "platform/log.h"
#include "platform/object.h"

Cat::Cat() = default;
Cat::~Cat() = default;

Cat* Cat::create() { return platform::create<Cat>(); }

bool Cat::init() { return platform::ui::PushButton::init() && initState(); }
void Cat::onEnter() { platform::ui::PushButton::onEnter(); }
void Cat::onExit() { platform::ui::PushButton::onExit(); }

bool Cat::initSpine() { return true; }
bool Cat::initCatShadow() { return true; }
bool Cat::initSpineMix() { return true; }

void Cat::SetSkin(const std::string& name) {
    platform::log("[Cat] SetSkin %s", name.c_str());
    m_strSkin = name;
}

void Cat::SetShow(bool show) {
    platform::log("[Cat] SetShow %d", show ? 1 : 0);
    m_bStandInShow = show;
    if (!show) setVisible(false);
}

bool Cat::GetShow() const { return m_bStandInShow; }

void Cat::ShowBalloon(eCatEmotion emotion, float) {
    platform::log("[Cat] ShowBalloon %d", static_cast<int>(emotion));
    ++m_nShowBalloonCount;
    m_nLastBalloonEmotion = static_cast<int>(emotion);
}

void Cat::playCatSound() {}
void Cat::showCatSmoke() {}
void Cat::touchEvent(platform::Node*, platform::ui::TouchEventType) {}
