// The timing helper the board's effects share (the break effects are in FxManagerBreak.cpp, the
// mission flights in FxManagerFlights.cpp, the balloon, magic hat, bird house and cabinet effects
// in FxManagerObjects.cpp and the combination productions in FxManagerProductions.cpp).
#include <utility>

#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"

namespace act = platform::act;

void FxManager::runAfter(float seconds, Callback done, const char* what) {
    if (!isRunning()) {
        platform::log("[FxManager] %s: the layer is not in the running scene; the show ends at once", what);
        if (done) done();
        return;
    }
    run(act::sequence({act::wait(seconds < 0.f ? 0.f : seconds), act::call(std::move(done))}));
}
