#include "tutorial/ProductionManager.h"

#include <new>

#include "app/GameManager.h"
#include "common/LayerSingleton.h"
#include "platform/log.h"

ProductionManager* ProductionManager::m_pInstance = nullptr;

ProductionManager::ProductionManager() = default;

ProductionManager::~ProductionManager() {
    if (m_pCurrentProduction) m_pCurrentProduction->release();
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
    ProductionManager* manager = createLayerSingleton(
        m_pInstance, [] { return new (std::nothrow) ProductionManager(); }, LayerAllocFailure::kLogged);
    // The layer is autoreleased: the root layer's child reference is the only one kept.
    if (manager) root->addChild(manager, kRootLayerZ);
    return manager;
}

bool ProductionManager::init() { return platform::LayerNode::init(); }

bool ProductionManager::fnProductionPlaying(bool) const {
    return m_pCurrentProduction && m_pCurrentProduction->isVisible();
}

void ProductionManager::setCurrentProduction(platform::Node* production) {
    if (production) production->retain();
    if (m_pCurrentProduction) m_pCurrentProduction->release();
    m_pCurrentProduction = production;
}
