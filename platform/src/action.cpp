// Action base classes, the instant kinds and the timed tweens.
#include "platform/action.h"

#include <algorithm>
#include <cmath>

#include "action_internal.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {

// ---- base -----------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    // Clears the done flag, so an action that has finished can be started again. Subclasses call
    // this first and then read their start values from the target.
    m_target = target;
    m_done = false;
}

// Leaves the done flag as it is. The tweens below test target() for null in update(), so an update
// after this call changes nothing.
void Action::stop() { m_target = nullptr; }

// Takes the total time since the start, not the time since the last call. Once the action is done,
// further calls do nothing until startWithTarget() clears the flag.
void Action::step(double elapsed) {
    if (m_done) return;
    const double d = duration();
    // The epsilon lets a time that falls short of the duration by rounding alone still count as
    // the end. A zero duration also ends here on its first step, which keeps the division below
    // away from zero.
    if (elapsed + kTimeEpsilon >= d) {
        update(1.f);
        m_done = true;
        return;
    }
    const double t = std::clamp(elapsed / d, 0.0, 1.0);
    float tf = static_cast<float>(t);
    // The cast to float can round up: 0.99999999 as a double becomes 1.f. The tweens take t == 1.f
    // as the signal to write their exact end value, so such a step is held just under 1.
    if (tf >= 1.f) tf = kBelowOne;  // only the final step passes exactly 1
    update(tf);
}

void Action::stepFrame() {
    // The action is started on its first frame, so a tween reads its start values from the node as
    // it is then, not as it was when the action was built.
    if (m_steps == 0) ActionAccess::start(this, m_originalTarget);
    // Counted steps times dt, never an accumulated sum.
    m_elapsed = static_cast<double>(m_steps) * kFrameDtD;
    // The first frame runs with elapsed 0 and the next ones with dt, 2 dt and so on. An action
    // lasting 3 dt therefore ends on its fourth call.
    ++m_steps;
    step(m_elapsed);
}

// Passes progress from a parent action to one child. The end is told by the separate flag and not
// by p, because an eased p can reach 1 early: BounceOut touches 1 at t = 1/2.75. A child that is
// done is skipped, so its final update is not repeated.
void driveChild(Action* child, float p, bool final) {
    if (child->isDone()) return;
    if (ActionAccess::composite(child)) {
        static_cast<CompositeAction*>(child)->progress(p, final);
        return;
    }
    if (final) {
        child->update(1.f);
        ActionAccess::markDone(child);
        return;
    }
    // A p of exactly 1 before the end is lowered, otherwise the child would write its end value as
    // if it had finished.
    child->update(p == 1.f ? kBelowOne : p);
}

// Re-arms the action, so that each new start lets it execute once more.
void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_executed = false;
}

// The progress value is ignored: the first update after a start executes, whatever its t. The flag
// is set before execute(), so an update made from inside the callback does not run it a second
// time.
void InstantAction::update(float) {
    if (m_executed) return;
    m_executed = true;
    execute();
}

bool TimedAction::initWithDuration(float d) {
    // Written as a negated comparison so that NaN is refused along with negative values. Zero is
    // accepted and makes the action end on its first step. A refused value leaves m_duration
    // unchanged.
    if (!(d >= 0.f) || std::isinf(d)) {
        log("action: invalid duration %g", static_cast<double>(d));
        return false;
    }
    m_duration = d;
    return true;
}

