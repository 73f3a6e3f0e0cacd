#include "tutorial/TutorialManager.h"

#include <new>

#include "common/LayerSingleton.h"
#include "platform/log.h"

TutorialManager* TutorialManager::m_pInstance = nullptr;

TutorialManager::TutorialManager() = default;

TutorialManager::~TutorialManager() {
    if (m_pInstance == this) m_pInstance = nullptr;
}

TutorialManager* TutorialManager::GetInstance() {
    return createLayerSingleton(
        m_pInstance, [] { return new (std::nothrow) TutorialManager(); }, LayerAllocFailure::kLogged);
}

bool TutorialManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

bool TutorialManager::init() { return platform::LayerNode::init(); }

void TutorialManager::StartTutorial(DataInfo::eOpenInfo openInfo) {
    platform::log("[TutorialManager] StartTutorial %d", static_cast<int>(openInfo));
    m_nLastStartedTutorial = static_cast<int>(openInfo);
}
