#pragma once
// A clipping node: shows its children through a stencil node. Headless, clipping only matters to
// hit tests of widgets inside clipping containers.
//
// The stencil lives in the clip node's coordinates but is not one of its children: it enters,
// exits and is cleaned up with the clip node, so actions run on it (an opening hole is a scale
// on the stencil).
#include "platform/node.h"

namespace platform {

class ClipNode : public Node {
public:
    static ClipNode* create();
    static ClipNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    ~ClipNode() override;
    const char* typeName() const override { return "Clip"; }

    // Replaces the stencil (retained; null removes it). A replaced stencil exits (if running) and
    // is cleaned up. A node that has a parent, or the clip node itself, is refused (logged, false).
    bool setStencil(Node* stencil);
    Node* stencil() const { return m_stencil; }

    void setAlphaThreshold(float t) { m_alphaThreshold = t; }
    float alphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool v) { m_inverted = v; }
    bool isInverted() const { return m_inverted; }
    // Whether hit tests of descendants are clipped (default on).
    void setClipping(bool on) { m_clipping = on; }
    bool isClipping() const { return m_clipping; }

    // Whether a world point lies inside the clip node's box (0,0,w,h) of its content size, edges
    // included: the region the hit tests of widgets inside it are clipped to. A transform that
    // cannot be inverted (a zero scale) covers no point.
    bool boxContains(const Vec2& world) const;
    // The stencil's point in world coordinates (through the clip node's transform).
    Vec2 stencilToWorld(const Vec2& stencilLocal) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Records one primitive describing the clip.
    void draw(RenderRecorder& recorder) override;
    std::string describe() const override;

private:
    Node* m_stencil = nullptr;  // retained
    float m_alphaThreshold = 1.f;
    bool m_inverted = false;
    bool m_clipping = true;
};

}  // namespace platform