namespace {

// A t outside 0..1 extrapolates, which lets overshooting eases go past the end value. At t = 1
// rounding can miss b slightly, so the tweens write their stored end value there instead of
// calling this.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Clamps before the cast, because converting a float outside the byte range is undefined in C++.
// Fractions are cut off, not rounded: 177.5 gives 177.
std::uint8_t toByte(float v) {
    if (!(v >= 0.f)) return 0;  // also NaN
    if (v >= 255.f) return 255;
    return static_cast<std::uint8_t>(v);
}

// ---- instants -------------------------------------------------------------------------------

class CallAction : public InstantAction {
public:
    bool init(std::function<void()> fn) {
        m_fn = std::move(fn);
        return true;
    }
    void execute() override {
        if (m_fn) m_fn();
    }
    Action* clone() const override { return tagged(act::call(m_fn), *this); }
    // A call has no opposite, so played backwards it calls the same function again.
    Action* reverse() const override { return clone(); }
    std::string kindName() const override { return "call"; }

private:
    std::function<void()> m_fn;
};

// Like CallAction, but the function receives the target the action is running on at that moment,
// so one function can serve several nodes.
class CallWithNodeAction : public InstantAction {
public:
    bool init(std::function<void(Node*)> fn) {
        m_fn = std::move(fn);
        return true;
    }
    void execute() override {
        if (m_fn) m_fn(target());
    }
    Action* clone() const override { return tagged(act::callWithNode(m_fn), *this); }
    Action* reverse() const override { return clone(); }
    std::string kindName() const override { return "callWithNode"; }

private:
    std::function<void(Node*)> m_fn;
};

class VisibilityAction : public InstantAction {
public:
    bool init(bool visible) {
        m_visible = visible;
        return true;
    }
    void execute() override {
        if (Node* n = target()) n->setVisible(m_visible);
    }
    Action* clone() const override { return tagged(m_visible ? act::show() : act::hide(), *this); }
    // The reverse is the opposite setting, not a return to the earlier state: the reverse of show
    // hides the node even if it was visible before the show ran.
    Action* reverse() const override { return m_visible ? act::hide() : act::show(); }
    std::string kindName() const override { return m_visible ? "show" : "hide"; }

private:
    bool m_visible = true;
};

// Sets the position outright and does not record the old one, so it defines no reverse of its own.
class PlaceAction : public InstantAction {
public:
    bool init(const Vec2& p) {
        m_pos = p;
        return true;
    }
    void execute() override {
        if (Node* n = target()) n->setPosition(m_pos);
    }
    Action* clone() const override { return tagged(act::place(m_pos), *this); }
    std::string kindName() const override { return "place"; }

private:
    Vec2 m_pos;
};

class RemoveSelfAction : public InstantAction {
public:
    bool init() { return true; }
    void execute() override {
        Node* n = target();
        if (!n || !n->parent()) return;  // detached: nothing to do
        n->removeFromParentAndCleanup(true);
    }
    Action* clone() const override { return tagged(act::removeSelf(), *this); }
    Action* reverse() const override { return clone(); }
    std::string kindName() const override { return "removeSelf"; }
};

// ---- timed ----------------------------------------------------------------------------------

class WaitAction : public TimedAction {
public:
    bool init(float d) { return initWithDuration(d); }
    // Nothing to change on the node. The waiting comes from step(), which does not mark the action
    // done before the duration has passed.
    void update(float) override {}
    Action* clone() const override { return tagged(act::wait(m_duration), *this); }
    Action* reverse() const override { return act::wait(m_duration); }
    std::string kindName() const override { return "wait"; }
};

// Moves, jumps and beziers. They stack: each update adds the action's own change since its
// last update to wherever the node is now, so direct setPosition calls and other moves compose.
// Without outside changes the end position is exact (the target of a To kind, start + delta of
// a By kind).
class PathAction : public TimedAction {
public:
    enum class Shape { Line, Jump, Bezier };
    // For a To kind, end and the controls are positions in the parent's space; for a By kind they
    // are offsets from the start. A jump count of 0 is allowed and gives a straight line, since
    // the hop is then always 0.
    bool init(float d, Shape shape, bool isTo, const Vec2& end, float height = 0.f, int jumps = 0,
              const Vec2& c1 = Vec2(), const Vec2& c2 = Vec2()) {
        if (!initWithDuration(d)) return false;
        if (shape == Shape::Jump && jumps < 0) {
            log("action: jump with a negative jump count (%d)", jumps);
            return false;
        }
        m_shape = shape;
        m_isTo = isTo;
        m_end = end;
        m_height = height;
        m_jumps = jumps;
        m_c1 = c1;
        m_c2 = c2;
        return true;
    }
    // Turns both kinds into offsets from the start position, so offset() needs no case for To or
    // By. A moveTo to x = 100 that starts at x = 30 gets a delta of 70.
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        m_origin = target ? target->position() : Vec2();
        m_base = m_origin;
        m_last = m_origin;
        if (m_isTo) {
            m_delta = m_end - m_origin;
            m_rc1 = m_c1 - m_origin;
            m_rc2 = m_c2 - m_origin;
        } else {
            m_delta = m_end;
            m_rc1 = m_c1;
            m_rc2 = m_c2;
        }
    }
    void update(float t) override {
        Node* n = target();
        if (!n) return;
        const Vec2 now = n->position();
        // Whatever moved the node since this action's last write is added to the base. Example: a
        // moveBy of 100 from x = 0 writes 50 at t = 0.5, then other code moves the node to 60. The
        // base becomes 10, the update at t = 0.75 writes 85, and the end is 110.
        m_base.x += now.x - m_last.x;
        m_base.y += now.y - m_last.y;
        Vec2 p;
        // For a To kind, base + delta would be origin + (end - origin), which can differ from the
        // target by rounding. Starting from m_end avoids that, as the added shift is zero when
        // nothing else moved the node.
        if (t == 1.f) {
            // Exact end: the To target or start + delta, shifted by outside changes only.
            p = m_isTo ? Vec2(m_end.x + (m_base.x - m_origin.x), m_end.y + (m_base.y - m_origin.y))
                       : m_base + m_delta;
        } else {
            p = m_base + offset(t);
        }
        n->setPosition(p);
        // Must hold the position just written. Otherwise the next update would take this action's
        // own movement for an outside change and add it twice.
        m_last = p;
    }
    // Passes on the values the action was built with, not the offsets worked out at the start, so
    // a clone taken halfway begins afresh from its own target's position.
    Action* clone() const override {
        return tagged(make(m_isTo, m_end, m_c1, m_c2), *this);
    }
    Action* reverse() const override {
        // A To kind does not know at build time where it will start, so there is no offset to run
        // backwards.
        if (m_isTo) return nullptr;
        switch (m_shape) {
            case Shape::Line: return act::moveBy(m_duration, -m_end);
            // The height keeps its sign, so the hops of the reverse go the same way as the forward
            // ones.
            case Shape::Jump: return act::jumpBy(m_duration, -m_end, m_height, m_jumps);
            // The two controls swap places. With c1 (20,50), c2 (80,50) and end (100,0), the
            // reverse gets controls (-20,50) and (-80,50) and end (-100,0).
            case Shape::Bezier:
                // Back along the same curve: controls relative to the far end.
                return act::bezierBy(m_duration, m_c2 - m_end, m_c1 - m_end, -m_end);
        }
        return nullptr;
    }
    std::string kindName() const override {
        switch (m_shape) {
            case Shape::Line: return m_isTo ? "moveTo" : "moveBy";
            case Shape::Jump: return m_isTo ? "jumpTo" : "jumpBy";
            case Shape::Bezier: return m_isTo ? "bezierTo" : "bezierBy";
        }
        return "move";
    }

private:
    Action* make(bool isTo, const Vec2& end, const Vec2& c1, const Vec2& c2) const {
        switch (m_shape) {
            case Shape::Line: return isTo ? act::moveTo(m_duration, end) : act::moveBy(m_duration, end);
            case Shape::Jump:
                return isTo ? act::jumpTo(m_duration, end, m_height, m_jumps)
                            : act::jumpBy(m_duration, end, m_height, m_jumps);
            case Shape::Bezier:
                return isTo ? act::bezierTo(m_duration, c1, c2, end)
                            : act::bezierBy(m_duration, c1, c2, end);
        }
        return nullptr;
    }
    Vec2 offset(float t) const {
        switch (m_shape) {
            case Shape::Line: return m_delta * t;
            case Shape::Jump: {
                // The whole part of t * jumps counts the finished hops and the fraction is the
                // place within the current one. The parabola is 0 at both ends of a hop and
                // reaches m_height in the middle. With 2 jumps of height 40, t = 0.125 gives a
                // fraction of 0.25 and a hop of 30, and t = 0.25 gives 40. A negative t from an
                // ease keeps its sign in fmod and dips below the line.
                const float frac = std::fmod(t * static_cast<float>(m_jumps), 1.f);
                const float hop = m_height * 4.f * frac * (1.f - frac);
                return Vec2(m_delta.x * t, m_delta.y * t + hop);
            }
            case Shape::Bezier: {
                // The cubic Bezier weights. The curve starts at offset (0,0), so the term for the
                // first point, u * u * u, drops out. At t = 0.5 the three weights are 0.375, 0.375
                // and 0.125.
                const float u = 1.f - t;
                const float b1 = 3.f * t * u * u;
                const float b2 = 3.f * t * t * u;
                const float b3 = t * t * t;
                return Vec2(m_rc1.x * b1 + m_rc2.x * b2 + m_delta.x * b3,
                            m_rc1.y * b1 + m_rc2.y * b2 + m_delta.y * b3);
            }
        }
        return Vec2();
    }

