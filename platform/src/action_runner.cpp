// The action runner: holds every running action with its target and steps them in phase 5.
//
// Call-backs run while the runner steps and may run or stop actions on any node, including the
// one being stepped and nodes being destroyed. So the runner never erases while it iterates:
// a stop marks the entry (it leaves the queries at once) and the retains are dropped by a
// compaction after the pass. Loops go by index, because new entries may be appended meanwhile.
// The compaction keeps the target index up to date and reuses its buffers, so a frame in which no
// action starts or ends allocates nothing here.
#include "platform/action_runner.h"

#include <algorithm>
#include <limits>

#include "action_internal.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {
namespace {

constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();
// How many targets ahead the pass asks for entry lists, and for actions and nodes (their
// composites' children follow one level per target nearer).
constexpr std::size_t kPrefetchLists = 6;
constexpr std::size_t kPrefetchObjects = 3;

}  // namespace

ActionRunner::ActionRunner() = default;

ActionRunner::~ActionRunner() { clear(); }

std::size_t ActionRunner::indexOf(const Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? kNotFound : it->second;
}

ActionRunner::TargetList* ActionRunner::find(const Node* target) {
    const std::size_t i = indexOf(target);
    return i == kNotFound ? nullptr : &m_targets[i];
}

const ActionRunner::TargetList* ActionRunner::find(const Node* target) const {
    const std::size_t i = indexOf(target);
    return i == kNotFound ? nullptr : &m_targets[i];
}

void ActionRunner::add(Action* action, Node* target) {
    if (!action || !target) {
        log("ActionRunner::add: null %s ignored", action ? "target" : "action");
        return;
    }
    if (target->referenceCount() <= 0 || action->referenceCount() <= 0) {
        log("ActionRunner::add: an action or node that is being destroyed; ignored");
        return;
    }
    if (ActionAccess::held(action) || action == m_stepping) {
        log("ActionRunner::add: a %s action is already running; ignored", action->kindName().c_str());
        return;
    }
    // Entries made during frame k (also in its own phase 5) get their first step in frame k+1;
    // between frames the runtime's index is the frame that just ended.
    const std::uint64_t frame = Runtime::exists() ? Runtime::instance().frameIndex() : m_lastFrame;
    std::size_t ti = indexOf(target);
    if (ti == kNotFound) {
        ti = m_targets.size();
        m_targets.push_back(TargetList{target, m_seq, {}, 0});
        m_index.emplace(target, ti);
    } else if (m_targets[ti].live == 0) {
        // Its earlier actions all ended in this pass: it holds actions anew from now.
        m_targets[ti].firstHeld = m_seq;
        m_orderDirty = true;
    }
    action->retain();
    target->retain();
    ActionAccess::resetForRun(action, target);
    ActionAccess::setHeld(action, true);
    m_targets[ti].entries.push_back(Entry{action, target, frame, m_seq++, false});
    ++m_targets[ti].live;
    ++m_live;
    ++target->m_heldActions;
}

void ActionRunner::stopEntry(std::size_t ti, std::size_t ei) {
    Entry& e = m_targets[ti].entries[ei];
    if (e.stopped) return;
    e.stopped = true;
    Action* action = e.action;
    --m_targets[ti].live;
    --m_live;
    --e.target->m_heldActions;
    m_dirty = true;
    ActionAccess::setHeld(action, false);
    // The action being stepped finishes its step first; the runner calls its stop() after it.
    // stop() may run code that touches the runner: nothing here is used after it.
    if (action != m_stepping) ActionAccess::finish(action);
}

void ActionRunner::remove(Action* action) {
    if (!action || !ActionAccess::held(action)) return;
    const std::size_t ti = indexOf(action->originalTarget());
    if (ti == kNotFound) return;
    ++m_depth;
    const std::size_t n = m_targets[ti].entries.size();
    for (std::size_t ei = 0; ei < n; ++ei) {
        const Entry& e = m_targets[ti].entries[ei];
        if (!e.stopped && e.action == action) {
            stopEntry(ti, ei);
            break;
        }
    }
    --m_depth;
    compact();
}

