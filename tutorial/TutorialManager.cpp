#include "tutorial/TutorialManager.h"

#include <cstdint>
#include <new>

#include "platform/log.h"

TutorialManager* TutorialManager::m_pInstance = nullptr;

namespace {
// The low 32 bits of a pointer, as the instance log line shows it.
int pointerLowBits(const void* p) {
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)));
}
}  // namespace

TutorialManager::TutorialManager() = default;

TutorialManager::~TutorialManager() {
    if (m_pInstance == this) m_pInstance = nullptr;
}

TutorialManager* TutorialManager::GetInstance() {
    if (m_pInstance) return m_pInstance;
    TutorialManager* manager = new (std::nothrow) TutorialManager();
    if (!manager) {
        platform::log("m_pInstance not init");
        return nullptr;
    }
    m_pInstance = manager;
    platform::log("m_pInstance: %d", pointerLowBits(manager));
    if (!manager->init()) {
        platform::log("m_pInstance not init");
        m_pInstance = nullptr;
        manager->release();
        return nullptr;
    }
    platform::log("m_pInstance init");
    manager->autorelease();
    return manager;
}

bool TutorialManager::DestroyInstance() {
    TutorialManager* manager = m_pInstance;
    if (!manager) return false;
    m_pInstance = nullptr;
    if (manager->parent()) manager->removeFromParentAndCleanup(true);
    return true;
}

bool TutorialManager::init() { return platform::LayerNode::init(); }

void TutorialManager::StartTutorial(DataInfo::eOpenInfo openInfo) {
    platform::log("[TutorialManager] StartTutorial %d", static_cast<int>(openInfo));
    m_nLastStartedTutorial = static_cast<int>(openInfo);
}
