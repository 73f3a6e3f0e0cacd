#pragma once
// Rendering stand-in. Nothing is drawn during frames; the harness's render capture walks the
// visible nodes in draw order and calls their draw(), which records commands here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class Node;

struct BlendFunc {
    int src = 1;   // GL constants, e.g. 1 = ONE, 0x0302 = SRC_ALPHA
    int dst = 0x0303;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};
namespace blend {
constexpr int kZero = 0;
constexpr int kOne = 1;
constexpr int kSrcColor = 0x0300;
constexpr int kOneMinusSrcColor = 0x0301;
constexpr int kSrcAlpha = 0x0302;
constexpr int kOneMinusSrcAlpha = 0x0303;
constexpr int kDstAlpha = 0x0304;
constexpr int kOneMinusDstAlpha = 0x0305;
constexpr int kDstColor = 0x0306;
constexpr int kOneMinusDstColor = 0x0307;
}  // namespace blend

struct RenderCommand {
    enum class Type { Quad, Custom, Primitive };
    Type type = Type::Quad;
    const Node* node = nullptr;
    std::string nodeType;
    std::string texture;      // texture key for quads
    BlendFunc blendFunc;
    std::string state;        // shader program / state name
    float globalZ = 0.f;
    std::uint64_t order = 0;  // position in draw order
    std::string detail;       // primitive description
};

class RenderRecorder {
public:
    void addQuad(const Node* node, const std::string& texture, BlendFunc blend,
                 const std::string& state);
    // A custom command: its callback runs now (the capture is the "render"), +1 draw call and
    // +6 vertices per custom quad.
    void addCustom(const Node* node, float globalZ, const std::function<void()>& fn, int quads = 1);
    void addPrimitive(const Node* node, const std::string& detail);
    const std::vector<RenderCommand>& commands() const { return m_commands; }
    std::uint64_t drawCalls() const { return m_drawCalls; }
    std::uint64_t vertices() const { return m_vertices; }
    void setCurrentOrder(std::uint64_t o) { m_order = o; }

private:
    std::vector<RenderCommand> m_commands;
    std::uint64_t m_drawCalls = 0;
    std::uint64_t m_vertices = 0;
    std::uint64_t m_order = 0;
};

// Visits the running scene (or `root`) in draw order: children with z < 0, then the node, then
// children with z >= 0; sorted by global z, then by that number. Visibility is ignored here.
std::vector<Node*> drawOrder(Node* root);
// Calls draw() of every node visible in the tree, in draw order.
RenderRecorder captureRender(Node* root);

}  // namespace platform
