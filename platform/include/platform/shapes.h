#pragma once
// Stand-ins for a motion trail and a node of drawn shapes. Both only record what they were given;
// at render capture each draws as primitive commands.
#include <string>
#include <vector>

#include "platform/frames.h"
#include "platform/node.h"
#include "platform/render.h"

namespace platform {

// A fading ribbon that follows its node. Recorded only.
class TrailNode : public Node {
public:
    // fade: seconds a segment lives; minSegment: shortest segment; stroke: width. `texture` is a
    // picture file ("" = untextured); null when a named texture does not resolve.
    static TrailNode* create(float fade, float minSegment, float stroke, const Color3B& color,
                             const std::string& texture);
    bool init() override;
    bool init(float fade, float minSegment, float stroke, const Color3B& color,
              const std::string& texture);
    const char* typeName() const override { return "Trail"; }

    float fade() const { return m_fade; }
    float minSegment() const { return m_minSegment; }
    float stroke() const { return m_stroke; }
    const Color3B& trailColor() const { return m_trailColor; }
    const std::string& textureFile() const { return m_textureFile; }

    void draw(RenderRecorder& recorder) override;

private:
    float m_fade = 0.f;
    float m_minSegment = 0.f;
    float m_stroke = 0.f;
    Color3B m_trailColor;
    std::string m_textureFile;
    Ref<Texture> m_texture;
};

// One recorded shape.
struct ShapePrimitive {
    enum class Kind { Dot, Line, Segment, Rect, SolidRect, Polygon, Circle, SolidCircle };
    Kind kind = Kind::Dot;
    std::vector<Vec2> points;  // dot/circle: centre; line/segment: from, to; rects: origin, dest
    float radius = 0.f;        // dot/segment/circle radius
    float borderWidth = 0.f;   // polygon border
    Color4F fill;
    Color4F border;
    int segments = 0;          // circle segments
};

// A node of drawn shapes, kept in call order until clear(). Recorded only.
class ShapeNode : public Node {
public:
    static ShapeNode* create();
    bool init() override;
    const char* typeName() const override { return "Shape"; }

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    // Fewer than three vertices are refused (logged, false).
    bool drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    // Fewer than one segment is refused (logged, false).
    bool drawCircle(const Vec2& center, float radius, int segments, const Color4F& color);
    bool drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color);
    void clear() { m_shapes.clear(); }
    const std::vector<ShapePrimitive>& shapes() const { return m_shapes; }

    // One primitive command per shape, in call order.
    void draw(RenderRecorder& recorder) override;

private:
    std::vector<ShapePrimitive> m_shapes;
};

}  // namespace platform
