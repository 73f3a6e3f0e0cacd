#pragma once
// Timed actions. An action is built unstarted (and autoreleased); `Node::run` registers it with
// the action runner, which gives it its first step in the next frame (elapsed 0) and then one step
// per frame while its target is in the running scene and not paused.
//
// Progress model: a finite action of duration d gets update(t) with t = clamp(elapsed / d), where
// elapsed = (steps since its first step) * dt, and a final update(1) exactly once, in the step in
// which elapsed + 1e-6 >= d. Composite actions split t among their children; an instant action
// runs when its parent's time reaches it.
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"

namespace platform {

class Node;
class SpriteNode;
class FrameAnimation;

constexpr double kTimeEpsilon = 1e-6;

class Action : public CountedObject {
public:
    const char* typeName() const override { return "Action"; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    // Seconds; an instant action is 0, forever is infinity.
    virtual float duration() const = 0;
    // Called at the action's first step (and by a parent when a child's time begins).
    virtual void startWithTarget(Node* target);
    // Progress 0..1 (eases may overshoot). A final update(1) comes exactly once.
    virtual void update(float t) = 0;
    // Called once when the action ends or is stopped.
    virtual void stop();
    // Fresh, unstarted deep copy (autoreleased).
    virtual Action* clone() const = 0;
    // The reverse action, or null where none exists (To kinds).
    virtual Action* reverse() const { return nullptr; }
    // Read on every step of every action, so not virtual: an action that never ends (forever)
    // simply never marks itself done.
    bool isDone() const { return m_done; }
    // A short description for tree dumps ("sequence", "moveBy" ...).
    virtual std::string kindName() const { return "action"; }

    Node* target() const { return m_target; }
    // The node it was run on (tags, counting and stopping belong to it).
    Node* originalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* n) { m_originalTarget = n; }

    // Advances the action to `elapsed` seconds since its first step. The default, for finite
    // actions, turns it into update(t) (t = 1 once elapsed + 1e-6 >= duration) and marks the
    // action done after update(1). Composites override it to drive their children by time;
    // forever carries leftover time from body to body.
    virtual void step(double elapsed);
    // Used by the runner: one frame step of a top-level action (elapsed = steps so far * dt).
    void stepFrame();
    // Elapsed seconds since the first step (runner bookkeeping; top level only).
    double elapsed() const { return m_elapsed; }
    unsigned steps() const { return m_steps; }

protected:
    Action() = default;
    void markDone() { m_done = true; }
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    bool m_done = false;

private:
    friend struct ActionAccess;  // runner and composite bookkeeping (start / stop once / held)
    int m_tag = -1;
    double m_elapsed = 0.0;
    unsigned m_steps = 0;
    bool m_started = false;      // startWithTarget ran for the current run
    bool m_stopCalled = false;   // stop() ran for the current run
    bool m_held = false;         // a live entry of the action runner holds it
    bool m_composite = false;    // a composite kind, driven by progress by its parent (type tag)
};

// A zero-length action: runs once at update(1).
class InstantAction : public Action {
public:
    float duration() const override { return 0.f; }
    void update(float t) override;
    // What the instant does.
    virtual void execute() = 0;
    bool executed() const { return m_executed; }
    void startWithTarget(Node* target) override;

private:
    bool m_executed = false;
};

// Base of custom timed actions (used by the game's text actions too).
class TimedAction : public Action {
public:
    bool initWithDuration(float d);
    float duration() const override { return m_duration; }

protected:
    float m_duration = 0.f;
};

namespace act {

enum class EaseKind {
    SineIn, SineOut, SineInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
    CubicIn, CubicOut, CubicInOut,
    QuadIn, QuadOut, QuadInOut,
    PowerIn, PowerOut, PowerInOut,  // with a rate: t^rate; out = t^(1/rate)
};
// The eased progress of kind at t (rate for the power kinds).
float easeValue(EaseKind kind, float t, float rate = 2.f);

// ---- instants ----
Action* call(std::function<void()> fn);                 // a null fn is skipped
Action* callWithNode(std::function<void(Node*)> fn);
Action* show();
Action* hide();
Action* place(const Vec2& p);
Action* removeSelf();                                   // with cleanup; no-op when detached

// ---- timed ----
Action* wait(float d);
Action* moveTo(float d, const Vec2& p);
Action* moveBy(float d, const Vec2& delta);
Action* scaleTo(float d, float s);
Action* scaleTo(float d, float sx, float sy);
Action* scaleBy(float d, float s);
Action* scaleBy(float d, float sx, float sy);
Action* rotateTo(float d, float deg);
Action* rotateTo(float d, float degX, float degY);      // the rotation skews
Action* rotateBy(float d, float deg);
Action* rotateBy(float d, float degX, float degY);
Action* fadeIn(float d);
Action* fadeOut(float d);
Action* fadeTo(float d, std::uint8_t opacity);
Action* tintTo(float d, std::uint8_t r, std::uint8_t g, std::uint8_t b);
Action* tintBy(float d, std::int16_t dr, std::int16_t dg, std::int16_t db);
Action* jumpTo(float d, const Vec2& p, float height, int jumps);
Action* jumpBy(float d, const Vec2& delta, float height, int jumps);
Action* bezierTo(float d, const Vec2& c1, const Vec2& c2, const Vec2& end);
Action* bezierBy(float d, const Vec2& c1, const Vec2& c2, const Vec2& end);
// Frame animation on a sprite: frame list, delay per frame, loops; ends on the last frame.
Action* frames(FrameAnimation* animation);
// Progress of a ProgressNode.
Action* progressTo(float d, float percent);
Action* progressFromTo(float d, float fromPercent, float toPercent);

// ---- composites ----
Action* sequence(std::initializer_list<Action*> actions);
Action* sequence(const std::vector<Action*>& actions);
Action* together(std::initializer_list<Action*> actions);
Action* together(const std::vector<Action*>& actions);
Action* repeat(Action* body, unsigned times);
Action* forever(Action* body);
// Runs `action` on `target`; tags, counting and stopping belong to the node it is run on.
Action* onTarget(Node* target, Action* action);
Action* ease(EaseKind kind, Action* inner, float rate = 2.f);

}  // namespace act
}  // namespace platform
