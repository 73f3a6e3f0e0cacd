#pragma once
// What a test reads back from the home event queue: the fields of every queued event, taken off
// the queue in the order it would play them.
//
// Invariant: drainQueuedEvents leaves the queue empty and runs none of the events it takes.
#include <vector>

#include "platform/action.h"
#include "ui/EventManager.h"

namespace velmora::test {

struct Queued {
    int priority;
    bool sequenceSlot;  // first slot (sequence action) rather than the second (call-back)
    int tag;            // the slot's action tag, -1 without an action
    float before;
    float after;
    bool waitPopup;
};

inline std::vector<Queued> drainQueuedEvents() {
    std::vector<Queued> out;
    EventManager* events = EventManager::GetInstance();
    while (events && events->GetEventCount() > 0) {
        const EventManager::tEvent e = events->GetTopEvent();
        const bool seq = e.pCallbackAction == nullptr;
        const platform::Action* a = seq ? e.pSeqAction : e.pCallbackAction;
        out.push_back({e.nPriority, seq, a ? a->tag() : -1, e.fDelayBefore, e.fDelayAfter, e.bWaitPopup});
        events->PopEvent();
    }
    return out;
}

}  // namespace velmora::test
