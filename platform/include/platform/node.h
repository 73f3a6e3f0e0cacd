#pragma once
// The node tree: every visible or logical object of the game is a node in the one scene.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"

namespace platform {

constexpr int kNoTag = -1;  // "no tag"; tag 0 is a real tag

class Action;
class RenderRecorder;

// Grows with every change that can change a draw order: a child added, removed or moved to
// another local z, a global z changed, a node destroyed. Caches of the draw order (the input
// router's touch priority) are rebuilt only when it moved.
std::uint64_t treeGeneration();

class Node : public CountedObject {
public:
    Node();
    ~Node() override;

    static Node* create();  // a plain tree node: anchor (0,0), size (0,0)
    virtual bool init() { return true; }
    const char* typeName() const override { return "Node"; }

    // ---- children -------------------------------------------------------------------------
    // Child order is local z, then order of arrival. Adding a node that already has a parent
    // aborts. Adding to a running parent enters the child at once.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZ);
    virtual void addChild(Node* child, int localZ, int tag);
    virtual void addChild(Node* child, int localZ, const std::string& name);
    const std::vector<Node*>& children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    Node* parent() const { return m_parent; }
    // First direct child in child order with that tag / name (byte-exact), or null.
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;

    // removeFromParent() = removeFromParentAndCleanup(true). Order: onExit if running, recursive
    // cleanup if asked, detach, release.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);

    // Changing the z makes the child the newest arrival at its new z; the same value does nothing.
    void setLocalZOrder(int z);
    int localZOrder() const { return m_localZ; }
    void setGlobalZOrder(float z);
    float globalZOrder() const { return m_globalZ; }
    std::uint64_t orderOfArrival() const { return m_arrival; }

    // ---- identity ---------------------------------------------------------------------------
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& name() const { return m_name; }
    void setUserValue(int v) { m_userValue = v; }
    int userValue() const { return m_userValue; }
    void setUserPointer(void* p) { m_userPointer = p; }
    void* userPointer() const { return m_userPointer; }
    // A widget's own part (a button's pictures and title): it belongs to the widget's look, so
    // game-side walks over a subtree (show or hide by tag) leave it to the widget.
    void setWidgetPart(bool part) { m_widgetPart = part; }
    bool isWidgetPart() const { return m_widgetPart; }

    // ---- properties (exact stores: getters return what was set) -------------------------------
    virtual void setPosition(const Vec2& p) { m_position = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& position() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& a) { m_anchor = a; }
    const Vec2& anchorPoint() const { return m_anchor; }
    virtual void setContentSize(const Size& s) { m_contentSize = s; }
    const Size& contentSize() const { return m_contentSize; }
    // Layers ignore the anchor for position: position is their bottom-left corner.
    void setIgnoreAnchorForPosition(bool v) { m_ignoreAnchor = v; }
    bool isIgnoreAnchorForPosition() const { return m_ignoreAnchor; }

