#include "tutorial/PuzzleTutorialManager.h"

#include <cstdint>
#include <new>

#include "platform/log.h"

PuzzleTutorialManager* PuzzleTutorialManager::m_pInstance = nullptr;

namespace {
// The low 32 bits of a pointer, as the instance log line shows it.
int pointerLowBits(const void* p) {
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)));
}
}  // namespace

PuzzleTutorialManager::PuzzleTutorialManager() = default;

PuzzleTutorialManager::~PuzzleTutorialManager() {
    if (m_pInstance == this) m_pInstance = nullptr;
}

PuzzleTutorialManager* PuzzleTutorialManager::GetInstance() {
    if (m_pInstance) return m_pInstance;
    PuzzleTutorialManager* manager = new (std::nothrow) PuzzleTutorialManager();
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

bool PuzzleTutorialManager::DestroyInstance() {
    PuzzleTutorialManager* manager = m_pInstance;
    if (!manager) return false;
    m_pInstance = nullptr;
    if (manager->parent()) manager->removeFromParentAndCleanup(true);
    return true;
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
