// Composite actions: sequence, together, repeat, forever, ease and onTarget.
//
// Composites are driven by their local time (step): every child due by that time runs, in
// order, inside one step, so a finishing tween and the instants after it share the step and a
// zero-length child completes at once. An ease drives what it wraps by eased progress instead
// (progress), which may overshoot 0..1; the final progress completes everything exactly once.
#include <algorithm>
#include <cmath>
#include <limits>

#include "action_internal.h"
#include "platform/log.h"
#include "platform/node.h"

namespace platform {
namespace {

// Forever carries leftover time from body to body; a very short body would need many runs per
// step, so one step runs at most this many bodies and drops the backlog beyond it.
constexpr unsigned kMaxForeverRunsPerStep = 1024;

// The children of a composite as the builder got them (a vector or an initializer list), none
// null; read while the builder's call runs.
struct ChildList {
    Action* const* begin;
    std::size_t size;
    Action* const* end() const { return begin + size; }
};

bool checkChildren(const char* kind, const ChildList& list) {
    for (std::size_t i = 0; i < list.size; ++i) {
        if (!list.begin[i]) {
            log("act::%s: child %zu is null; nothing built", kind, i);
            return false;
        }
    }
    return true;
}

class SequenceAction : public CompositeAction {
public:
    bool init(const ChildList& list) {
        if (!checkChildren("sequence", list)) return false;
        m_children.assign(list.begin, list.end());
        return true;
    }
    float duration() const override {
        double sum = 0.0;
        for (const auto& c : m_children) sum += c.action->duration();
        return static_cast<float>(sum);
    }
    void startWithTarget(Node* target) override {
        CompositeAction::startWithTarget(target);
        double at = 0.0;
        for (Child& c : m_children) {
            c.start = at;
            c.dur = c.action->duration();
            at += c.dur;
        }
        m_total = at;
        select(0);
    }
    void step(double elapsed) override {
        if (m_done) return;
        while (m_cur < m_children.size()) {
            Action* c = m_now.action;
            const double local = elapsed - m_now.start;
            if (!m_curStarted) {
                if (local + kTimeEpsilon < 0.0) break;
                ActionAccess::start(c, m_target);
                m_curStarted = true;
            }
            c->step(std::max(local, 0.0));
            if (!c->isDone()) break;
            advance(c);
        }
        if (m_cur == m_children.size()) markDone();
    }
    void progress(float p, bool final) override {
        if (m_done) return;
        const double time = static_cast<double>(p) * m_total;
        while (m_cur < m_children.size()) {
            Action* c = m_now.action;
            const double s = m_now.start;
            const double d = m_now.dur;
            const bool last = m_cur + 1 == m_children.size();
            if (!m_curStarted) {
                if (!final && m_cur > 0 && time + kTimeEpsilon < s) break;
                ActionAccess::start(c, m_target);
                m_curStarted = true;
            }
            const bool complete = final || d < kTimeEpsilon || (!last && time + kTimeEpsilon >= s + d);
            if (complete) {
                driveChild(c, 1.f, true);
            } else {
                // The last child takes any overshoot beyond the end.
                driveChild(c, static_cast<float>((time - s) / d), false);
            }
            if (!c->isDone()) break;
            advance(c);
        }
        if (m_cur == m_children.size()) markDone();
    }
    void stop() override {
        for (auto& c : m_children) ActionAccess::finish(c.action.get());
        CompositeAction::stop();
    }
    Action* clone() const override {
        std::vector<Action*> copies;
        for (const auto& c : m_children) copies.push_back(c.action->clone());
        return tagged(act::sequence(copies), *this);
    }
    Action* reverse() const override {
        std::vector<Action*> reversed;
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            Action* r = it->action->reverse();
            if (!r) {
                log("act::sequence: a %s child has no reverse", it->action->kindName().c_str());
                return nullptr;
            }
            reversed.push_back(r);
        }
        return act::sequence(reversed);
    }
    std::string kindName() const override { return "sequence"; }
    void prefetchNext(int levels) const override {
        if (m_now.action) prefetchAction(m_now.action, levels);
    }

private:
    // A child with its start and length in the sequence's time (set at each start). One block
    // with the children, so a step reads the child and its times together.
    struct Child {
        Child(Action* a) : action(a) {}  // NOLINT: built from the list of actions
        Ref<Action> action;
        double start = 0.0;
        double dur = 0.0;
    };

