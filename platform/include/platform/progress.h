#pragma once
// A progress display over a sprite: a bar that grows from its midpoint along the change rate, or
// a radial sweep around the midpoint. Recorded only. act::progressTo / act::progressFromTo
// (action.h) drive its percentage and end on exactly the target value.
#include "platform/node.h"
#include "platform/render.h"

namespace platform {

class SpriteNode;

enum class ProgressType { Radial, Bar };

class ProgressNode : public Node {
public:
    // Null when the sprite is null. Type radial, percentage 0; content size = the sprite's.
    static ProgressNode* create(SpriteNode* sprite);
    bool init() override;
    bool init(SpriteNode* sprite);
    ~ProgressNode() override;
    const char* typeName() const override { return "Progress"; }

    // Replaces the sprite (retained, not a child); the content size follows it. False for null.
    bool setSprite(SpriteNode* sprite);
    SpriteNode* sprite() const { return m_sprite; }

    void setType(ProgressType t) { m_type = t; }
    ProgressType type() const { return m_type; }

    // Until set, the midpoint and change rate are the type's defaults: bars (0,0) and (1,0),
    // radials (0.5,0.5) and (1,0). Values set explicitly are kept across type changes.
    void setMidpoint(const Vec2& m);
    Vec2 midpoint() const;
    void setBarChangeRate(const Vec2& r);
    Vec2 barChangeRate() const;
    void setReverse(bool v) { m_reverse = v; }
    bool isReverse() const { return m_reverse; }

    // Clamped to 0..100 and stored exactly; NaN is refused (logged).
    void setPercentage(float pct);
    float percentage() const { return m_percentage; }

    // Records one quad with the sprite's texture and state "progress-bar" / "progress-radial".
    void draw(RenderRecorder& recorder) override;
    std::string describe() const override;

private:
    SpriteNode* m_sprite = nullptr;  // retained
    ProgressType m_type = ProgressType::Radial;
    Vec2 m_midpoint;
    bool m_midpointSet = false;
    Vec2 m_rate;
    bool m_rateSet = false;
    bool m_reverse = false;
    float m_percentage = 0.f;
};

}  // namespace platform
