// Overlay 12's stand-in: the box-skeleton reference and a show that only names itself.
#include "fx/SceneCompleteFx.h"

#include "platform/log.h"
#include "platform/object.h"

SceneCompleteFx* SceneCompleteFx::create() { return platform::create<SceneCompleteFx>(); }

void SceneCompleteFx::RunSceneCompleteFx(const std::vector<int>& rewards) {
    platform::log("[FxManager] overlay 12 RunSceneCompleteFx (%d kinds)", static_cast<int>(rewards.size()));
}

void SceneCompleteFx::RunFxCompleteTaskLevel() {}
void SceneCompleteFx::onEnter() { BaseFx::onEnter(); }
void SceneCompleteFx::onExit() { BaseFx::onExit(); }
bool SceneCompleteFx::onTouchBegan(platform::Touch&) { return true; }
void SceneCompleteFx::onTouchEnded(platform::Touch&) {}
void SceneCompleteFx::onTouchMoved(platform::Touch&) {}
void SceneCompleteFx::onTouchCancelled(platform::Touch&) {}
void SceneCompleteFx::onKeyReleased(int, platform::KeyEvent&) {}
void SceneCompleteFx::initBoxSpine() {}
void SceneCompleteFx::showContinueLabel(bool) {}
void SceneCompleteFx::stopOpenLabelAction() {}
void SceneCompleteFx::BuildAllAction() {}
void SceneCompleteFx::showBackBG(bool) {}
void SceneCompleteFx::createArriveParticle(const platform::Vec2&) {}
void SceneCompleteFx::initOkLB() {}
void SceneCompleteFx::initContinueLabel() {}
void SceneCompleteFx::continueTap() {}