    // The child being run, copied out of the list so that a step reads the sequence's own block
    // and the child, not the list between them.
    struct Current {
        Action* action = nullptr;
        double start = 0.0;
        double dur = 0.0;
    };

    // Makes child i the current one (not started yet); past the last child nothing is current.
    void select(std::size_t i) {
        m_cur = i;
        m_curStarted = false;
        if (i < m_children.size()) {
            const Child& c = m_children[i];
            m_now = Current{c.action.get(), c.start, c.dur};
        } else {
            m_now = Current{};
        }
    }
    void advance(Action* finished) {
        ActionAccess::finish(finished);
        select(m_cur + 1);
    }

    std::vector<Child> m_children;
    double m_total = 0.0;
    std::size_t m_cur = 0;
    Current m_now;  // m_children[m_cur] while m_cur is in the list (set by select)
    bool m_curStarted = false;
};

class TogetherAction : public CompositeAction {
public:
    bool init(const ChildList& list) {
        if (!checkChildren("together", list)) return false;
        m_children.assign(list.begin, list.end());
        return true;
    }
    float duration() const override {
        float longest = 0.f;
        for (const auto& c : m_children) longest = std::max(longest, c->duration());
        return longest;
    }
    void startWithTarget(Node* target) override {
        CompositeAction::startWithTarget(target);
        m_state.assign(m_children.size(), State::Waiting);
        m_durs.resize(m_children.size());
        m_total = 0.0;
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            m_durs[i] = m_children[i]->duration();
            m_total = std::max(m_total, m_durs[i]);
        }
    }
    void step(double elapsed) override {
        if (m_done) return;
        bool all = true;
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_state[i] == State::Finished) continue;
            Action* c = m_children[i].get();
            begin(i);
            c->step(elapsed);
            if (!settle(i)) all = false;
        }
        if (all) markDone();
    }
    void progress(float p, bool final) override {
        if (m_done) return;
        const double time = static_cast<double>(p) * m_total;
        bool all = true;
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_state[i] == State::Finished) continue;
            Action* c = m_children[i].get();
            begin(i);
            const double d = m_durs[i];
            if (final) {
                driveChild(c, 1.f, true);
            } else if (d + kTimeEpsilon < m_total) {
                // A shorter branch ends on its own once the time reaches its length.
                if (d < kTimeEpsilon || time + kTimeEpsilon >= d) {
                    driveChild(c, 1.f, true);
                } else {
                    driveChild(c, static_cast<float>(time / d), false);
                }
            } else {
                driveChild(c, p, false);  // a full-length branch follows the progress, overshoot included
            }
            if (!settle(i)) all = false;
        }
        if (all) markDone();
    }
    void stop() override {
        for (auto& c : m_children) ActionAccess::finish(c.get());
        CompositeAction::stop();
    }
    Action* clone() const override {
        std::vector<Action*> copies;
        for (const auto& c : m_children) copies.push_back(c->clone());
        return tagged(act::together(copies), *this);
    }
    Action* reverse() const override {
        std::vector<Action*> reversed;
        for (const auto& c : m_children) {
            Action* r = c->reverse();
            if (!r) {
                log("act::together: a %s child has no reverse", c->kindName().c_str());
                return nullptr;
            }
            reversed.push_back(r);
        }
        return act::together(reversed);
    }
    std::string kindName() const override { return "together"; }

private:
    enum class State : unsigned char { Waiting, Running, Finished };
    void begin(std::size_t i) {
        if (m_state[i] != State::Waiting) return;
        m_state[i] = State::Running;
        ActionAccess::start(m_children[i].get(), m_target);
    }
    // True when child i is finished (its stop() ran).
    bool settle(std::size_t i) {
        Action* c = m_children[i].get();
        if (!c->isDone()) return false;
        ActionAccess::finish(c);
        m_state[i] = State::Finished;
        return true;
    }

    std::vector<Ref<Action>> m_children;
    std::vector<State> m_state;
    std::vector<double> m_durs;
    double m_total = 0.0;
};