void ActionRunner::removeAllFrom(Node* target) {
    const std::size_t ti = indexOf(target);
    if (ti == kNotFound) return;
    ++m_depth;
    // Only what was running when the call began; stop() call-backs may add more.
    const std::size_t n = m_targets[ti].entries.size();
    for (std::size_t ei = 0; ei < n; ++ei) stopEntry(ti, ei);
    --m_depth;
    compact();
}

void ActionRunner::removeByTag(Node* target, int tag) {
    if (tag == kNoTag) {
        log("ActionRunner::removeByTag: the no-tag value %d is not a tag; nothing stopped", tag);
        return;
    }
    const std::size_t ti = indexOf(target);
    if (ti == kNotFound) return;
    ++m_depth;
    const std::size_t n = m_targets[ti].entries.size();
    for (std::size_t ei = 0; ei < n; ++ei) {
        const Entry& e = m_targets[ti].entries[ei];
        if (!e.stopped && e.action->tag() == tag) {
            stopEntry(ti, ei);
            break;
        }
    }
    --m_depth;
    compact();
}

void ActionRunner::removeAllByTag(Node* target, int tag) {
    if (tag == kNoTag) {
        log("ActionRunner::removeAllByTag: the no-tag value %d is not a tag; nothing stopped", tag);
        return;
    }
    const std::size_t ti = indexOf(target);
    if (ti == kNotFound) return;
    ++m_depth;
    const std::size_t n = m_targets[ti].entries.size();
    for (std::size_t ei = 0; ei < n; ++ei) {
        const Entry& e = m_targets[ti].entries[ei];
        if (!e.stopped && e.action->tag() == tag) stopEntry(ti, ei);
    }
    --m_depth;
    compact();
}

Action* ActionRunner::byTag(const Node* target, int tag) const {
    if (tag == kNoTag) {
        log("ActionRunner::byTag: the no-tag value %d is not a tag", tag);
        return nullptr;
    }
    const TargetList* list = find(target);
    if (!list || list->live == 0) return nullptr;
    for (const Entry& e : list->entries) {
        if (!e.stopped && e.action->tag() == tag) return e.action;
    }
    return nullptr;
}

int ActionRunner::count(const Node* target) const {
    const TargetList* list = find(target);
    return list ? list->live : 0;
}

int ActionRunner::countByTag(const Node* target, int tag) const {
    if (tag == kNoTag) {
        log("ActionRunner::countByTag: the no-tag value %d is not a tag", tag);
        return 0;
    }
    const TargetList* list = find(target);
    if (!list || list->live == 0) return 0;
    int n = 0;
    for (const Entry& e : list->entries) {
        if (!e.stopped && e.action->tag() == tag) ++n;
    }
    return n;
}

std::vector<Action*> ActionRunner::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    if (const TargetList* list = find(target)) {
        for (const Entry& e : list->entries) {
            if (!e.stopped) out.push_back(e.action);
        }
    }
    return out;
}

std::size_t ActionRunner::totalRunning() const { return m_live; }

void ActionRunner::prefetchAhead(std::size_t ti) const {
    // The pass is bound by memory latency: each target's entry list, action and node live in
    // their own heap blocks. Ask for the entry list a few targets ahead, and for the action and
    // node of a nearer one, whose entry list has arrived by then.
    if (ti + kPrefetchLists < m_targets.size()) __builtin_prefetch(m_targets[ti + kPrefetchLists].entries.data());
    if (ti + kPrefetchObjects < m_targets.size() && !m_targets[ti + kPrefetchObjects].entries.empty()) {
        const Entry& e = m_targets[ti + kPrefetchObjects].entries.front();
        prefetchAction(e.action, 1);
        // All of the node: a step reads its flags and properties far from its first line.
        prefetchLines(e.target, sizeof(Node));
    }
    // Then, one target nearer at a time, a level deeper into the composites: each call reads only
    // what an earlier one asked for.
    for (std::size_t levels = 1; levels < kPrefetchObjects; ++levels) {
        const std::size_t at = ti + kPrefetchObjects - levels;
        if (at >= m_targets.size() || m_targets[at].entries.empty()) continue;
        const Action* a = m_targets[at].entries.front().action;
        if (ActionAccess::composite(a)) static_cast<const CompositeAction*>(a)->prefetchNext(static_cast<int>(levels));
    }
}

