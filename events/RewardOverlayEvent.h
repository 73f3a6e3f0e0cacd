#pragma once
// The live events' way of showing a reward list on the reward overlay (overlay 1): at once, or as
// one home event whose only content is that showing (no delays, no hold, no tap release, no
// highlighted widgets, not waiting for popups, no name).
//
// Invariants: the queued form fetches the overlay when the event is built and keeps it alive until
// the event runs; a missing overlay or home queue is logged with the caller's name and nothing is
// shown; the list is copied, so the caller may change its own afterwards.
#include <vector>

namespace rewardoverlay {

// Shows `rewards` (indexed by the reward kinds) on the reward overlay now. False (logged as
// `owner`) without the overlay.
bool ShowNow(const char* owner, const std::vector<int>& rewards);

// Queues one home event of `priority` that shows `rewards` on the reward overlay. False (logged as
// `owner`) without the home event queue; an event whose overlay was missing logs when it runs.
bool Queue(const char* owner, const std::vector<int>& rewards, int priority);

}  // namespace rewardoverlay