    virtual void setScale(float s) { m_scaleX = s; m_scaleY = s; }
    void setScale(float sx, float sy) { m_scaleX = sx; m_scaleY = sy; }
    virtual void setScaleX(float s) { m_scaleX = s; }
    virtual void setScaleY(float s) { m_scaleY = s; }
    float scale() const { return m_scaleX; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    // Degrees, clockwise. setRotation sets both rotation skews.
    void setRotation(float deg) { m_rotX = deg; m_rotY = deg; }
    float rotation() const { return m_rotX; }
    void setRotationSkewX(float deg) { m_rotX = deg; }
    void setRotationSkewY(float deg) { m_rotY = deg; }
    float rotationSkewX() const { return m_rotX; }
    float rotationSkewY() const { return m_rotY; }
    void setSkewX(float deg) { m_skewX = deg; }
    void setSkewY(float deg) { m_skewY = deg; }
    float skewX() const { return m_skewX; }
    float skewY() const { return m_skewY; }

    // The node's own visibility flag.
    virtual void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    // Visible together with every ancestor (for the harness and hit tests).
    bool isVisibleInTree() const;

    // Opacity 0-255 and colour. Displayed value = own x parent's displayed / 255 when the parent
    // cascades (off by default on plain nodes and sprites, on for widgets and text).
    virtual void setOpacity(std::uint8_t o);
    std::uint8_t opacity() const { return m_opacity; }
    std::uint8_t displayedOpacity() const;
    virtual void setColor(const Color3B& c);
    const Color3B& color() const { return m_color; }
    Color3B displayedColor() const;
    void setCascadeOpacityEnabled(bool v) { m_cascadeOpacity = v; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool v) { m_cascadeColor = v; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // ---- geometry ---------------------------------------------------------------------------
    // node -> parent = translate(position (+ anchor offset if ignored)) . rotate/skew . scale .
    // translate(-anchor * size).
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 toWorld(const Vec2& local) const;
    Vec2 toLocal(const Vec2& world) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 toWorldAR(const Vec2& local) const;
    Vec2 toLocalAR(const Vec2& world) const;
    // Axis-aligned box of (0,0,w,h) in the parent's space.
    virtual Rect boundingBox() const;

    // ---- life cycle hooks -------------------------------------------------------------------
    // onEnter enters the children (a retained snapshot, child order), then marks the node running
    // and resumes its actions, updates and listeners. onExit is the reverse.
    virtual void onEnter();
    virtual void onExit();
    // Stops own actions, unschedules everything, then cleans up the children.
    virtual void cleanup();
    virtual void update(float dt);
    bool isRunning() const { return m_running; }

    // ---- actions ----------------------------------------------------------------------------
    // Registers the action only: nothing steps, calls back or shows inside run(). The action
    // counts as running at once and gets its first step in the next frame.
    Action* run(Action* action);
    void stopActions();  // this node's own actions only
    void stopAction(Action* action);
    void stopActionByTag(int tag);   // the oldest with that tag
    void stopActionsByTag(int tag);  // all with that tag
    Action* actionByTag(int tag) const;  // the oldest, or null
    int runningActionCount() const;
    int runningActionCountByTag(int tag) const;

    // ---- scheduling -------------------------------------------------------------------------
    // Per-frame update(dt): ascending priority, then registration order. Runs while the node is
    // running, hidden or not.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    using TimerFn = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Fires when its elapsed time reaches the interval (the delay the first time), calls
    // fn(elapsed), then restarts at 0. Interval 0 = every frame; repeat n fires n+1 times.
    void schedule(const std::string& key, TimerFn fn, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(const std::string& key, TimerFn fn, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();

    // Pauses / resumes this node's actions, updates and listeners (done automatically at
    // exit / enter).
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

    // ---- rendering stand-in -----------------------------------------------------------------
    // Called only by the harness's render capture, never during frames.
    virtual void draw(RenderRecorder& recorder);
    // Extra text for tree dumps (frame name, label text ...).
    virtual std::string describe() const { return {}; }

protected:
    void sortChildrenIfNeeded() const;
    void setParent(Node* p) { m_parent = p; }
    // Runs the child's onExit (if running) and cleanup (if asked), then detaches it from the list;
    // does not release. False when a hook had already removed the child.
    bool detachChild(std::size_t index, bool doCleanup);

private:
    friend class ActionRunner;
    void insertChild(Node* child, int z);

    // Actions the runtime's runner holds for this node (kept by the runner), so that the
    // queries on a node without actions answer without a lookup in the runner.
    int m_heldActions = 0;

    mutable std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    int m_localZ = 0;
    float m_globalZ = 0.f;
    std::uint64_t m_arrival = 0;
    int m_tag = kNoTag;
    std::string m_name;
    int m_userValue = 0;
    void* m_userPointer = nullptr;
    bool m_widgetPart = false;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    bool m_ignoreAnchor = false;
    float m_scaleX = 1.f, m_scaleY = 1.f;
    float m_rotX = 0.f, m_rotY = 0.f;
    float m_skewX = 0.f, m_skewY = 0.f;
    bool m_visible = true;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    bool m_running = false;
    bool m_paused = false;
};

// A layer: 1560x720, anchor (0.5,0.5) ignored for position (position is the bottom-left),
// scale and rotation pivot on the centre.
class LayerNode : public Node {
public:
    static LayerNode* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }
};

// The root of the running scene.
class SceneRoot : public Node {
public:
    static SceneRoot* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

// A solid-colour layer (recorded only).
class ColorLayer : public LayerNode {
public:
    static ColorLayer* create(const Color4B& c);
    static ColorLayer* create(const Color4B& c, float w, float h);
    bool init() override { return LayerNode::init(); }
    bool init(const Color4B& c);
    bool init(const Color4B& c, float w, float h);
    const char* typeName() const override { return "ColorLayer"; }
    void draw(RenderRecorder& recorder) override;
};

}  // namespace platform
