#include "tutorial/PuzzleTutorialManager.h"

#include <new>

#include "common/LayerSingleton.h"
#include "platform/log.h"

PuzzleTutorialManager* PuzzleTutorialManager::m_pInstance = nullptr;

PuzzleTutorialManager::PuzzleTutorialManager() = default;

PuzzleTutorialManager::~PuzzleTutorialManager() {
    if (m_pInstance == this) m_pInstance = nullptr;
}

PuzzleTutorialManager* PuzzleTutorialManager::GetInstance() {
    return createLayerSingleton(
        m_pInstance, [] { return new (std::nothrow) PuzzleTutorialManager(); }, LayerAllocFailure::kLogged);
}

bool PuzzleTutorialManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

bool PuzzleTutorialManager::init() { return platform::LayerNode::init(); }

// No stage has tutorial data until the stage tutorial table is read.
bool PuzzleTutorialManager::fnGetStageFocusTutorialCheck() const { return false; }

void PuzzleTutorialManager::fnTouchBegan(const platform::Vec2& location) {
    platform::log("[PuzzleTutorialManager] fnTouchBegan %.1f %.1f", location.x, location.y);
}

void PuzzleTutorialManager::fnTouchMoved(const platform::Vec2& location) {
    platform::log("[PuzzleTutorialManager] fnTouchMoved %.1f %.1f", location.x, location.y);
}

void PuzzleTutorialManager::fnTouchEnded(const platform::Vec2& location) {
    platform::log("[PuzzleTutorialManager] fnTouchEnded %.1f %.1f", location.x, location.y);
}
