// The action runner: holds every running action with its target and steps them in phase 5.
//
// Call-backs run while the runner steps and may run or stop actions on any node, including the
// one being stepped and nodes being destroyed. So the runner never erases while it iterates:
// a stop marks the entry (it leaves the queries at once) and the retains are dropped by a
// compaction after the pass. Loops go by index, because new entries may be appended meanwhile.
// The compaction keeps the target index up to date and reuses its buffers, so a frame in which no
// action starts or ends allocates nothing here. It visits only the lists that hold stopped entries;
// a list left empty stays (out of every query, skipped by the pass) until the end of a pass or
// until empty lists are half of all, so that many stops between two frames cost each its own list
// and not a walk and reindexing of every target.
#include "platform/action_runner.h"

#include <algorithm>

#include "action_internal.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {
namespace {

// How many targets ahead the pass asks for list heads, for entry lists, and for actions and nodes (their
// composites' children follow one level per target nearer).
constexpr std::size_t kPrefetchHeads = 12;
constexpr std::size_t kPrefetchLists = 6;
constexpr std::size_t kPrefetchObjects = 3;

}  // namespace

ActionRunner::ActionRunner() = default;

ActionRunner::~ActionRunner() {
    clear();
    // Lists that releases in the clear-up filled again: their entries' holds go with the runner.
    for (TargetList* list : m_targets) delete list;
}

ActionRunner::TargetList* ActionRunner::find(const Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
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
    TargetList* list = find(target);
    if (!list) {
        list = new TargetList{target, m_seq, {}, 0, false, false};
        m_targets.push_back(list);
        m_index.emplace(target, list);
    } else if (list->live == 0) {
        // Its earlier actions all ended (in this pass, or earlier and its list was kept empty): it
        // holds actions anew from now, and moves behind the others before the next pass steps.
        if (list->entries.empty() && m_emptyLists > 0) --m_emptyLists;
        list->firstHeld = m_seq;
        if (!list->reborn) {
            list->reborn = true;
            m_orderDirty = true;
        }
    }
    action->retain();
    target->retain();
    ActionAccess::resetForRun(action, target);
    ActionAccess::setHeld(action, true);
    list->entries.push_back(Entry{action, target, frame, m_seq++, false});
    ++list->live;
    ++m_live;
    ++target->m_heldActions;
}

void ActionRunner::stopEntry(TargetList& list, std::size_t ei) {
    Entry& e = list.entries[ei];
    if (e.stopped) return;
    e.stopped = true;
    Action* action = e.action;
    --list.live;
    --m_live;
    --e.target->m_heldActions;
    m_dirty = true;
    if (!list.queued) {
        list.queued = true;
        m_dirtyLists.push_back(&list);
    }
    ActionAccess::setHeld(action, false);
    // The action being stepped finishes its step first; the runner calls its stop() after it.
    // stop() may run code that touches the runner: nothing here is used after it.
    if (action != m_stepping) ActionAccess::finish(action);
}

void ActionRunner::remove(Action* action) {
    if (!action || !ActionAccess::held(action)) return;
    TargetList* const list = find(action->originalTarget());
    if (!list) return;
    ++m_depth;
    const std::size_t n = list->entries.size();
    for (std::size_t ei = 0; ei < n; ++ei) {
        const Entry& e = list->entries[ei];
        if (!e.stopped && e.action == action) {
            stopEntry(*list, ei);
            break;
        }
    }
    --m_depth;
    compact();
}

void ActionRunner::removeAllFrom(Node* target) {
    TargetList* const list = find(target);
    if (!list) return;
    ++m_depth;
    // Only what was running when the call began; stop() call-backs may add more.
    const std::size_t n = list->entries.size();
    for (std::size_t ei = 0; ei < n; ++ei) stopEntry(*list, ei);
    --m_depth;
    compact();
}

