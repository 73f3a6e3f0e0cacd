#pragma once
// The make-on-first-use and destroy steps shared by the process-wide singleton layers. Each class
// keeps its own static pointer and public GetInstance / DestroyInstance and calls these with it.
#include <cstdint>

#include "platform/log.h"

// The low 32 bits of a pointer, as the instance log line shows it.
inline int pointerLowBits(const void* p) {
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)));
}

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
    platform::log("m_pInstance: %d", pointerLowBits(layer));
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
