// The turning rays behind a centre picture (see TurningRays.h).
#include "events/TurningRays.h"

#include "platform/action.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace turningrays {
namespace {
// One turn step of the endless rotation.
constexpr float kTurnStepSeconds = 1.f;
}  // namespace

tRays AddTurningRays(platform::Node* picture, const char* owner) {
    tRays rays{nullptr, nullptr};
    if (!picture) {
        platform::log("%s: no picture for the turning rays", owner);
        return rays;
    }
    platform::SpriteNode* forward = platform::SpriteNode::createWithFrameName(kRayFrame);
    platform::SpriteNode* backward = platform::SpriteNode::createWithFrameName(kRayFrame);
    // Both sprites are checked before either is attached, so the picture never ends up with a
    // single ray.
    if (!forward || !backward) {
        platform::log("%s: no picture %s", owner, kRayFrame);
        return rays;
    }
    const platform::Size& size = picture->contentSize();
    // Half the content size, in the picture's own coordinates: 200 by 100 gives (100, 50). It is
    // computed once, so a later resize does not recentre the rays.
    const platform::Vec2 centre(size.width / 2.f, size.height / 2.f);
    const float turns[] = {kTurnPerSecond, -kTurnPerSecond};
    platform::SpriteNode* pair[] = {forward, backward};
    for (int i = 0; i < 2; ++i) {
        pair[i]->setPosition(centre);
        picture->addChild(pair[i], kRaysZ);
        // Each repeat turns on from the angle reached, 30 degrees a step, so a full circle takes
        // 12 steps. The angle is not scaled by the step time: changing kTurnStepSeconds changes
        // the speed.
        pair[i]->run(act::forever(act::rotateBy(kTurnStepSeconds, turns[i])));
    }
    rays = {forward, backward};
    return rays;
}

}  // namespace turningrays
