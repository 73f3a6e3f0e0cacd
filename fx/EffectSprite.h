#pragma once
// A sprite that draws itself with an ordered list of shader effects: the passes of negative
// order before its own picture, the others after it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/sprite.h"

namespace platform {
class RenderRecorder;
class ShaderState;
}

class EffectSprite;

// A counted shader effect: the program state its passes draw with (may be null).
class Effect : public platform::CountedObject {
public:
    bool init() { return true; }
    ~Effect() override;
    const char* typeName() const override { return "Effect"; }
    platform::ShaderState* getProgramState() const { return m_programState.get(); }
    void setProgramState(platform::ShaderState* state) { m_programState = state; }
    // Told the sprite it is attached to; the base does nothing.
    virtual void setTarget(EffectSprite* sprite);

private:
    platform::Ref<platform::ShaderState> m_programState;
};

class EffectSprite : public platform::SpriteNode {
public:
    // From a sprite frame name; null when the sprite cannot be initialised from the frame.
    static EffectSprite* create(const std::string& frameName);
    ~EffectSprite() override;
    const char* typeName() const override { return "EffectSprite"; }

    // The effect whose program state becomes the sprite's own (null clears it).
    void setEffect(Effect* effect);
    Effect* getDefaultEffect() const { return m_defaultEffect.get(); }
    // Retains the effect, tells it its target and keeps the list sorted by order, ascending
    // (entries of equal order stay in the order they were added). A null effect is ignored.
    void addEffect(Effect* effect, std::int64_t order);
    std::size_t effectCount() const { return m_effects.size(); }

    void draw(platform::RenderRecorder& recorder) override;

private:
    struct Entry {
        std::int64_t order = 0;
        platform::Ref<Effect> effect;
    };
    void drawPass(platform::RenderRecorder& recorder, const Entry& entry);

    std::vector<Entry> m_effects;
    platform::Ref<Effect> m_defaultEffect;
};
