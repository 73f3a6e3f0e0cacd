// The base of the home cat's states: the empty Change hook and the silent teleport smoke.
//
// Invariant: a finished smoke system removes itself from the scene, so teleports leave nothing
// behind.
#include "home/CatState.h"

#include "platform/log.h"
#include "platform/particle.h"

namespace {

constexpr const char* kSmokeParticles = "Particles/Cat_Teleport_Smoke.plist";

}  // namespace

void CatState::Change(Cat*) {}

void CatState::showCatSmoke(Cat* cat) {
    if (!cat || !cat->GetShow()) return;
    platform::Node* parent = cat->parent();
    if (!parent) return;
    platform::ParticleNode* smoke = platform::ParticleNode::createFromFile(kSmokeParticles);
    if (!smoke) {
        platform::log("[Cat] smoke \"%s\" does not load", kSmokeParticles);
        return;
    }
    smoke->setAutoRemoveOnFinish(true);
    smoke->setPosition(cat->position());
    parent->addChild(smoke);
}
