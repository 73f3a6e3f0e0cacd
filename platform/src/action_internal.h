#pragma once
// Shared internals of the action kinds and the action runner (not installed).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/action.h"

namespace platform {

// Bookkeeping that the runner and the composites keep on every action.
struct ActionAccess {
    // Starts a run of `a` on `target`: it is no longer done and will get stop() once.
    static void start(Action* a, Node* target) {
        a->m_started = true;
        a->m_stopCalled = false;
        a->m_done = false;
        a->startWithTarget(target);
    }
    // Calls stop() once per run, and only after a start.
    static void finish(Action* a) {
        if (!a->m_started || a->m_stopCalled) return;
        a->m_stopCalled = true;
        a->stop();
    }
    static void markDone(Action* a) { a->m_done = true; }
    // The type tag of the composite kinds, read on every child step instead of a dynamic_cast.
    static bool composite(const Action* a) { return a->m_composite; }
    static void setComposite(Action* a) { a->m_composite = true; }
    static bool held(const Action* a) { return a->m_held; }
    static void setHeld(Action* a, bool held) { a->m_held = held; }
    // A top-level run registered with the runner: the first step comes later.
    static void resetForRun(Action* a, Node* target) {
        a->m_steps = 0;
        a->m_elapsed = 0.0;
        a->m_done = false;
        a->m_started = false;
        a->m_stopCalled = false;
        a->m_originalTarget = target;
    }
};

// Composite kinds can also be driven by progress instead of time, which is how an ease drives
// what it wraps: `progress(p, final)` with p possibly outside 0..1 (overshooting eases) and
// final = true exactly once, at the end.
class CompositeAction : public Action {
public:
    CompositeAction() { ActionAccess::setComposite(this); }
    virtual void progress(float p, bool final) = 0;
    // Driven from outside by plain progress: 1 is the end.
    void update(float t) override { progress(t, t == 1.f); }
    // A hint for the runner, which warms the actions of the targets it steps next: asks the cache
    // for the child the next step goes to and, `levels` > 1, for that child's own next child.
    // Reads only this action (and the children asked for by an earlier, shallower call); changes
    // nothing. Kinds with no single next child ask for nothing.
    virtual void prefetchNext(int levels) const { (void)levels; }
};

constexpr std::size_t kCacheLine = 64;
// The bytes of an action a step reads: the base and the kind's own fields.
constexpr std::size_t kActionHotBytes = 128;

// Asks the cache for every line of `size` bytes at `object` (a hint; nothing is read). The bytes
// may run past a small object: the addresses are plain numbers, never pointers into it.
inline void prefetchLines(const void* object, std::size_t size) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(object);
    for (std::size_t off = 0; off < size; off += kCacheLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(at + off));
    }
    __builtin_prefetch(reinterpret_cast<const void*>(at + size - 1));
}

// Asks the cache for the lines of `a` and, `levels` > 1 and `a` composite, for what it steps next.
inline void prefetchAction(const Action* a, int levels) {
    prefetchLines(a, kActionHotBytes);
    if (levels > 1 && ActionAccess::composite(a)) static_cast<const CompositeAction*>(a)->prefetchNext(levels - 1);
}

// Drives a child by progress: a final step gives a plain action its one update(1) and marks it
// done; a non-final step never passes exactly 1 to a plain action.
void driveChild(Action* child, float p, bool final);

// The largest float below 1: a non-final progress that would round to 1.
constexpr float kBelowOne = 0.99999994f;

// A clone is a full copy of the built action, its tag included.
inline Action* tagged(Action* copy, const Action& from) {
    if (copy) copy->setTag(from.tag());
    return copy;
}

}  // namespace platform