    Shape m_shape = Shape::Line;
    bool m_isTo = false;
    Vec2 m_end, m_c1, m_c2;
    float m_height = 0.f;
    int m_jumps = 0;
    // m_origin stays at the start position, m_base is that position plus all outside changes, and
    // m_last is what update() wrote last. The other three are offsets from the start.
    Vec2 m_origin, m_base, m_last, m_delta, m_rc1, m_rc2;
};

// Two floats tweened from the start value to an end (scale x/y, rotation skews x/y).
class PairAction : public TimedAction {
public:
    enum class Prop { Scale, Rotation };
    bool init(float d, Prop prop, bool isBy, float x, float y) {
        if (!initWithDuration(d)) return false;
        m_prop = prop;
        m_isBy = isBy;
        m_x = x;
        m_y = y;
        return true;
    }
    // Scale By multiplies and rotation By adds: scaleBy 1.5 on a scale of 2 ends at 3, rotateBy 45
    // on 30 ends at 75. The end values are fixed here, so later changes to the node do not shift
    // them.
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        if (!target) return;
        if (m_prop == Prop::Scale) {
            m_sx = target->scaleX();
            m_sy = target->scaleY();
            m_ex = m_isBy ? m_sx * m_x : m_x;
            m_ey = m_isBy ? m_sy * m_y : m_y;
        } else {
            m_sx = target->rotationSkewX();
            m_sy = target->rotationSkewY();
            m_ex = m_isBy ? m_sx + m_x : m_x;
            m_ey = m_isBy ? m_sy + m_y : m_y;
        }
    }
    // Writes absolute values between the stored start and end. Unlike PathAction it does not
    // stack: a change made to the same property by other code is overwritten by the next update.
    void update(float t) override {
        Node* n = target();
        if (!n) return;
        const float x = t == 1.f ? m_ex : lerp(m_sx, m_ex, t);
        const float y = t == 1.f ? m_ey : lerp(m_sy, m_ey, t);
        if (m_prop == Prop::Scale) {
            n->setScaleX(x);
            n->setScaleY(y);
        } else {
            n->setRotationSkewX(x);
            n->setRotationSkewY(y);
        }
    }
    Action* clone() const override {
        if (m_prop == Prop::Scale) {
            return tagged(m_isBy ? act::scaleBy(m_duration, m_x, m_y) : act::scaleTo(m_duration, m_x, m_y),
                          *this);
        }
        return tagged(m_isBy ? act::rotateBy(m_duration, m_x, m_y) : act::rotateTo(m_duration, m_x, m_y),
                      *this);
    }
    Action* reverse() const override {
        if (!m_isBy) return nullptr;
        if (m_prop == Prop::Rotation) return act::rotateBy(m_duration, -m_x, -m_y);
        // The reverse scales by the reciprocals, for example factors 2 and 0.5 become 0.5 and 2. A
        // zero factor has no reciprocal, and the scale it wiped out cannot be multiplied back.
        if (m_x == 0.f || m_y == 0.f) {
            log("action: scaleBy with a zero factor has no reverse");
            return nullptr;
        }
        return act::scaleBy(m_duration, 1.f / m_x, 1.f / m_y);
    }
    std::string kindName() const override {
        if (m_prop == Prop::Scale) return m_isBy ? "scaleBy" : "scaleTo";
        return m_isBy ? "rotateBy" : "rotateTo";
    }

