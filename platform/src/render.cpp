/*
 * Turns a node tree into a flat list of draw records with running totals of draw calls and
 * vertices; nothing is painted. captureRender takes the sequence from drawOrder, sets the current
 * position on the recorder and lets each visible node's draw add its own records. The nodes are
 * retained for that pass, and each record keeps a plain node pointer beside its copied values.
 */
#include "platform/render.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace platform {

void RenderRecorder::addQuad(const Node* node, const std::string& texture, BlendFunc blend,
                             const std::string& state) {
    RenderCommand c;
    c.type = RenderCommand::Type::Quad;
    c.node = node;
    c.nodeType = node ? node->typeName() : "";
    c.texture = texture;
    c.blendFunc = blend;
    c.state = state;
    c.globalZ = node ? node->globalZOrder() : 0.f;
    c.order = m_order;
    m_commands.push_back(std::move(c));
    // Every quad is its own draw (no batching): one call, two triangles.
    m_drawCalls += 1;
    m_vertices += 6;
}

void RenderRecorder::addCustom(const Node* node, float globalZ, const std::function<void()>& fn,
                               int quads) {
    RenderCommand c;
    c.type = RenderCommand::Type::Custom;
    c.node = node;
    c.nodeType = node ? node->typeName() : "";
    c.globalZ = globalZ;
    c.order = m_order;
    m_commands.push_back(std::move(c));
    if (fn) fn();
    // The test also keeps a negative count from turning into a huge unsigned number; quads = 3
    // adds 3 calls and 18 vertices.
    if (quads > 0) {
        m_drawCalls += static_cast<std::uint64_t>(quads);
        m_vertices += 6u * static_cast<std::uint64_t>(quads);
    }
}

void RenderRecorder::addPrimitive(const Node* node, const std::string& detail) {
    RenderCommand c;
    c.type = RenderCommand::Type::Primitive;
    c.node = node;
    c.nodeType = node ? node->typeName() : "";
    c.globalZ = node ? node->globalZOrder() : 0.f;
    c.order = m_order;
    c.detail = detail;
    m_commands.push_back(std::move(c));
}

namespace {

void visit(Node* n, std::vector<Node*>& out) {
    const std::vector<Node*>& kids = n->children();  // already in child order
    std::size_t i = 0;
    // Stops at the first child with a local z of 0 or more, so it relies on sorted children: z
    // values -1, 0, 2 give child -1, the parent, child 0, child 2.
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) visit(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) visit(kids[i], out);
}

// NaN compares false with everything, which would break the consistent ordering std::stable_sort
// requires.
float sortKey(float z) { return std::isnan(z) ? 0.f : z; }

}  // namespace

std::vector<Node*> drawOrder(Node* root) {
    // The exists() test matters because instance() would boot a runtime just to answer this.
    if (!root && Runtime::exists()) root = Runtime::instance().runningScene();
    std::vector<Node*> out;
    if (!root) return out;
    visit(root, out);
    std::stable_sort(out.begin(), out.end(), [](const Node* a, const Node* b) {
        return sortKey(a->globalZOrder()) < sortKey(b->globalZOrder());
    });
    return out;
}

RenderRecorder captureRender(Node* root) {
    RenderRecorder rec;
    // Retained: a draw call-back may change the tree.
    std::vector<Ref<Node>> order;
    for (Node* n : drawOrder(root)) order.emplace_back(n);
    for (std::size_t i = 0; i < order.size(); ++i) {
        Node* n = order[i].get();
        // Tested just before drawing, so an earlier draw can still hide this node. Skipped nodes
        // use up their index, which leaves gaps in the recorded order.
        if (!n->isVisibleInTree()) continue;
        rec.setCurrentOrder(i);
        n->draw(rec);
    }
    return rec;
}

}  // namespace platform
