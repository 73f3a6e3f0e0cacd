#include "platform/scheduler.h"

#include <algorithm>

#include "platform/action.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {
namespace {

std::uint64_t currentFrame() { return Runtime::exists() ? Runtime::instance().frameIndex() : 0; }

bool updatesNow(const Node* n) { return n->isRunning() && !n->isPaused(); }

bool entryLess(int pa, std::uint64_t sa, int pb, std::uint64_t sb) {
    return pa != pb ? pa < pb : sa < sb;
}

}  // namespace

// ---- per-frame updates ----------------------------------------------------------------------

void FrameScheduler::scheduleUpdate(Node* node, int priority) {
    if (!node) {
        log("FrameScheduler::scheduleUpdate: null node");
        return;
    }
    // Already scheduled with the same priority: nothing changes (it keeps its place). With another
    // priority it is registered again, as the newest at that priority.
    for (const auto& e : m_updates) {
        if (e.node == node && !e.removed) {
            if (e.priority == priority) return;
            unscheduleUpdate(node);
            break;
        }
    }
    for (const auto& e : m_pendingUpdates) {
        if (e.node == node && !e.removed) {
            if (e.priority == priority) return;
            unscheduleUpdate(node);
            break;
        }
    }
    UpdateEntry entry{node, priority, ++m_seq, false, currentFrame(), m_inUpdates};
    if (m_inUpdates) {
        // Starts in the next frame: kept aside so the running walk never sees it.
        m_pendingUpdates.push_back(entry);
        return;
    }
    insertUpdate(entry);
}

void FrameScheduler::insertUpdate(const UpdateEntry& entry) {
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                                [](const UpdateEntry& a, const UpdateEntry& b) {
                                    return entryLess(a.priority, a.seq, b.priority, b.seq);
                                });
    m_updates.insert(pos, entry);
}

void FrameScheduler::unscheduleUpdate(Node* node) {
    bool any = false;
    for (auto& e : m_updates) {
        if (e.node == node && !e.removed) {
            e.removed = true;
            any = true;
        }
    }
    for (auto& e : m_pendingUpdates) {
        if (e.node == node && !e.removed) {
            e.removed = true;
            any = true;
        }
    }
    if (any) compact();
}

bool FrameScheduler::isUpdateScheduled(const Node* node) const {
    for (const auto& e : m_updates) {
        if (e.node == node && !e.removed) return true;
    }
    for (const auto& e : m_pendingUpdates) {
        if (e.node == node && !e.removed) return true;
    }
    return false;
}

void FrameScheduler::runUpdates(float dt) {
    if (m_inUpdates) {
        log("FrameScheduler::runUpdates: nested call ignored");
        return;
    }
    m_inUpdates = true;
    // Nothing is inserted into or erased from m_updates during the walk (new registrations wait
    // in m_pendingUpdates, removals only mark), so indices stay valid.
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        if (m_updates[i].removed) continue;
        Node* node = m_updates[i].node;
        if (!updatesNow(node)) continue;
        Ref<Node> hold(node);  // the update may remove or release its own node
        node->update(dt);
    }
    m_inUpdates = false;
    for (const auto& e : m_pendingUpdates) {
        if (!e.removed) insertUpdate(e);
    }
    m_pendingUpdates.clear();
    compact();
}

// ---- timers ---------------------------------------------------------------------------------

void FrameScheduler::schedule(Node* node, const std::string& key, TimerFn fn, float interval,
                              unsigned repeat, float delay) {
    if (!node) {
        log("FrameScheduler::schedule: null node (timer \"%s\")", key.c_str());
        return;
    }
    if (!fn) {
        log("FrameScheduler::schedule: null call-back for timer \"%s\"", key.c_str());
        return;
    }
    if (!(interval >= 0.f) || !(delay >= 0.f)) {
        log("FrameScheduler::schedule: timer \"%s\" has a negative interval or delay; using 0",
            key.c_str());
        if (!(interval >= 0.f)) interval = 0.f;
        if (!(delay >= 0.f)) delay = 0.f;
    }
    // The same key on the same node replaces the timer: it restarts and becomes the newest.
    for (auto& t : m_timers) {
        if (t.node == node && !t.removed && t.key == key) t.removed = true;
    }
    TimerEntry t;
    t.node = node;
    t.key = key;
    t.fn = std::make_shared<TimerFn>(std::move(fn));
    t.interval = interval;
    t.repeat = repeat;
    t.delay = delay;
    t.elapsed = 0.0;
    t.first = true;
    t.fired = 0;
    t.removed = false;
    t.seq = ++m_seq;
    t.addedInFrame = currentFrame();
    t.counting = false;
    t.steps = 0;
    m_timers.push_back(std::move(t));
    compact();
}

