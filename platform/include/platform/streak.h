#pragma once
// The motion streak: the fading ribbon that follows a moving node. It is the recorded trail of
// shapes.h with the trail itself kept: nothing is drawn headless, but the points the ribbon would
// pass through are sampled, so a flight can be checked.
//
// Trail rules, counted in the node's own per-frame updates (one update = one step of kFrameDt):
//   - each update first drops the points whose age has reached the fade time
//     (age steps * dt + 1e-6 >= fade), then samples the node's world position (its position in
//     its parent converted to world; the position itself without a parent);
//   - the sample becomes a new point only when the trail is empty or the sample lies at least the
//     minimum segment from the newest point.
// Settings and the texture look-up are the trail's: a picture that does not resolve gives null
// (the texture store logs it), "" is untextured. At render capture it records one custom command
// and counts no draw call.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/render.h"
#include "platform/shapes.h"

namespace platform {

class MotionStreakNode : public TrailNode {
public:
    struct TrailPoint {
        Vec2 position;           // world position when sampled
        std::uint64_t step = 0;  // the node's own update count when sampled
    };

    // Fade time in seconds, minimum segment and stroke width in units, the ribbon's colour and
    // picture.
    static MotionStreakNode* create(float fade, float minSeg, float stroke, const Color3B& color,
                                    const std::string& texture);
    const char* typeName() const override { return "MotionStreak"; }

    // The trail, oldest point first.
    const std::vector<TrailPoint>& trail() const { return m_trail; }
    // Own updates counted since the node was made.
    std::uint64_t elapsedSteps() const { return m_steps; }

    // Registers the per-frame update (priority 0) if it is not registered yet.
    void onEnter() override;
    // Ages the trail, then samples the world position.
    void update(float dt) override;
    // One custom command, no draw call.
    void draw(RenderRecorder& recorder) override;
    std::string describe() const override;

private:
    std::vector<TrailPoint> m_trail;
    std::uint64_t m_steps = 0;
};

}  // namespace platform