class RepeatAction : public CompositeAction {
public:
    bool init(Action* body, unsigned times) {
        if (!body) {
            log("act::repeat: null body; nothing built");
            return false;
        }
        m_body = body;
        m_times = times;
        return true;
    }
    float duration() const override {
        if (m_times == 0) return 0.f;
        return static_cast<float>(static_cast<double>(m_body->duration()) * m_times);
    }
    void startWithTarget(Node* target) override {
        CompositeAction::startWithTarget(target);
        m_iter = 0;
        m_bodyStarted = false;
        m_b = m_body->duration();
        m_total = static_cast<double>(duration());
    }
    void step(double elapsed) override {
        if (m_done) return;
        while (m_iter < m_times) {
            const double local = elapsed - iterationStart(m_iter);
            if (!m_bodyStarted) {
                if (local + kTimeEpsilon < 0.0) break;
                beginBody();
            }
            m_body->step(std::max(local, 0.0));
            if (!m_body->isDone()) break;
            endBody();
        }
        if (m_iter >= m_times) markDone();
    }
    void progress(float p, bool final) override {
        if (m_done) return;
        const double time = static_cast<double>(p) * m_total;
        while (m_iter < m_times) {
            const double s = iterationStart(m_iter);
            const bool last = m_iter + 1 == m_times;
            if (!m_bodyStarted) {
                if (!final && m_iter > 0 && time + kTimeEpsilon < s) break;
                beginBody();
            }
            const bool complete = final || m_b < kTimeEpsilon || (!last && time + kTimeEpsilon >= s + m_b);
            if (complete) {
                driveChild(m_body.get(), 1.f, true);
            } else {
                driveChild(m_body.get(), static_cast<float>((time - s) / m_b), false);
            }
            if (!m_body->isDone()) break;
            endBody();
        }
        if (m_iter >= m_times) markDone();
    }
    void stop() override {
        ActionAccess::finish(m_body.get());
        CompositeAction::stop();
    }
    Action* clone() const override { return tagged(act::repeat(m_body->clone(), m_times), *this); }
    Action* reverse() const override {
        Action* r = m_body->reverse();
        if (!r) {
            log("act::repeat: a %s body has no reverse", m_body->kindName().c_str());
            return nullptr;
        }
        return act::repeat(r, m_times);
    }
    std::string kindName() const override { return "repeat"; }
    void prefetchNext(int levels) const override { prefetchAction(m_body.get(), levels); }

private:
    // Iteration k starts at k times the body's length (counted, never summed).
    double iterationStart(unsigned k) const { return k == 0 ? 0.0 : static_cast<double>(k) * m_b; }
    void beginBody() {
        ActionAccess::start(m_body.get(), m_target);
        m_bodyStarted = true;
    }
    void endBody() {
        ActionAccess::finish(m_body.get());
        ++m_iter;
        m_bodyStarted = false;
    }

    Ref<Action> m_body;
    unsigned m_times = 0;
    unsigned m_iter = 0;
    bool m_bodyStarted = false;
    double m_b = 0.0;
    double m_total = 0.0;
};

