// Clipping nodes and their stencils.
#include "platform/clip.h"

#include "platform/log.h"
#include "platform/render.h"

namespace platform {

ClipNode* ClipNode::create() { return platform::create<ClipNode>(); }

ClipNode* ClipNode::create(Node* stencil) { return platform::create<ClipNode>(stencil); }

bool ClipNode::init() { return Node::init(); }

// A refused stencil makes this init return false too, so it passes on the result of setStencil.
bool ClipNode::init(Node* stencil) {
    if (!init()) return false;
    return setStencil(stencil);
}

// Only the reference is dropped here. Exit and cleanup of the stencil come through onExit, cleanup
// or setStencil.
ClipNode::~ClipNode() {
    if (m_stencil) m_stencil->release();
}

bool ClipNode::setStencil(Node* stencil) {
    if (stencil == m_stencil) return true;
    if (stencil == this) {
        log("ClipNode: a clip node cannot be its own stencil");
        return false;
    }
    if (stencil && (stencil->parent() || stencil->isRunning())) {
        log("ClipNode: stencil %s is already in a tree; refused", stencil->typeName());
        return false;
    }
    // The new stencil is retained and stored before the old one is told to leave, so code run by
    // the old stencil's exit already sees the new one.
    if (stencil) stencil->retain();
    Node* old = m_stencil;
    m_stencil = stencil;
    if (old) {
        // The old stencil leaves for good: it exits and its actions and timers stop.
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old->release();
    }
    // A running clip node has had its onEnter, so a stencil set now must be entered here. The hold
    // keeps it alive if its own onEnter replaces it.
    if (m_stencil && isRunning()) {
        Ref<Node> hold(m_stencil);
        m_stencil->onEnter();
    }
    return true;
}

void ClipNode::onEnter() {
    Node::onEnter();
    // A stencil that setStencil has already entered is not entered twice.
    if (m_stencil && !m_stencil->isRunning()) {
        Ref<Node> hold(m_stencil);
        m_stencil->onEnter();
    }
}

void ClipNode::onExit() {
    // The exit mirrors the entry: the stencil leaves first, then the node.
    if (m_stencil && m_stencil->isRunning()) {
        Ref<Node> hold(m_stencil);
        m_stencil->onExit();
    }
    Node::onExit();
}

void ClipNode::cleanup() {
    Node::cleanup();
    if (m_stencil) {
        Ref<Node> hold(m_stencil);
        m_stencil->cleanup();
    }
}

bool ClipNode::boxContains(const Vec2& world) const {
    const Affine toWorld = nodeToWorldTransform();
    // A zero determinant, such as from a scale of 0, has no inverse, so no point is inside.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.f) return false;
    const Vec2 local = toWorld.inverse().apply(world);
    const Size& s = contentSize();
    return Rect(0.f, 0.f, s.width, s.height).contains(local);
}

Vec2 ClipNode::stencilToWorld(const Vec2& stencilLocal) const {
    // The stencil is no child, so its transform is joined to this node's by hand; it applies
    // first.
    const Affine toWorld = m_stencil ? nodeToWorldTransform() * m_stencil->nodeToParentTransform()
                                     : nodeToWorldTransform();
    return toWorld.apply(stencilLocal);
}

void ClipNode::draw(RenderRecorder& recorder) {
    recorder.addPrimitive(this, "clip " + describe());
}

std::string ClipNode::describe() const {
    // The stencil is no child: its tag goes with its type so that a dump can tell which it is.
    const std::string stencil =
        m_stencil ? format("%s(tag %d)", m_stencil->typeName(), m_stencil->tag()) : std::string("none");
    return format("stencil=%s inverted=%d threshold=%.2f", stencil.c_str(), m_inverted ? 1 : 0,
                  static_cast<double>(m_alphaThreshold));
}

}  // namespace platform
