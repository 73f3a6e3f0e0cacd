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
    };
    std::vector<TargetList> m_targets;                       // ordered by firstHeld
    std::unordered_map<const Node*, std::size_t> m_index;    // target -> position in m_targets,
                                                              // kept up to date as lists come and go
    std::vector<CountedObject*> m_dropBuffer;                // compaction's reused release list
    std::uint64_t m_seq = 0;
    std::uint64_t m_lastFrame = 0;
    std::size_t m_live = 0;
    Action* m_stepping = nullptr;
    int m_depth = 0;              // > 0 while stepping or inside a mutating call: no compaction
    bool m_dirty = false;         // stopped entries wait for compaction
    bool m_orderDirty = false;    // a target list was reborn and must move to the end
    std::size_t indexOf(const Node* target) const;  // SIZE_MAX when absent
    TargetList* find(const Node* target);
    const TargetList* find(const Node* target) const;
    void stopEntry(std::size_t ti, std::size_t ei);
    void prefetchAhead(std::size_t ti) const;
    void compact();
};

}  // namespace platform