class ForeverAction : public CompositeAction {
public:
    bool init(Action* body) {
        if (!body) {
            log("act::forever: null body; nothing built");
            return false;
        }
        m_body = body;
        return true;
    }
    float duration() const override { return std::numeric_limits<float>::infinity(); }
    // Never done: nothing marks a forever done (its progress does nothing, its step never ends).
    void startWithTarget(Node* target) override {
        CompositeAction::startWithTarget(target);
        m_iter = 0;
        m_base = 0.0;
        m_start = 0.0;
        m_bodyStarted = false;
        m_b = m_body->duration();
    }
    void step(double elapsed) override {
        if (m_b < kTimeEpsilon) {
            // A body without length runs once per step: never more, so it cannot spin.
            ActionAccess::start(m_body.get(), m_target);
            m_body->step(0.0);
            ActionAccess::finish(m_body.get());
            return;
        }
        for (unsigned runs = 0;;) {
            const double local = elapsed - m_start;
            if (!m_bodyStarted) {
                if (local + kTimeEpsilon < 0.0) break;
                ActionAccess::start(m_body.get(), m_target);
                m_bodyStarted = true;
            }
            m_body->step(std::max(local, 0.0));
            if (!m_body->isDone()) break;
            ActionAccess::finish(m_body.get());
            ++m_iter;
            m_start = bodyStart();
            m_bodyStarted = false;
            if (++runs >= kMaxForeverRunsPerStep) {
                if (!m_warned) {
                    log("act::forever: a %gs body ran %u times in one step; the backlog is dropped",
                        m_b, kMaxForeverRunsPerStep);
                    m_warned = true;
                }
                m_base = elapsed;
                m_iter = 0;
                m_start = bodyStart();
                break;
            }
        }
    }
    // Forever has no end to ease towards (ease refuses it); progress does nothing.
    void progress(float, bool) override {}
    void stop() override {
        ActionAccess::finish(m_body.get());
        CompositeAction::stop();
    }
    Action* clone() const override { return tagged(act::forever(m_body->clone()), *this); }
    Action* reverse() const override {
        Action* r = m_body->reverse();
        if (!r) {
            log("act::forever: a %s body has no reverse", m_body->kindName().c_str());
            return nullptr;
        }
        return act::forever(r);
    }
    std::string kindName() const override { return "forever"; }
    void prefetchNext(int levels) const override { prefetchAction(m_body.get(), levels); }

private:
    // Body k starts at k times the body's length after the base (counted, never summed). Kept in
    // m_start whenever the base or the count moves, so a step does not recompute it.
    double bodyStart() const { return m_base + (m_iter == 0 ? 0.0 : static_cast<double>(m_iter) * m_b); }

    Ref<Action> m_body;
    std::uint64_t m_iter = 0;
    double m_base = 0.0;
    double m_start = 0.0;  // bodyStart() of the current body
    double m_b = 0.0;
    bool m_bodyStarted = false;
    bool m_warned = false;
};

bool isPowerKind(act::EaseKind k) {
    return k == act::EaseKind::PowerIn || k == act::EaseKind::PowerOut || k == act::EaseKind::PowerInOut;
}

act::EaseKind reversedKind(act::EaseKind k) {
    using K = act::EaseKind;
    switch (k) {
        case K::SineIn: return K::SineOut;
        case K::SineOut: return K::SineIn;
        case K::BackIn: return K::BackOut;
        case K::BackOut: return K::BackIn;
        case K::BounceIn: return K::BounceOut;
        case K::BounceOut: return K::BounceIn;
        case K::CubicIn: return K::CubicOut;
        case K::CubicOut: return K::CubicIn;
        case K::QuadIn: return K::QuadOut;
        case K::QuadOut: return K::QuadIn;
        case K::PowerIn: return K::PowerOut;
        case K::PowerOut: return K::PowerIn;
        default: return k;  // the in-out kinds are symmetric
    }
}