void FrameScheduler::unschedule(Node* node, const std::string& key) {
    bool any = false;
    for (auto& t : m_timers) {
        if (t.node == node && !t.removed && t.key == key) {
            t.removed = true;
            any = true;
        }
    }
    if (any) compact();
}

bool FrameScheduler::isScheduled(const Node* node, const std::string& key) const {
    for (const auto& t : m_timers) {
        if (t.node == node && !t.removed && t.key == key) return true;
    }
    return false;
}

void FrameScheduler::unscheduleAll(Node* node) {
    bool any = false;
    for (auto& t : m_timers) {
        if (t.node == node && !t.removed) {
            t.removed = true;
            any = true;
        }
    }
    for (auto& e : m_updates) {
        if (e.node == node && !e.removed) {
            e.removed = true;
            any = true;
        }
    }
    for (auto& e : m_pendingUpdates) {
        if (e.node == node && !e.removed) {
            e.removed = true;
            any = true;
        }
    }
    if (any) compact();
}

void FrameScheduler::runTimers(float) {
    if (m_inTimers) {
        log("FrameScheduler::runTimers: nested call ignored");
        return;
    }
    m_inTimers = true;
    const std::uint64_t frame = currentFrame();
    // Timers added during the walk are appended; they do not count in this frame (their
    // scheduling frame), so walking over them is harmless. Entries are never erased mid-walk.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        TimerEntry& t = m_timers[i];
        if (t.removed || frame <= t.addedInFrame) continue;
        if (!updatesNow(t.node)) continue;
        t.counting = true;
        ++t.steps;
        // Elapsed is counted in whole steps, so a 0.15 s timer fires after exactly 9 of them.
        t.elapsed = static_cast<double>(t.steps) * kFrameDtD;
        const double due = (t.first && t.delay > 0.f) ? t.delay : t.interval;
        if (t.elapsed + kTimeEpsilon < due) continue;
        const float arg = static_cast<float>(t.elapsed);
        t.first = false;
        t.steps = 0;
        t.elapsed = 0.0;
        ++t.fired;
        // Done before the call, so the call-back sees its timer gone and may schedule the key anew.
        if (t.repeat != Node::kRepeatForever && t.fired > t.repeat) t.removed = true;
        std::shared_ptr<TimerFn> fn = t.fn;
        Ref<Node> hold(t.node);  // the call-back may remove or release its own node
        (*fn)(arg);
        // `t` may be stale now (the vector can grow inside the call-back).
    }
    m_inTimers = false;
    compact();
}

// ---- bookkeeping ----------------------------------------------------------------------------

std::size_t FrameScheduler::updateCount() const {
    std::size_t n = 0;
    for (const auto& e : m_updates) n += e.removed ? 0 : 1;
    for (const auto& e : m_pendingUpdates) n += e.removed ? 0 : 1;
    return n;
}

std::size_t FrameScheduler::timerCount() const {
    std::size_t n = 0;
    for (const auto& t : m_timers) n += t.removed ? 0 : 1;
    return n;
}

void FrameScheduler::clear() {
    // Call-backs (and what they captured) are destroyed after the lists are emptied, so a
    // destructor that reaches back into the scheduler finds a consistent state.
    std::vector<TimerEntry> timers;
    timers.swap(m_timers);
    m_updates.clear();
    m_pendingUpdates.clear();
    timers.clear();
}

void FrameScheduler::compact() {
    if (m_inUpdates || m_inTimers) return;
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                   [](const UpdateEntry& e) { return e.removed; }),
                    m_updates.end());
    m_pendingUpdates.erase(std::remove_if(m_pendingUpdates.begin(), m_pendingUpdates.end(),
                                          [](const UpdateEntry& e) { return e.removed; }),
                           m_pendingUpdates.end());
    // Erasing a timer destroys its call-back, whose captures may release nodes whose destructors
    // unschedule again: move the dead entries out first, then let them go.
    std::vector<TimerEntry> dead;
    auto keep = std::stable_partition(m_timers.begin(), m_timers.end(),
                                      [](const TimerEntry& t) { return !t.removed; });
    if (keep == m_timers.end()) return;
    dead.assign(std::make_move_iterator(keep), std::make_move_iterator(m_timers.end()));
    m_timers.erase(keep, m_timers.end());
    dead.clear();
}

}  // namespace platform
