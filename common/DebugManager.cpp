// The debug drawing layer's singleton life cycle; its drawing operations draw nothing.
#include "common/DebugManager.h"

#include <new>

#include "common/LayerSingleton.h"

// Null until GetInstance makes the layer, and null again after a failed initialisation,
// DestroyInstance or the destructor.
DebugManager* DebugManager::m_pInstance = nullptr;

DebugManager* DebugManager::GetInstance() {
    // The constructor is protected, so the allocation is written in this lambda, inside a member,
    // and the shared template only calls it.
    return createLayerSingleton(m_pInstance, [] { return new (std::nothrow) DebugManager(); });
}

DebugManager* DebugManager::PeekInstance() { return m_pInstance; }

// The helper clears the pointer before it removes the layer, so a GetInstance call made during the
// removal creates a new layer.
bool DebugManager::DestroyInstance() { return destroyLayerSingleton(m_pInstance); }

// The comparison matters when an old layer is freed after a new one has been made: the old one
// must not clear the pointer to its successor.
DebugManager::~DebugManager() {
    // Freed by the node tree: a later GetInstance makes a new one instead of reaching freed memory.
    if (m_pInstance == this) m_pInstance = nullptr;
}

// This and the operations below read none of their arguments, so a null node is accepted.
void DebugManager::DrawLine(platform::Node*, const platform::Vec2&, const platform::Vec2&, const platform::Color4F&,
                            float) {}
void DebugManager::DrawRect(platform::Node*, const platform::Vec2&, const platform::Size&, const platform::Color4F&,
                            float) {}
void DebugManager::DrawRect(platform::Node*, platform::Node*, const platform::Vec2&, const platform::Size&,
                            const platform::Color4F&, float) {}
void DebugManager::DrawCircle(platform::Node*, const platform::Vec2&, float, const platform::Color4F&, float, int) {}
void DebugManager::DrawLineUpdate(platform::Node*, const platform::Vec2&, const platform::Vec2&,
                                  const platform::Color4F&, float) {}
void DebugManager::DrawRectUpdate(platform::Node*, const platform::Vec2&, const platform::Size&,
                                  const platform::Color4F&, float) {}
void DebugManager::DrawRectUpdate(platform::Node*, platform::Node*, const platform::Vec2&, const platform::Size&,
                                  const platform::Color4F&, float) {}
void DebugManager::DrawCircleUpdate(platform::Node*, const platform::Vec2&, float, const platform::Color4F&, float,
                                    int) {}
