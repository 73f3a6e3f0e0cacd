#pragma once
// A sprite that draws itself with a default shader effect and an ordered list of further
// effects: the passes of negative order before its own picture, the others after it. Effects
// own a program built from a fragment file and rebuild it when the graphics context is
// recreated. The sprite holds one reference to each listed effect and to its default effect.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/shader.h"
#include "platform/sprite.h"

namespace platform {
class CustomListener;
class RenderRecorder;
}

class EffectSprite;

// A counted shader effect: the program state its passes draw with (may be null). While it
// lives it listens for the recreated graphics context and then rebuilds its program.
class Effect : public platform::CountedObject {
public:
    Effect();
    bool init() { return true; }
    ~Effect() override;
    const char* typeName() const override { return "Effect"; }

    // Builds a program from the built-in no-MVP vertex shader and the fragment file's text and
    // keeps its program state. False (and no program state) when the program cannot be built.
    bool initGLProgramState(const std::string& fragmentFile);
    platform::ShaderState* getProgramState() const { return m_pGLProgramState.get(); }
    void setProgramState(platform::ShaderState* state) { m_pGLProgramState = state; }
    const std::string& fragmentSource() const { return m_strFragSource; }
    // Told the sprite it is attached to; the base does nothing.
    virtual void setTarget(EffectSprite* sprite);

private:
    void onContextRecreated();

    platform::Ref<platform::ShaderState> m_pGLProgramState;
    std::string m_strFragSource;
    platform::CustomListener* m_pRendererRecreatedListener = nullptr;  // held by the input router
};

class EffectSprite : public platform::SpriteNode {
public:
    // From a sprite frame name; null when the sprite cannot be initialised from the frame.
    static EffectSprite* create(const std::string& frameName);
    ~EffectSprite() override;
    const char* typeName() const override { return "EffectSprite"; }

    // Makes the effect the default: tells it its target, drops the old default and draws the
    // sprite itself with the effect's program state. The current default again changes nothing;
    // a null effect or one without a program state is refused (logged, false).
    bool setDefaultEffect(Effect* effect);
    Effect* getDefaultEffect() const { return m_pDefaultEffect.get(); }
    // Retains the effect, tells it its target and keeps the list sorted by order, ascending
    // (entries of equal order stay in the order they were added). A null effect is ignored.
    void addEffect(Effect* effect, std::int64_t order);
    std::size_t effectCount() const { return m_vecEffects.size(); }

    // Queues nothing when the sprite lies wholly outside the visible area.
    void draw(platform::RenderRecorder& recorder) override;

private:
    struct Entry {
        std::int64_t order = 0;
        platform::Ref<Effect> effect;
    };
    void drawPass(platform::RenderRecorder& recorder, const Entry& entry);
    bool insideVisibleArea() const;

    std::vector<Entry> m_vecEffects;
    platform::Ref<Effect> m_pDefaultEffect;
};