private:
    Prop m_prop = Prop::Scale;
    bool m_isBy = false;
    float m_x = 0.f, m_y = 0.f;
    float m_sx = 0.f, m_sy = 0.f, m_ex = 0.f, m_ey = 0.f;
};

// The kind decides what clone(), reverse() and kindName() give; the fade itself uses m_to alone,
// which the builders set to 255 for In and 0 for Out.
class FadeAction : public TimedAction {
public:
    enum class Kind { In, Out, To };
    bool init(float d, Kind kind, std::uint8_t to) {
        if (!initWithDuration(d)) return false;
        m_kind = kind;
        m_to = to;
        return true;
    }
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        // Every kind starts from the current opacity. A fadeIn on a node at 100 runs from 100 to
        // 255, so it does not begin at 0 unless the node is already transparent.
        m_from = target ? target->opacity() : 0;
    }
    void update(float t) override {
        Node* n = target();
        if (!n) return;
        n->setOpacity(t == 1.f ? m_to : toByte(lerp(m_from, m_to, t)));
    }
    Action* clone() const override {
        switch (m_kind) {
            case Kind::In: return tagged(act::fadeIn(m_duration), *this);
            case Kind::Out: return tagged(act::fadeOut(m_duration), *this);
            case Kind::To: return tagged(act::fadeTo(m_duration, m_to), *this);
        }
        return nullptr;
    }
    // The reverse runs to the opposite limit, not to the opacity the node had before. A fadeTo has
    // no such limit and gives null.
    Action* reverse() const override {
        switch (m_kind) {
            case Kind::In: return act::fadeOut(m_duration);
            case Kind::Out: return act::fadeIn(m_duration);
            case Kind::To: return nullptr;
        }
        return nullptr;
    }
    std::string kindName() const override {
        switch (m_kind) {
            case Kind::In: return "fadeIn";
            case Kind::Out: return "fadeOut";
            case Kind::To: return "fadeTo";
        }
        return "fade";
    }