void ActionRunner::removeByTag(Node* target, int tag) {
    if (tag == kNoTag) {
        log("ActionRunner::removeByTag: the no-tag value %d is not a tag; nothing stopped", tag);
        return;
    }
    TargetList* const list = find(target);
    if (!list) return;
    ++m_depth;
    const std::size_t n = list->entries.size();
    for (std::size_t ei = 0; ei < n; ++ei) {
        const Entry& e = list->entries[ei];
        if (!e.stopped && e.action->tag() == tag) {
            stopEntry(*list, ei);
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
    TargetList* const list = find(target);
    if (!list) return;
    ++m_depth;
    const std::size_t n = list->entries.size();
    for (std::size_t ei = 0; ei < n; ++ei) {
        const Entry& e = list->entries[ei];
        if (!e.stopped && e.action->tag() == tag) stopEntry(*list, ei);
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
    // The pass is bound by memory latency: each target's list head, entry list, action and node
    // live in their own heap blocks. Ask for the head further ahead, for the entry list a few
    // targets ahead, whose head has arrived by then, and for the action and node of a nearer one,
    // whose entry list has arrived by then.
    if (ti + kPrefetchHeads < m_targets.size()) __builtin_prefetch(m_targets[ti + kPrefetchHeads]);
    if (ti + kPrefetchLists < m_targets.size()) __builtin_prefetch(m_targets[ti + kPrefetchLists]->entries.data());
    if (ti + kPrefetchObjects < m_targets.size() && !m_targets[ti + kPrefetchObjects]->entries.empty()) {
        const Entry& e = m_targets[ti + kPrefetchObjects]->entries.front();
        prefetchAction(e.action, 1);
        // All of the node: a step reads its flags and properties far from its first line.
        prefetchLines(e.target, sizeof(Node));
    }
    // Then, one target nearer at a time, a level deeper into the composites: each call reads only
    // what an earlier one asked for.
    for (std::size_t levels = 1; levels < kPrefetchObjects; ++levels) {
        const std::size_t at = ti + kPrefetchObjects - levels;
        if (at >= m_targets.size() || m_targets[at]->entries.empty()) continue;
        const Action* a = m_targets[at]->entries.front().action;
        if (ActionAccess::composite(a)) static_cast<const CompositeAction*>(a)->prefetchNext(static_cast<int>(levels));
    }
}

void ActionRunner::stepAll(std::uint64_t frameIndex) {
    m_lastFrame = frameIndex;
    // Lists reborn since the last pass step after every older one.
    if (m_depth == 0) {
        compact();
        sortReborn();
    }
    ++m_depth;
    // Targets appended during the pass hold only entries of this frame, which wait anyway.
    // The entries' own retains keep every action and target alive through the pass (stopped
    // entries are released only by the compaction after it), so call-backs may stop, remove or
    // release anything without a further hold here.
    for (std::size_t ti = 0; ti < m_targets.size(); ++ti) {
        prefetchAhead(ti);
        // The list stays (the pass drops nothing); the vector of lists may grow meanwhile.
        TargetList& list = *m_targets[ti];
        if (list.live == 0) continue;
        Node* const target = list.target;
        const std::size_t n = list.entries.size();
        for (std::size_t ei = 0; ei < n; ++ei) {
            Action* action;
            {
                // The reference is dropped before the step: call-backs may grow the lists.
                const Entry& e = list.entries[ei];
                if (e.stopped || e.addedInFrame >= frameIndex) continue;
                action = e.action;
            }
            // Outside the running scene or paused: nothing steps and elapsed time stands still.
            // Checked per entry, since an earlier call-back may have removed or paused the node.
            if (!target->isRunning() || target->isPaused()) break;
            m_stepping = action;
            action->stepFrame();
            m_stepping = nullptr;
            if (list.entries[ei].stopped) {
                // Stopped during its own step: the step has completed, now it ends.
                ActionAccess::finish(action);
            } else if (action->isDone()) {
                stopEntry(list, ei);
            }
        }
    }
    --m_depth;
    compact(true);
}

void ActionRunner::clear() {
    ++m_depth;
    for (std::size_t ti = 0; ti < m_targets.size(); ++ti) {
        TargetList& list = *m_targets[ti];
        const std::size_t n = list.entries.size();
        for (std::size_t ei = 0; ei < n; ++ei) stopEntry(list, ei);
    }
    --m_depth;
    compact(true);
}

void ActionRunner::sortReborn() {
    if (!m_orderDirty) return;
    m_orderDirty = false;
    // The lists that were not reborn keep their order, which is by firstHeld; every reborn one
    // holds a firstHeld above all of theirs, so they go behind them, in firstHeld order.
    const auto tail = std::stable_partition(m_targets.begin(), m_targets.end(),
                                            [](const TargetList* list) { return !list->reborn; });
    std::sort(tail, m_targets.end(),
              [](const TargetList* a, const TargetList* b) { return a->firstHeld < b->firstHeld; });
    for (auto it = tail; it != m_targets.end(); ++it) (*it)->reborn = false;
}

void ActionRunner::compact(bool passEnd) {
    if (m_depth > 0) return;
    if (!m_dirty) {
        if (passEnd) sortReborn();
        return;
    }
    m_dirty = false;
    // The released objects are gathered in a reused buffer. Their releases may run destructors
    // that stop actions and compact again: that nested call finds the buffer taken (empty) and
    // gathers its own.
    std::vector<CountedObject*> drop;
    drop.swap(m_dropBuffer);
    drop.clear();
    for (TargetList* queued : m_dirtyLists) {
        TargetList& list = *queued;
        list.queued = false;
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
        if (list.entries.empty()) ++m_emptyLists;
    }
    m_dirtyLists.clear();
    if (m_emptyLists > 0 && (passEnd || m_emptyLists * 2 > m_targets.size())) {
        // Empty lists leave; the others keep their order.
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_targets.size(); ++r) {
            TargetList* list = m_targets[r];
            if (list->entries.empty()) {
                m_index.erase(list->target);
                delete list;
                continue;
            }
            m_targets[w++] = list;
        }
        m_targets.erase(m_targets.begin() + static_cast<std::ptrdiff_t>(w), m_targets.end());
        m_emptyLists = 0;
    }
    if (passEnd) sortReborn();
    // The structures are consistent now: releases may run destructors that call back in.
    for (CountedObject* o : drop) o->release();
    drop.clear();
    if (drop.capacity() > m_dropBuffer.capacity()) drop.swap(m_dropBuffer);
}

}  // namespace platform
