// Showing a live event's reward list on the reward overlay, at once or as a home event.
#include "events/RewardOverlayEvent.h"

#include <string>
#include <utility>

#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "ui/EventManager.h"

namespace rewardoverlay {

namespace {

// Null when the overlay manager is missing as well as when it has no reward overlay, so callers
// test a single pointer.
BaseFx* rewardOverlay() {
    FxManager* fx = FxManager::GetInstance();
    return fx ? fx->GetFx(FxManager::FX_REWARD) : nullptr;
}

}  // namespace

bool ShowNow(const char* owner, const std::vector<int>& rewards) {
    BaseFx* overlay = rewardOverlay();
    if (!overlay) {
        platform::log("%s: no reward overlay", owner);
        return false;
    }
    overlay->RunShowRewardFx(rewards);
    return true;
}

bool Queue(const char* owner, const std::vector<int>& rewards, int priority) {
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("%s: no home event queue: the reward overlay is not shown", owner);
        return false;
    }
    // A null overlay does not stop the queueing, so a true result means that the event was queued,
    // not that the list will be seen.
    const platform::Ref<BaseFx> overlay(rewardOverlay());
    EventManager::tEvent event;
    event.nPriority = priority;
    // The closure runs after this call has returned, so it owns what it uses: `owner` becomes a
    // string because the caller's character pointer may be gone by then.
    event.pCallbackAction = platform::act::call([overlay, rewards, name = std::string(owner)] {
        if (!overlay) {
            platform::log("%s: no reward overlay", name.c_str());
            return;
        }
        overlay->RunShowRewardFx(rewards);
    });
    events->AddEvent(std::move(event));
    return true;
}

}  // namespace rewardoverlay
