#pragma once
// Per-frame updates and interval timers of nodes. The scheduler does not own its nodes; a node
// unschedules itself in its destructor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Node;

class FrameScheduler {
public:
    using TimerFn = std::function<void(float)>;

    // Registrations made while phase 3 runs start in the next frame; unscheduling works at once.
    // Scheduling again with the same priority changes nothing; with another priority the node is
    // registered anew (the newest at that priority).
    void scheduleUpdate(Node* node, int priority);
    void unscheduleUpdate(Node* node);
    bool isUpdateScheduled(const Node* node) const;

    // The first firing waits for the delay when it is > 0, else for the interval. Scheduling a key
    // the node already has replaces that timer (it restarts and becomes the newest).
    void schedule(Node* node, const std::string& key, TimerFn fn, float interval, unsigned repeat,
                  float delay);
    void unschedule(Node* node, const std::string& key);
    bool isScheduled(const Node* node, const std::string& key) const;
    // Every timer of the node and its per-frame update.
    void unscheduleAll(Node* node);

    // Phase 3: update(dt) of every scheduled node that is running and not paused.
    void runUpdates(float dt);
    // Phase 4: timers of running, unpaused nodes, in registration order.
    void runTimers(float dt);

    std::size_t updateCount() const;
    std::size_t timerCount() const;
    // Drops every registration (shutdown).
    void clear();

private:
    struct UpdateEntry {
        Node* node;
        int priority;
        std::uint64_t seq;
        bool removed;
        std::uint64_t addedInFrame;
        bool addedDuringUpdates;
    };
    struct TimerEntry {
        Node* node;
        std::string key;
        std::shared_ptr<TimerFn> fn;  // shared so a running call-back survives its own unschedule
        float interval;
        unsigned repeat;     // further firings after the first; kRepeatForever = endless
        float delay;
        double elapsed;
        bool first;
        unsigned fired;
        bool removed;
        std::uint64_t seq;
        std::uint64_t addedInFrame;
        bool counting;       // starts growing in the phase 4 after the scheduling frame
        unsigned steps;      // phase-4 steps since the timer last (re)started
    };
    std::vector<UpdateEntry> m_updates;   // kept sorted by (priority, seq)
    std::vector<UpdateEntry> m_pendingUpdates;  // registered during phase 3, merged after it
    std::vector<TimerEntry> m_timers;     // registration order
    std::uint64_t m_seq = 0;
    bool m_inUpdates = false;
    bool m_inTimers = false;
    void compact();
    void insertUpdate(const UpdateEntry& entry);
};

}  // namespace platform
