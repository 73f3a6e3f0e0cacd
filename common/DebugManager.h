#pragma once
// The debug drawing layer: a process-wide singleton layer whose drawing operations take a node,
// the shape's points, size or radius, a colour and further numbers, and draw nothing. Nothing in
// the game makes the instance; it keeps the singleton life cycle of the other managers so a build
// that wants debug shapes has the place for them.
#include "platform/geometry.h"
#include "platform/node.h"

class DebugManager : public platform::LayerNode {
public:
    // Made on first use ("m_pInstance: %d", then "m_pInstance init"; "m_pInstance not init" and
    // null when the layer's initialisation fails).
    static DebugManager* GetInstance();
    // The instance, or null while none exists; never makes one.
    static DebugManager* PeekInstance();
    // Removes the instance from its parent with clean-up; false when there is none.
    static bool DestroyInstance();

    const char* typeName() const override { return "DebugManager"; }

    // The drawing operations; each does nothing.
    void DrawLine(platform::Node* node, const platform::Vec2& from, const platform::Vec2& to,
                  const platform::Color4F& colour, float width);
    void DrawRect(platform::Node* node, const platform::Vec2& origin, const platform::Size& size,
                  const platform::Color4F& colour, float width);
    void DrawRect(platform::Node* node, platform::Node* other, const platform::Vec2& origin,
                  const platform::Size& size, const platform::Color4F& colour, float width);
    void DrawCircle(platform::Node* node, const platform::Vec2& centre, float radius, const platform::Color4F& colour,
                    float width, int segments);
    void DrawLineUpdate(platform::Node* node, const platform::Vec2& from, const platform::Vec2& to,
                        const platform::Color4F& colour, float width);
    void DrawRectUpdate(platform::Node* node, const platform::Vec2& origin, const platform::Size& size,
                        const platform::Color4F& colour, float width);
    void DrawRectUpdate(platform::Node* node, platform::Node* other, const platform::Vec2& origin,
                        const platform::Size& size, const platform::Color4F& colour, float width);
    void DrawCircleUpdate(platform::Node* node, const platform::Vec2& centre, float radius,
                          const platform::Color4F& colour, float width, int segments);

protected:
    DebugManager() = default;
    ~DebugManager() override;

private:
    static DebugManager* m_pInstance;
};
