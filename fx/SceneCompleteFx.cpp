// Overlay 12's shell: the box-skeleton reference and a show that only names itself.
#include "fx/SceneCompleteFx.h"

#include "platform/log.h"
#include "platform/object.h"

SceneCompleteFx* SceneCompleteFx::create() { return platform::create<SceneCompleteFx>(); }

void SceneCompleteFx::RunSceneCompleteFx(const std::vector<int>& rewards) {
    platform::log("[FxManager] overlay 12 RunSceneCompleteFx (%d kinds)", static_cast<int>(rewards.size()));
}
