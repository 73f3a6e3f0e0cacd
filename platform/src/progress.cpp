// Progress displays and the actions that drive them.
#include "platform/progress.h"

#include <algorithm>
#include <cmath>

#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace platform {
namespace {

// Drives a progress node from a start percentage (its own at the first step, or a given one) to
// a target; the final update sets exactly the target.
class ProgressAction : public TimedAction {
public:
    // The start value is checked for NaN just when one was given; otherwise it is an unused
    // placeholder.
    bool init(float d, bool hasFrom, float from, float to) {
        if (std::isnan(to) || (hasFrom && std::isnan(from))) {
            log("act::progress: NaN percentage");
            return false;
        }
        if (!initWithDuration(d)) return false;
        m_hasFrom = hasFrom;
        m_givenFrom = from;
        m_to = to;
        return true;
    }
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        m_node = dynamic_cast<ProgressNode*>(target);
        // With a target of another type the action still starts, but each update returns early and
        // changes nothing.
        if (!m_node) {
            if (target) log("act::progress: target %s is not a progress node", target->typeName());
            return;
        }
        // Read at the start of the run, not at creation, so a progressTo that follows another
        // action begins wherever that one left the node.
        m_from = m_hasFrom ? m_givenFrom : m_node->percentage();
    }
    void update(float t) override {
        if (!m_node) return;
        if (t >= 1.f) {
            m_node->setPercentage(m_to);
        } else {
            // From 20 to 80, t = 0.25 gives 20 + 60 * 0.25 = 35. Targets outside 0 to 100 are
            // clamped by setPercentage: from 50 to 150 the node reaches 100 at t = 0.5 and stays
            // there.
            m_node->setPercentage(m_from + (m_to - m_from) * t);
        }
    }
    void stop() override {
        // The pointer holds no reference, so it is dropped before the base class ends the run.
        m_node = nullptr;
        TimedAction::stop();
    }
    // Built from the given settings, not from m_from, so a copied progressTo reads the percentage
    // at its own start.
    Action* clone() const override {
        Action* copy = m_hasFrom ? act::progressFromTo(m_duration, m_givenFrom, m_to)
                                 : act::progressTo(m_duration, m_to);
        if (copy) copy->setTag(tag());
        return copy;
    }
    std::string kindName() const override { return m_hasFrom ? "progressFromTo" : "progressTo"; }

private:
    bool m_hasFrom = false;
    float m_givenFrom = 0.f;
    float m_from = 0.f;
    float m_to = 0.f;
    ProgressNode* m_node = nullptr;  // the target, held by the action runner while running
};

Action* makeProgress(float d, bool hasFrom, float from, float to) {
    auto* a = new (std::nothrow) ProgressAction();
    if (!a) return nullptr;
    if (!a->init(d, hasFrom, from, to)) {
        a->release();
        return nullptr;
    }
    a->autorelease();
    return a;
}

}  // namespace

namespace act {

Action* progressTo(float d, float percent) { return makeProgress(d, false, 0.f, percent); }

Action* progressFromTo(float d, float fromPercent, float toPercent) {
    return makeProgress(d, true, fromPercent, toPercent);
}

}  // namespace act

ProgressNode* ProgressNode::create(SpriteNode* sprite) {
    // The qualifier is needed: a plain create would find this member function first.
    return platform::create<ProgressNode>(sprite);
}

bool ProgressNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool ProgressNode::init(SpriteNode* sprite) {
    if (!init()) return false;
    return setSprite(sprite);
}

ProgressNode::~ProgressNode() {
    if (m_sprite) m_sprite->release();
}

bool ProgressNode::setSprite(SpriteNode* sprite) {
    if (!sprite) {
        log("ProgressNode: null sprite");
        return false;
    }
    // Retaining before releasing keeps the sprite alive when the one already held is passed again.
    sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    // The size is copied once; a later change of the sprite's size does not reach this node from
    // here.
    setContentSize(sprite->contentSize());
    return true;
}

void ProgressNode::setMidpoint(const Vec2& m) {
    m_midpoint = m;
    m_midpointSet = true;
}

// Until setMidpoint is called the default follows the current type: the corner (0, 0) for a bar,
// the centre for a radial display.
Vec2 ProgressNode::midpoint() const {
    if (m_midpointSet) return m_midpoint;
    return m_type == ProgressType::Bar ? Vec2(0.f, 0.f) : Vec2(0.5f, 0.5f);
}

void ProgressNode::setBarChangeRate(const Vec2& r) {
    m_rate = r;
    m_rateSet = true;
}

Vec2 ProgressNode::barChangeRate() const { return m_rateSet ? m_rate : Vec2(1.f, 0.f); }

void ProgressNode::setPercentage(float pct) {
    // Needed ahead of the clamp: std::max(0.f, NaN) returns 0, so a NaN would silently empty the
    // display.
    if (std::isnan(pct)) {
        log("ProgressNode: NaN percentage refused");
        return;
    }
    m_percentage = std::min(100.f, std::max(0.f, pct));
}

void ProgressNode::draw(RenderRecorder& recorder) {
    if (!m_sprite) return;
    // The percentage is not passed to the recorder as an argument; describe reports it.
    recorder.addQuad(this, m_sprite->textureKey(), m_sprite->blend(),
                     m_type == ProgressType::Bar ? "progress-bar" : "progress-radial");
}

std::string ProgressNode::describe() const {
    return format("%s pct=%.4f%s", m_type == ProgressType::Bar ? "bar" : "radial",
                  static_cast<double>(m_percentage), m_reverse ? " reverse" : "");
}

}  // namespace platform
