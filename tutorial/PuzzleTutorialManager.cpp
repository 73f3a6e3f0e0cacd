#include "tutorial/PuzzleTutorialManager.h"

#include <new>

#include "common/LayerSingleton.h"
#include "common/SaturatingMath.h"
#include "platform/log.h"
#include "savedata/UserSaveData.h"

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

void PuzzleTutorialManager::fnTutorialDataSetting() {
    UserSaveData* save = UserSaveData::GetInstance();
    m_nLoadedStage = saturatingAdd(save ? save->getGameClearCount() : 0, 1);
    m_nStepIndex = 0;
    platform::log("[PuzzleTutorialManager] fnTutorialDataSetting %d", m_nLoadedStage);
}

void PuzzleTutorialManager::fnStageFocusTutorialSetting() {
    if (m_bTutorialBusy) return;
    // No stage has step data until the stage tutorial table is read.
    platform::log("[PuzzleTutorialManager] fnStageFocusTutorialSetting %d", m_nStepIndex);
}
