// The label layer's singleton life cycle.
#include "common/LabelManager.h"

#include <new>

#include "common/LayerSingleton.h"

LabelManager* LabelManager::m_pInstance = nullptr;

LabelManager* LabelManager::GetInstance() {
    return createLayerSingleton(m_pInstance, [] { return new (std::nothrow) LabelManager(); });
}

LabelManager* LabelManager::PeekInstance() { return m_pInstance; }

bool LabelManager::DestroyInstance() { return destroyLayerSingleton(m_pInstance); }

LabelManager::~LabelManager() {
    // Freed by the node tree: a later GetInstance makes a new one instead of reaching freed memory.
    if (m_pInstance == this) m_pInstance = nullptr;
}