private:
    Kind m_kind = Kind::To;
    std::uint8_t m_to = 255;
    std::uint8_t m_from = 255;
};

// The channel values are kept as int because they hold either colours from 0 to 255 (To) or signed
// changes (By).
class TintAction : public TimedAction {
public:
    bool init(float d, bool isBy, int r, int g, int b) {
        if (!initWithDuration(d)) return false;
        m_isBy = isBy;
        m_r = r;
        m_g = g;
        m_b = b;
        return true;
    }
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        m_from = target ? target->color() : Color3B();
        // The By end colour is clamped per channel at the start: 200 + 100 ends at 255. Running
        // the reverse afterwards then gives 155, not 200, because the clamped part is lost.
        if (m_isBy) {
            m_to = Color3B(toByte(static_cast<float>(m_from.r + m_r)), toByte(static_cast<float>(m_from.g + m_g)),
                           toByte(static_cast<float>(m_from.b + m_b)));
        } else {
            m_to = Color3B(static_cast<std::uint8_t>(m_r), static_cast<std::uint8_t>(m_g),
                           static_cast<std::uint8_t>(m_b));
        }
    }
    void update(float t) override {
        Node* n = target();
        if (!n) return;
        if (t == 1.f) {
            n->setColor(m_to);
            return;
        }
        // An eased t below 0 or above 1 can push a channel out of range; toByte() holds it at 0 or
        // 255 instead of letting it wrap.
        n->setColor(Color3B(toByte(lerp(m_from.r, m_to.r, t)), toByte(lerp(m_from.g, m_to.g, t)),
                            toByte(lerp(m_from.b, m_to.b, t))));
    }
    Action* clone() const override {
        if (m_isBy) {
            return tagged(act::tintBy(m_duration, static_cast<std::int16_t>(m_r), static_cast<std::int16_t>(m_g),
                                      static_cast<std::int16_t>(m_b)),
                          *this);
        }
        return tagged(act::tintTo(m_duration, static_cast<std::uint8_t>(m_r), static_cast<std::uint8_t>(m_g),
                                  static_cast<std::uint8_t>(m_b)),
                      *this);
    }
    Action* reverse() const override {
        if (!m_isBy) return nullptr;
        return act::tintBy(m_duration, static_cast<std::int16_t>(-m_r), static_cast<std::int16_t>(-m_g),
                           static_cast<std::int16_t>(-m_b));
    }
    std::string kindName() const override { return m_isBy ? "tintBy" : "tintTo"; }

