#include "tutorial/ProductionManager.h"

#include <cstdint>
#include <new>

#include "app/GameManager.h"
#include "platform/log.h"

ProductionManager* ProductionManager::m_pInstance = nullptr;

namespace {
// The low 32 bits of a pointer, as the instance log line shows it.
int pointerLowBits(const void* p) {
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)));
}
}  // namespace

ProductionManager::ProductionManager() = default;

ProductionManager::~ProductionManager() {
    if (m_pInstance == this) m_pInstance = nullptr;
}

ProductionManager* ProductionManager::getShareGameProductionMgr() {
    if (m_pInstance) return m_pInstance;
    // The production stands under the root game layer; it is never what makes that layer.
    GameManager* root = GameManager::PeekInstance();
    if (!root) {
        platform::log("ProductionManager: no root game layer yet");
        return nullptr;
    }
    ProductionManager* manager = new (std::nothrow) ProductionManager();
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
    // The root layer's child reference is the only one kept.
    manager->autorelease();
    root->addChild(manager, kRootLayerZ);
    return manager;
}

bool ProductionManager::init() { return platform::LayerNode::init(); }
