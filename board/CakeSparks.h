#pragma once
// The dynamite cake's sparks, as both boards draw them: each fallen fuse carries a small spark
// named "Light"; when the last fuse falls every small spark turns into the big one in its place.
//
// Invariants: only the cake picture's own children change; a fuse without a spark is left alone,
// and a big spark that cannot be made leaves its fuse without one.
#include <vector>

#include "platform/node.h"
#include "platform/particle.h"

namespace cake_sparks {

constexpr const char* kLightName = "Light";
constexpr const char* kSmallSpark = "Particles/spark.plist";
constexpr const char* kBigSpark = "Particles/spick.plist";
constexpr float kSmallSparkScale = 0.1f;
constexpr float kBigSparkScale = 0.2f;

// Replaces the small spark of every fuse of `cake` by the big one at the same place.
inline void turnSparksBig(platform::Node* cake) {
    if (!cake) return;
    // A copy: the fuses stay, only their children change, but the list is not ours to hold.
    const std::vector<platform::Node*> fuses = cake->children();
    for (platform::Node* fuse : fuses) {
        platform::Node* light = fuse->childByName(kLightName);
        if (!light) continue;
        const platform::Vec2 position = light->position();
        light->removeFromParentAndCleanup(true);
        if (platform::ParticleNode* big = platform::ParticleNode::createFromFile(kBigSpark)) {
            big->setPosition(position);
            big->setScale(kBigSparkScale);
            fuse->addChild(big, 0);
        }
    }
}

}  // namespace cake_sparks