private:
    bool m_isBy = false;
    int m_r = 0, m_g = 0, m_b = 0;
    Color3B m_from, m_to;
};

}  // namespace

// ---- easing curves --------------------------------------------------------------------------

namespace act {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// Sets how far the Back curves overshoot. With this value BackIn dips to about -0.1 near t = 0.42,
// and BackOut rises to about 1.1 near t = 0.58.
constexpr float kBack = 1.70158f;

// Four arcs of one parabola. The factor 7.5625 is 2.75 squared, so the first arc reaches 1 at t =
// 1/2.75. In each later arc the amount taken from t is its middle and the constant added is its
// lowest value, chosen so that it begins and ends at 1: at t = 1.5/2.75 the result is 0.75.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// bounceOut turned about the point (0.5, 0.5), which puts the small bounces at the beginning.
float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }

// t^rate, extended oddly below 0 so that an overshooting outer ease never yields NaN.
float signedPow(float t, float rate) { return t < 0.f ? -std::pow(-t, rate) : std::pow(t, rate); }

}  // namespace

// Maps linear progress to eased progress. The result may leave 0..1 (the Back kinds), so users of
// it must cope with values outside that range. The rate matters for the three Power kinds and is
// ignored by the others.
float easeValue(EaseKind kind, float t, float rate) {
    const bool power = kind == EaseKind::PowerIn || kind == EaseKind::PowerOut || kind == EaseKind::PowerInOut;
    if (power && !(rate > 0.f && std::isfinite(rate))) return t;  // rejected by ease(); stays linear
    switch (kind) {
        case EaseKind::SineIn: return 1.f - std::cos(t * kPi / 2.f);
        case EaseKind::SineOut: return std::sin(t * kPi / 2.f);
        case EaseKind::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.f);
        case EaseKind::BackIn: return t * t * ((kBack + 1.f) * t - kBack);
        case EaseKind::BackOut: {
            const float u = t - 1.f;
            return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
        }
        case EaseKind::BackInOut: {
            // Each half of the curve is drawn at half height, which would halve the overshoot too.
            // The larger s makes the dip about -0.2 before halving, so it comes out near -0.1 as
            // in BackIn.
            const float s = kBack * 1.525f;
            float u = t * 2.f;
            if (u < 1.f) return 0.5f * (u * u * ((s + 1.f) * u - s));
            u -= 2.f;
            return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
        }
        case EaseKind::BounceIn: return bounceIn(t);
        case EaseKind::BounceOut: return bounceOut(t);
        case EaseKind::BounceInOut:
            // The halves meet at t = 0.5, where both formulas give 0.5.
            return t < 0.5f ? 0.5f * bounceIn(t * 2.f) : 0.5f * bounceOut(t * 2.f - 1.f) + 0.5f;
        case EaseKind::CubicIn: return t * t * t;
        case EaseKind::CubicOut: {
            const float u = t - 1.f;
            return u * u * u + 1.f;
        }
        case EaseKind::CubicInOut: {
            float u = t * 2.f;
            if (u < 1.f) return 0.5f * u * u * u;
            // Moves u to -1..0 for the second half, so the cube runs up to 0 at the end. For t =
            // 0.75, u goes from 1.5 to -0.5 and the result is 0.9375.
            u -= 2.f;
            return 0.5f * (u * u * u + 2.f);
        }
        case EaseKind::QuadIn: return t * t;
        case EaseKind::QuadOut: return -t * (t - 2.f);
        case EaseKind::QuadInOut: {
            float u = t * 2.f;
            if (u < 1.f) return 0.5f * u * u;
            u -= 1.f;
            return -0.5f * (u * (u - 2.f) - 1.f);
        }
        case EaseKind::PowerIn: return signedPow(t, rate);
        // The inverse function of PowerIn with the same rate, not its mirror image: with rate 2, t
        // = 0.25 gives 0.0625 for PowerIn and 0.5 here.
        case EaseKind::PowerOut: return signedPow(t, 1.f / rate);
        case EaseKind::PowerInOut: {
            const float u = t * 2.f;
            if (u < 1.f) return 0.5f * signedPow(u, rate);
            // The second half is the first one mirrored: with rate 2, t = 0.75 gives 1 - 0.5 *
            // 0.25 = 0.875. For t above 1 the base 2 - u is negative, which signedPow() accepts
            // where std::pow could return NaN.
            return 1.f - 0.5f * signedPow(2.f - u, rate);
        }
    }
    return t;
}

