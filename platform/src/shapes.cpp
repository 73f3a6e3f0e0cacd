// Trail and shape stand-ins: they record what they are given and draw as primitives.
#include "platform/shapes.h"

#include "platform/log.h"

namespace platform {
namespace {

// Fixed to three decimals, so equal colours give equal text: 1, 0.5, 0, 1 becomes
// (1.000,0.500,0.000,1.000). Colours that differ by less than the rounding look the same.
std::string colourText(const Color4F& c) {
    return format("(%.3f,%.3f,%.3f,%.3f)", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
}

std::string pointText(const Vec2& p) {
    return format("(%.2f,%.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
}

// Builds the detail text of one shape. Each kind prints just the fields its draw method fills in,
// so the two must change together: a colour put in fill for a Line would not show up, because that
// case reads border.
std::string primitiveText(const ShapePrimitive& s) {
    using K = ShapePrimitive::Kind;
    std::string points;
    // Joined without a separator, as the brackets already part them: a line from 0,0 to 10,5
    // starts with "line (0.00,0.00)(10.00,5.00)".
    for (const Vec2& p : s.points) points += pointText(p);
    const double r = s.radius;
    switch (s.kind) {
        case K::Dot: return format("dot %s r=%.2f fill=%s", points.c_str(), r, colourText(s.fill).c_str());
        case K::Line: return format("line %s colour=%s", points.c_str(), colourText(s.border).c_str());
        case K::Segment:
            return format("segment %s r=%.2f fill=%s", points.c_str(), r, colourText(s.fill).c_str());
        case K::Rect: return format("rect %s colour=%s", points.c_str(), colourText(s.border).c_str());
        case K::SolidRect:
            return format("solidRect %s fill=%s", points.c_str(), colourText(s.fill).c_str());
        case K::Polygon:
            return format("polygon %s fill=%s border=%.2f %s", points.c_str(), colourText(s.fill).c_str(),
                          static_cast<double>(s.borderWidth), colourText(s.border).c_str());
        case K::Circle:
            return format("circle %s r=%.2f segments=%d colour=%s", points.c_str(), r, s.segments,
                          colourText(s.border).c_str());
        case K::SolidCircle:
            return format("solidCircle %s r=%.2f segments=%d fill=%s", points.c_str(), r, s.segments,
                          colourText(s.fill).c_str());
    }
    // Reached just for a kind that no case handles. Without a default label, compilers that check
    // enum switches can point out a newly added kind.
    return "shape";
}

}  // namespace

// ---- TrailNode ------------------------------------------------------------------------------

TrailNode* TrailNode::create(float fade, float minSegment, float stroke, const Color3B& color,
                             const std::string& texture) {
    // The qualifier is needed: inside the class, a plain create would find this member function
    // and not the template in the namespace.
    return platform::create<TrailNode>(fade, minSegment, stroke, color, texture);
}

bool TrailNode::init() { return Node::init(); }

bool TrailNode::init(float fade, float minSegment, float stroke, const Color3B& color,
                     const std::string& texture) {
    if (!init()) return false;
    // An empty name means a trail without a picture and is not an error. A name that does not
    // resolve fails the whole init before the trail settings are stored.
    if (!texture.empty()) {
        Texture* tex = textureStore().addImage(texture);  // logs a picture that does not resolve
        if (!tex) return false;
        m_texture = tex;
    }
    m_fade = fade;
    m_minSegment = minSegment;
    m_stroke = stroke;
    m_trailColor = color;
    m_textureFile = texture;
    return true;
}

// Adds one record holding the settings, not the path the trail has covered. As a primitive it
// leaves the draw-call and vertex totals unchanged.
void TrailNode::draw(RenderRecorder& recorder) {
    recorder.addPrimitive(
        this, format("trail fade=%.3f minSegment=%.2f stroke=%.2f colour=(%d,%d,%d) texture=%s",
                     static_cast<double>(m_fade), static_cast<double>(m_minSegment),
                     static_cast<double>(m_stroke), m_trailColor.r, m_trailColor.g, m_trailColor.b,
                     m_textureFile.c_str()));
}

// ---- ShapeNode ------------------------------------------------------------------------------

ShapeNode* ShapeNode::create() { return platform::create<ShapeNode>(); }

bool ShapeNode::init() { return Node::init(); }

// Nothing is drawn at this point. Like the other draw methods below, it appends to m_shapes, and
// draw reports the shape in every pass for as long as it stays in the list.
void ShapeNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    ShapePrimitive s;
    s.kind = ShapePrimitive::Kind::Dot;
    s.points = {pos};
    s.radius = radius;
    s.fill = color;
    m_shapes.push_back(s);
}

void ShapeNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    ShapePrimitive s;
    s.kind = ShapePrimitive::Kind::Line;
    s.points = {from, to};
    // Lines and outlined shapes carry their colour in border, while dots, segments and solid
    // shapes use fill; primitiveText reads them the same way.
    s.border = color;
    m_shapes.push_back(s);
}

void ShapeNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    ShapePrimitive s;
    s.kind = ShapePrimitive::Kind::Segment;
    s.points = {from, to};
    s.radius = radius;
    s.fill = color;
    m_shapes.push_back(s);
}

