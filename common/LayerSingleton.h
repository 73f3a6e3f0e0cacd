#pragma once
// The make-on-first-use and destroy steps shared by the process-wide singleton layers. Each class
// keeps its own static pointer and public GetInstance / DestroyInstance and calls these with it.
//
// The creation log line "m_pInstance: %d" carries a creation count shared by every layer
// singleton (1 for the first layer made in the process, then 2, ...), never address bits.
#include "platform/log.h"

// The number of layer singletons made so far in this process (failed initialisations included).
namespace layer_singleton_detail {
inline int g_nCreated = 0;
}  // namespace layer_singleton_detail
inline int layerCreationCount() { return layer_singleton_detail::g_nCreated; }

// Whether a failed allocation is logged as "m_pInstance not init" or passes silently.
enum class LayerAllocFailure { kSilent, kLogged };

// Returns `instance` when it is set. Otherwise makes the layer with `make` (a call that returns
// `new (std::nothrow) T()`, written where the constructor is reachable), stores it in `instance`
// before its initialisation, so that anything the initialisation creates reaches this instance,
// and runs `init()`. A failed initialisation releases the layer, clears `instance` and yields
// null (a later call tries again); a successful one autoreleases the layer.
template <class T, class Make>
T* createLayerSingleton(T*& instance, Make make, LayerAllocFailure onAllocFailure = LayerAllocFailure::kSilent) {
    if (instance) return instance;
    T* layer = make();
    if (!layer) {
        if (onAllocFailure == LayerAllocFailure::kLogged) platform::log("m_pInstance not init");
        return nullptr;
    }
    instance = layer;
    platform::log("m_pInstance: %d", ++layer_singleton_detail::g_nCreated);
    if (!layer->init()) {
        platform::log("m_pInstance not init");
        instance = nullptr;
        layer->release();
        return nullptr;
    }
    platform::log("m_pInstance init");
    layer->autorelease();
    return layer;
}

// Clears `instance` and removes the layer from its parent with clean-up (nothing to remove when
// it has no parent); false when there is no instance.
template <class T>
bool destroyLayerSingleton(T*& instance) {
    if (!instance) return false;
    T* layer = instance;
    instance = nullptr;
    layer->removeFromParentAndCleanup(true);
    return true;
}
