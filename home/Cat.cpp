// The home cat's stand-in behaviour: each call the home scene node and the screen change make is
// recorded with a log line and kept for the tests.
#include "home/Cat.h"

#include "platform/log.h"
#include "platform/object.h"

Cat::Cat() = default;
Cat::~Cat() = default;

Cat* Cat::create() { return platform::create<Cat>(); }

bool Cat::init() { return platform::Node::init(); }

void Cat::SetShow(bool show) {
    platform::log("[Cat] SetShow %d", show ? 1 : 0);
    m_bShow = show;
    // Showing waits for the room's cat state, which the room rules decide; hiding is unconditional.
    if (!show) setVisible(false);
}

bool Cat::GetShow() const {
    platform::log("[Cat] GetShow %d", m_bShow ? 1 : 0);
    return m_bShow;
}

void Cat::SetActionAnimation(bool pause) {
    platform::log("[Cat] SetActionAnimation %d", pause ? 1 : 0);
    m_bActionAnimation = pause;
    if (!pause) stopActions();
}

void Cat::SetSkin(const std::string& skin) {
    platform::log("[Cat] SetSkin %s", skin.c_str());
    m_strSkin = skin;
}

void Cat::ChangeState(int state) {
    platform::log("[Cat] ChangeState %d", state);
    m_nLastState = state;
}

void Cat::ShowBalloon(eCatEmotion emotion, float) {
    platform::log("[Cat] ShowBalloon %d", static_cast<int>(emotion));
    ++m_nShowBalloonCount;
    m_nLastBalloonEmotion = static_cast<int>(emotion);
}
