// The preloaded particle bursts of the board's effects: the balloon's paper, the pinwheel's and
// the dynamite cake's ring, each made from the definition read at start-up instead of the file.
//
// Invariants: a burst sits on this layer at local z kPreloadedBurstZ with global z
// kPreloadedBurstGlobalZ, at the layer point of the given world point, and removes itself when
// finished; an empty definition (a file that did not read) makes nothing.
#include "fx/FxManager.h"
#include "platform/log.h"
#include "platform/particle.h"

void FxManager::makePreloadedBurst(const platform::ValueMap& definition, const platform::Vec2& worldPoint,
                                   const char* what) {
    if (definition.empty()) {
        platform::log("[FxManager] %s: no particle definition; no burst", what);
        return;
    }
    platform::ParticleNode* particle = platform::ParticleNode::createFromMap(definition);
    if (!particle) {
        platform::log("[FxManager] %s: no particle system", what);
        return;
    }
    particle->setPosition(toLocal(worldPoint));
    particle->setGlobalZOrder(kPreloadedBurstGlobalZ);
    particle->setAutoRemoveOnFinish(true);
    addChild(particle, kPreloadedBurstZ);
}

void FxManager::makeParticleForBalloon(const platform::Vec2& worldPoint) {
    makePreloadedBurst(m_mapParticlePaper, worldPoint, "makeParticleForBalloon");
}

void FxManager::MakeParticleForPinwheel(const platform::Vec2& worldPoint) {
    makePreloadedBurst(m_mapParticlePinwheelSmall, worldPoint, "MakeParticleForPinwheel");
}

void FxManager::MakeParticleForDynamite(const platform::Vec2& worldPoint) {
    makePreloadedBurst(m_mapParticleExpRing, worldPoint, "MakeParticleForDynamite");
}
