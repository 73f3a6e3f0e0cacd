// The home cat's state machine (stand-in bodies until the states are built).
#include "home/Cat.h"
#include "home/CatState.h"
#include "platform/log.h"

bool Cat::initState() { return true; }

void Cat::ChangeState(eCatState n) {
    platform::log("[Cat] ChangeState %d", static_cast<int>(n));
    m_nCurrentState = n;
}

void Cat::ChangeStateRandom(eCatState) {}

void Cat::SetActionAnimation(bool pause) {
    platform::log("[Cat] SetActionAnimation %d", pause ? 1 : 0);
    m_bPause = pause;
    if (!pause) stopActions();
}

float Cat::CjangeStateOpenCat() { return 0.f; }
void Cat::update(float) {}
void Cat::runState(eCatState n) { m_nCurrentState = n; }
