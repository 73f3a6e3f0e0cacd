#pragma once
// Runs the actions of every node: retains each running action and its target; steps, in phase 5,
// the actions that were running when the frame began (targets by when they got their first held
// action, then run order), while the target runs and is not paused.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace platform {

class Action;
class Node;

class ActionRunner {
public:
    ActionRunner();
    ~ActionRunner();
    void add(Action* action, Node* target);
    // A stopped action disappears from queries at once. If it is the action being stepped, its
    // current step completes first, then it is dropped.
    void remove(Action* action);
    void removeAllFrom(Node* target);
    void removeByTag(Node* target, int tag);       // the oldest
    void removeAllByTag(Node* target, int tag);
    Action* byTag(const Node* target, int tag) const;
    int count(const Node* target) const;
    int countByTag(const Node* target, int tag) const;
    // The actions of a target in run order (for dumps and the harness).
    std::vector<Action*> actionsOf(const Node* target) const;
    std::size_t totalRunning() const;

    // Phase 5.
    void stepAll(std::uint64_t frameIndex);
    // Drops everything (shutdown).
    void clear();

private:
    struct Entry {
        Action* action;       // retained
        Node* target;         // retained
        std::uint64_t addedInFrame;
        std::uint64_t seq;
        bool stopped;         // out of queries; released at the next compaction
    };
    struct TargetList {
        Node* target;
        std::uint64_t firstHeld;  // when the target got its first held action
        std::vector<Entry> entries;
        int live = 0;             // entries not stopped
        bool queued = false;      // listed in m_dirtyLists: holds stopped entries
        bool reborn = false;      // held actions anew after all had ended: moves behind the others
    };
    // The lists, owned, in step order (by firstHeld once the reborn ones are moved behind); empty
    // lists may stay between passes. A list's address stays while it exists, so the index and the
    // dirty list point at lists and reordering touches neither.
    std::vector<TargetList*> m_targets;
    std::unordered_map<const Node*, TargetList*> m_index;    // target -> its list
    std::vector<CountedObject*> m_dropBuffer;                // compaction's reused release list
    std::vector<TargetList*> m_dirtyLists;                   // lists with stopped entries
    std::size_t m_emptyLists = 0;                            // empty lists kept in m_targets
    std::uint64_t m_seq = 0;
    std::uint64_t m_lastFrame = 0;
    std::size_t m_live = 0;
    Action* m_stepping = nullptr;
    int m_depth = 0;              // > 0 while stepping or inside a mutating call: no compaction
    bool m_dirty = false;         // stopped entries wait for compaction
    bool m_orderDirty = false;    // a target list was reborn and must move to the end
    TargetList* find(const Node* target) const;  // null when absent
    void stopEntry(TargetList& list, std::size_t ei);
    void prefetchAhead(std::size_t ti) const;
    // Releases the stopped entries. Empty lists leave at the end of a pass (`passEnd`) or once they
    // are half of all lists, and reborn lists move behind the others at the end of a pass or before
    // the next one: a stop between frames costs the stopped target's list only.
    void compact(bool passEnd = false);
    void sortReborn();
};

}  // namespace platform
