#pragma once
// Read-backs the overlay tests share: the HUD's front dark back, the animation on a skeleton's
// track 0 and the particle systems directly under a node.
#include <string>
#include <vector>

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

}  // namespace velmora::test
