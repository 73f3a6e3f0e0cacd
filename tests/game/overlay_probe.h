#pragma once
// Read-backs the overlay tests share: the HUD's front dark back, the animation on a skeleton's
// track 0, the particle systems directly under a node, and the check of a pass lock's opening step
// (the lock overlays share that step).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud/MainHud.h"
#include "platform/particle.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace velmora::test {

// The HUD's front dark back; null before the HUD is built.
inline platform::SpriteNode* hudFrontBack() {
    UIManager* ui = UIManager::GetInstance();
    MainHud* hud = ui ? ui->getMainHud() : nullptr;
    return hud ? hud->getFrontBackBG() : nullptr;
}

// The name of the animation playing on track 0; empty when none plays.
inline std::string track0Name(const platform::SkeletonNode* skeleton) {
    const platform::TrackState* t = skeleton ? skeleton->current(0) : nullptr;
    return t ? t->name() : std::string();
}

// The particle systems that are direct children of `parent`, in child order.
inline std::vector<platform::ParticleNode*> particlesUnder(platform::Node* parent) {
    std::vector<platform::ParticleNode*> out;
    for (platform::Node* n : parent->children())
        if (auto* p = dynamic_cast<platform::ParticleNode*>(n)) out.push_back(p);
    return out;
}

// The lock's opening as `overlay` shows it: "2" once on track 0 with "3" looping after it, and one
// twinkle on the overlay that removes itself, at local z 3 and global z 3, at (x, y).
inline void expectLockOpening(const platform::SkeletonNode* lock, platform::Node* overlay, float x, float y) {
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(track0Name(lock), "2");
    ASSERT_NE(lock->current(0), nullptr);
    EXPECT_FALSE(lock->current(0)->loop());
    const std::vector<platform::TrackState*> queued = lock->queued(0);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued.front()->name(), "3");
    EXPECT_TRUE(queued.front()->loop());
    const std::vector<platform::ParticleNode*> twinkles = particlesUnder(overlay);
    ASSERT_EQ(twinkles.size(), 1u);
    EXPECT_TRUE(twinkles.front()->isAutoRemoveOnFinish());
    EXPECT_EQ(twinkles.front()->localZOrder(), 3);
    EXPECT_FLOAT_EQ(twinkles.front()->globalZOrder(), 3.f);
    EXPECT_FLOAT_EQ(twinkles.front()->position().x, x);
    EXPECT_FLOAT_EQ(twinkles.front()->position().y, y);
}

}  // namespace velmora::test
