// The motion streak: the sampled trail and its render record (settings come from TrailNode).
#include "platform/streak.h"

#include <cstddef>

#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

// Absorbs rounding when a step count times the frame length is compared with the fade time;
// without it a point that is exactly due could stay one update longer.
constexpr double kEpsilon = 1e-6;

}  // namespace

MotionStreakNode* MotionStreakNode::create(float fade, float minSeg, float stroke, const Color3B& color,
                                           const std::string& texture) {
    return platform::create<MotionStreakNode>(fade, minSeg, stroke, color, texture);
}

// The guard keeps a node that enters again with its update still scheduled from scheduling it
// twice.
void MotionStreakNode::onEnter() {
    TrailNode::onEnter();
    if (!isUpdateScheduled()) scheduleUpdate(0);
}

// Ages are counted in updates and the time passed in is ignored. New points go to the back with a
// later step, so the search for faded ones stops at the first that is still fresh.
void MotionStreakNode::update(float) {
    ++m_steps;
    std::size_t faded = 0;
    while (faded < m_trail.size() &&
           static_cast<double>(m_steps - m_trail[faded].step) * kFrameDtD + kEpsilon >= static_cast<double>(fade())) {
        ++faded;
    }
    m_trail.erase(m_trail.begin(), m_trail.begin() + static_cast<std::ptrdiff_t>(faded));

    // Pruning comes first: if it empties the trail, the current place is added whatever the
    // distance, so an update leaves at least one point.
    const Vec2 world = parent() ? parent()->toWorld(position()) : position();
    if (m_trail.empty() || world.distance(m_trail.back().position) >= minSegment()) {
        m_trail.push_back(TrailPoint{world, m_steps});
    }
}

void MotionStreakNode::draw(RenderRecorder& recorder) { recorder.addCustom(this, globalZOrder(), nullptr, 0); }

std::string MotionStreakNode::describe() const {
    return format("streak fade=%.3f minSegment=%.2f stroke=%.2f points=%zu texture=%s", static_cast<double>(fade()),
                  static_cast<double>(minSegment()), static_cast<double>(stroke()), m_trail.size(),
                  textureFile().c_str());
}

}  // namespace platform