void ActionRunner::stepAll(std::uint64_t frameIndex) {
    m_lastFrame = frameIndex;
    ++m_depth;
    // Targets appended during the pass hold only entries of this frame, which wait anyway.
    // The entries' own retains keep every action and target alive through the pass (stopped
    // entries are released only by the compaction after it), so call-backs may stop, remove or
    // release anything without a further hold here.
    for (std::size_t ti = 0; ti < m_targets.size(); ++ti) {
        prefetchAhead(ti);
        if (m_targets[ti].live == 0) continue;
        Node* const target = m_targets[ti].target;
        const std::size_t n = m_targets[ti].entries.size();
        for (std::size_t ei = 0; ei < n; ++ei) {
            Action* action;
            {
                // The reference is dropped before the step: call-backs may grow the lists.
                const Entry& e = m_targets[ti].entries[ei];
                if (e.stopped || e.addedInFrame >= frameIndex) continue;
                action = e.action;
            }
            // Outside the running scene or paused: nothing steps and elapsed time stands still.
            // Checked per entry, since an earlier call-back may have removed or paused the node.
            if (!target->isRunning() || target->isPaused()) break;
            m_stepping = action;
            action->stepFrame();
            m_stepping = nullptr;
            if (m_targets[ti].entries[ei].stopped) {
                // Stopped during its own step: the step has completed, now it ends.
                ActionAccess::finish(action);
            } else if (action->isDone()) {
                stopEntry(ti, ei);
            }
        }
    }
    --m_depth;
    compact();
}

void ActionRunner::clear() {
    ++m_depth;
    for (std::size_t ti = 0; ti < m_targets.size(); ++ti) {
        const std::size_t n = m_targets[ti].entries.size();
        for (std::size_t ei = 0; ei < n; ++ei) stopEntry(ti, ei);
    }
    --m_depth;
    compact();
}

void ActionRunner::compact() {
    if (m_depth > 0 || !m_dirty) return;
    m_dirty = false;
    // The released objects are gathered in a reused buffer. Their releases may run destructors
    // that stop actions and compact again: that nested call finds the buffer taken (empty) and
    // gathers its own.
    std::vector<CountedObject*> drop;
    drop.swap(m_dropBuffer);
    drop.clear();
    bool listsRemoved = false;
    for (TargetList& list : m_targets) {
        if (list.live == static_cast<int>(list.entries.size())) continue;  // nothing stopped here
        // Live entries move down in run order; stopped ones go to the release list.
        std::size_t w = 0;
        for (const Entry& e : list.entries) {
            if (e.stopped) {
                drop.push_back(e.action);
                drop.push_back(e.target);
            } else {
                list.entries[w++] = e;
            }
        }
        list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(w), list.entries.end());
        if (list.entries.empty()) listsRemoved = true;
    }
    if (listsRemoved) {
        // Empty lists leave; the index follows the lists that move down.
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_targets.size(); ++r) {
            if (m_targets[r].entries.empty()) {
                m_index.erase(m_targets[r].target);
                continue;
            }
            if (w != r) {
                m_targets[w] = std::move(m_targets[r]);
                m_index[m_targets[w].target] = w;
            }
            ++w;
        }
        m_targets.erase(m_targets.begin() + static_cast<std::ptrdiff_t>(w), m_targets.end());
    }
    if (m_orderDirty) {
        // Each list's firstHeld is the sequence number of its first entry, so the keys are unique
        // and an in-place sort gives the one order.
        std::sort(m_targets.begin(), m_targets.end(),
                  [](const TargetList& a, const TargetList& b) { return a.firstHeld < b.firstHeld; });
        m_orderDirty = false;
        for (std::size_t i = 0; i < m_targets.size(); ++i) m_index[m_targets[i].target] = i;
    }
    // The structures are consistent now: releases may run destructors that call back in.
    for (CountedObject* o : drop) o->release();
    drop.clear();
    if (drop.capacity() > m_dropBuffer.capacity()) drop.swap(m_dropBuffer);
}

}  // namespace platform