class EaseAction : public CompositeAction {
public:
    bool init(act::EaseKind kind, Action* inner, float rate) {
        if (!inner) {
            log("act::ease: null action; nothing built");
            return false;
        }
        if (std::isinf(inner->duration())) {
            log("act::ease: a %s action has no end to ease towards; nothing built",
                inner->kindName().c_str());
            return false;
        }
        if (isPowerKind(kind) && !(rate > 0.f && std::isfinite(rate))) {
            log("act::ease: invalid power rate %g; nothing built", static_cast<double>(rate));
            return false;
        }
        m_kind = kind;
        m_inner = inner;
        m_rate = rate;
        return true;
    }
    float duration() const override { return m_inner->duration(); }
    void startWithTarget(Node* target) override {
        CompositeAction::startWithTarget(target);
        m_d = m_inner->duration();
        ActionAccess::start(m_inner.get(), target);
    }
    void step(double elapsed) override {
        if (m_done) return;
        if (elapsed + kTimeEpsilon >= m_d) {
            progress(1.f, true);
            return;
        }
        float t = static_cast<float>(std::clamp(elapsed / m_d, 0.0, 1.0));
        if (t >= 1.f) t = kBelowOne;
        progress(t, false);
    }
    void progress(float p, bool final) override {
        if (m_done) return;
        if (final) {
            driveChild(m_inner.get(), 1.f, true);
            ActionAccess::finish(m_inner.get());
            markDone();
            return;
        }
        driveChild(m_inner.get(), act::easeValue(m_kind, p, m_rate), false);
    }
    void stop() override {
        ActionAccess::finish(m_inner.get());
        CompositeAction::stop();
    }
    Action* clone() const override { return tagged(act::ease(m_kind, m_inner->clone(), m_rate), *this); }
    Action* reverse() const override {
        Action* r = m_inner->reverse();
        if (!r) {
            log("act::ease: a %s action has no reverse", m_inner->kindName().c_str());
            return nullptr;
        }
        return act::ease(reversedKind(m_kind), r, m_rate);
    }
    std::string kindName() const override { return "ease"; }
    void prefetchNext(int levels) const override { prefetchAction(m_inner.get(), levels); }

private:
    act::EaseKind m_kind = act::EaseKind::SineIn;
    Ref<Action> m_inner;
    float m_rate = 2.f;
    double m_d = 0.0;
};

// Runs an action on another node. The runner files it under the node it was run on, so its tag,
// counting and stopping belong there; the other node is retained while the action lives.
class OnTargetAction : public CompositeAction {
public:
    bool init(Node* node, Action* inner) {
        if (!node || !inner) {
            log("act::onTarget: null %s; nothing built", node ? "action" : "node");
            return false;
        }
        m_node = node;
        m_inner = inner;
        return true;
    }
    float duration() const override { return m_inner->duration(); }
    void startWithTarget(Node* target) override {
        CompositeAction::startWithTarget(target);
        ActionAccess::start(m_inner.get(), m_node.get());
    }
    void step(double elapsed) override {
        if (m_done) return;
        m_inner->step(elapsed);
        settle();
    }
    void progress(float p, bool final) override {
        if (m_done) return;
        driveChild(m_inner.get(), p, final);
        settle();
    }
    void stop() override {
        ActionAccess::finish(m_inner.get());
        CompositeAction::stop();
    }
    Action* clone() const override { return tagged(act::onTarget(m_node.get(), m_inner->clone()), *this); }
    Action* reverse() const override {
        Action* r = m_inner->reverse();
        return r ? act::onTarget(m_node.get(), r) : nullptr;
    }
    std::string kindName() const override { return "onTarget"; }
    void prefetchNext(int levels) const override { prefetchAction(m_inner.get(), levels); }

private:
    void settle() {
        if (!m_inner->isDone()) return;
        ActionAccess::finish(m_inner.get());
        markDone();
    }

    Ref<Node> m_node;
    Ref<Action> m_inner;
};

}  // namespace

namespace act {

// The lists go to the composite as they are: no copy of the list is made on the way.
Action* sequence(std::initializer_list<Action*> actions) {
    return create<SequenceAction>(ChildList{actions.begin(), actions.size()});
}
Action* sequence(const std::vector<Action*>& actions) {
    return create<SequenceAction>(ChildList{actions.data(), actions.size()});
}
Action* together(std::initializer_list<Action*> actions) {
    return create<TogetherAction>(ChildList{actions.begin(), actions.size()});
}
Action* together(const std::vector<Action*>& actions) {
    return create<TogetherAction>(ChildList{actions.data(), actions.size()});
}
Action* repeat(Action* body, unsigned times) { return create<RepeatAction>(body, times); }
Action* forever(Action* body) { return create<ForeverAction>(body); }
Action* onTarget(Node* target, Action* action) { return create<OnTargetAction>(target, action); }
Action* ease(EaseKind kind, Action* inner, float rate) { return create<EaseAction>(kind, inner, rate); }

}  // namespace act
}  // namespace platform
