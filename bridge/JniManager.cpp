#include "bridge/JniManager.h"

#include <cstdint>
#include <new>
#include <optional>

#include "platform/java.h"
#include "platform/log.h"

JniManager* JniManager::m_pInstance = nullptr;

JniManager* JniManager::GetInstance() {
    if (m_pInstance) return m_pInstance;
    JniManager* layer = new (std::nothrow) JniManager();
    if (!layer) return nullptr;
    // Stored before the initialisation, so that anything it creates reaches this instance.
    m_pInstance = layer;
    platform::log("m_pInstance: %d",
                  static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(layer))));
    if (!layer->init()) {
        platform::log("m_pInstance not init");
        m_pInstance = nullptr;
        layer->release();
        return nullptr;
    }
    platform::log("m_pInstance init");
    layer->autorelease();
    return layer;
}

bool JniManager::DestroyInstance() {
    if (!m_pInstance) return false;
    JniManager* layer = m_pInstance;
    m_pInstance = nullptr;
    layer->removeFromParentAndCleanup(true);
    return true;
}

bool JniManager::init() {
    return platform::LayerNode::init();
}

JniManager::~JniManager() {
    // Freed by the node tree: a later GetInstance makes a new one instead of reaching freed memory.
    if (m_pInstance == this) m_pInstance = nullptr;
}

std::string JniManager::GetCurrentCountry() {
    const std::optional<std::string> country = platform::java().callStatic<std::string>(
        platform::kActivityClass, "getLocaleInfo", "()Ljava/lang/String;");
    return country.value_or(std::string());
}
