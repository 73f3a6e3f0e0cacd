#include "home/Cat.h"

#include "platform/log.h"
#include "platform/object.h"

Cat::Cat() = default;
Cat::~Cat() = default;

Cat* Cat::create() { return platform::create<Cat>(); }

bool Cat::init() { return platform::Node::init(); }

void Cat::SetShow(bool show) {
    platform::log("[Cat] SetShow %d", show ? 1 : 0);
    // Showing waits for the room's cat state, which the room rules decide; hiding is unconditional.
    if (!show) setVisible(false);
}

void Cat::SetActionAnimation(bool pause) {
    platform::log("[Cat] SetActionAnimation %d", pause ? 1 : 0);
    m_bActionAnimation = pause;
    if (!pause) stopActions();
}

void Cat::ShowBalloon(eCatEmotion emotion, float) {
    ++m_nShowBalloonCount;
    m_nLastBalloonEmotion = static_cast<int>(emotion);
}