// ---- builders -------------------------------------------------------------------------------

Action* call(std::function<void()> fn) { return create<CallAction>(std::move(fn)); }
Action* callWithNode(std::function<void(Node*)> fn) { return create<CallWithNodeAction>(std::move(fn)); }
Action* show() { return create<VisibilityAction>(true); }
Action* hide() { return create<VisibilityAction>(false); }
Action* place(const Vec2& p) { return create<PlaceAction>(p); }
Action* removeSelf() { return create<RemoveSelfAction>(); }

Action* wait(float d) { return create<WaitAction>(d); }

Action* moveTo(float d, const Vec2& p) { return create<PathAction>(d, PathAction::Shape::Line, true, p); }
Action* moveBy(float d, const Vec2& delta) {
    return create<PathAction>(d, PathAction::Shape::Line, false, delta);
}
Action* jumpTo(float d, const Vec2& p, float height, int jumps) {
    return create<PathAction>(d, PathAction::Shape::Jump, true, p, height, jumps);
}
Action* jumpBy(float d, const Vec2& delta, float height, int jumps) {
    return create<PathAction>(d, PathAction::Shape::Jump, false, delta, height, jumps);
}
Action* bezierTo(float d, const Vec2& c1, const Vec2& c2, const Vec2& end) {
    // The end point comes before the controls in init(), unlike in the builder. The 0.f and 0 fill
    // the jump height and count, which a bezier does not use.
    return create<PathAction>(d, PathAction::Shape::Bezier, true, end, 0.f, 0, c1, c2);
}
Action* bezierBy(float d, const Vec2& c1, const Vec2& c2, const Vec2& end) {
    return create<PathAction>(d, PathAction::Shape::Bezier, false, end, 0.f, 0, c1, c2);
}

Action* scaleTo(float d, float s) { return scaleTo(d, s, s); }
Action* scaleTo(float d, float sx, float sy) {
    return create<PairAction>(d, PairAction::Prop::Scale, false, sx, sy);
}
Action* scaleBy(float d, float s) { return scaleBy(d, s, s); }
Action* scaleBy(float d, float sx, float sy) {
    return create<PairAction>(d, PairAction::Prop::Scale, true, sx, sy);
}
Action* rotateTo(float d, float deg) { return rotateTo(d, deg, deg); }
// The angles are tweened as plain numbers, with no search for the shorter way round: going from
// 350 to 10 turns back through 340 degrees.
Action* rotateTo(float d, float degX, float degY) {
    return create<PairAction>(d, PairAction::Prop::Rotation, false, degX, degY);
}
Action* rotateBy(float d, float deg) { return rotateBy(d, deg, deg); }
Action* rotateBy(float d, float degX, float degY) {
    return create<PairAction>(d, PairAction::Prop::Rotation, true, degX, degY);
}

Action* fadeIn(float d) { return create<FadeAction>(d, FadeAction::Kind::In, std::uint8_t{255}); }
Action* fadeOut(float d) { return create<FadeAction>(d, FadeAction::Kind::Out, std::uint8_t{0}); }
Action* fadeTo(float d, std::uint8_t opacity) { return create<FadeAction>(d, FadeAction::Kind::To, opacity); }
Action* tintTo(float d, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return create<TintAction>(d, false, int{r}, int{g}, int{b});
}
// The changes are signed so that a channel can be lowered as well as raised; -255 brings a channel
// to 0 from any start.
Action* tintBy(float d, std::int16_t dr, std::int16_t dg, std::int16_t db) {
    return create<TintAction>(d, true, int{dr}, int{dg}, int{db});
}

}  // namespace act
}  // namespace platform