void ShapeNode::drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
    ShapePrimitive s;
    s.kind = ShapePrimitive::Kind::Rect;
    // The corners are kept in the order given, without sorting: 10,10 and 0,0 are printed that way
    // round.
    s.points = {origin, dest};
    s.border = color;
    m_shapes.push_back(s);
}

void ShapeNode::drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
    ShapePrimitive s;
    s.kind = ShapePrimitive::Kind::SolidRect;
    s.points = {origin, dest};
    s.fill = color;
    m_shapes.push_back(s);
}

bool ShapeNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                            const Color4F& border) {
    // Refused before anything is appended, so the list is unchanged and the caller learns of it
    // from the result alone. Three vertices are the smallest accepted polygon.
    if (vertices.size() < 3) {
        log("ShapeNode: a polygon needs three vertices, got %zu", vertices.size());
        return false;
    }
    ShapePrimitive s;
    s.kind = ShapePrimitive::Kind::Polygon;
    // A copy, so the caller may reuse or change its vector afterwards.
    s.points = vertices;
    s.fill = fill;
    s.borderWidth = borderWidth;
    s.border = border;
    m_shapes.push_back(s);
    return true;
}

bool ShapeNode::drawCircle(const Vec2& center, float radius, int segments, const Color4F& color) {
    // Zero and negative counts are refused; 1 is accepted. The count is just recorded, and no
    // outline points are computed from it: the shape keeps its centre as its single point.
    if (segments < 1) {
        log("ShapeNode: a circle needs at least one segment, got %d", segments);
        return false;
    }
    ShapePrimitive s;
    s.kind = ShapePrimitive::Kind::Circle;
    s.points = {center};
    s.radius = radius;
    s.segments = segments;
    s.border = color;
    m_shapes.push_back(s);
    return true;
}

bool ShapeNode::drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color) {
    if (segments < 1) {
        log("ShapeNode: a circle needs at least one segment, got %d", segments);
        return false;
    }
    ShapePrimitive s;
    s.kind = ShapePrimitive::Kind::SolidCircle;
    s.points = {center};
    s.radius = radius;
    s.segments = segments;
    // The same limits and fields as drawCircle, but the colour goes to fill, which is what the
    // SolidCircle text prints.
    s.fill = color;
    m_shapes.push_back(s);
    return true;
}

// Reports the shapes in the order they were added, one record each. They share the node's position
// in the pass: three shapes on the node at index 4 give three records of order 4, so just their
// place in the list tells them apart in sequence. An empty list adds no record.
void ShapeNode::draw(RenderRecorder& recorder) {
    for (const auto& s : m_shapes) recorder.addPrimitive(this, primitiveText(s));
}

}  // namespace platform
