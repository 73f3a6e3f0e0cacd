#include "fx/EffectSprite.h"

#include <algorithm>
#include <new>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/shader.h"

Effect::~Effect() = default;

void Effect::setTarget(EffectSprite* sprite) { (void)sprite; }

EffectSprite* EffectSprite::create(const std::string& frameName) {
    EffectSprite* sprite = new (std::nothrow) EffectSprite();
    if (!sprite) return nullptr;
    if (!sprite->initWithFrameName(frameName)) {
        platform::log("[EffectSprite] no frame %s", frameName.c_str());
        sprite->release();
        return nullptr;
    }
    sprite->m_effects.reserve(2);
    sprite->autorelease();
    return sprite;
}

EffectSprite::~EffectSprite() = default;  // the counted references release the effects

void EffectSprite::setEffect(Effect* effect) {
    if (effect) effect->setTarget(this);
    m_defaultEffect = effect;
    setShaderState(effect ? effect->getProgramState() : nullptr);
}

void EffectSprite::addEffect(Effect* effect, std::int64_t order) {
    if (!effect) {
        platform::log("[EffectSprite] addEffect: no effect");
        return;
    }
    effect->setTarget(this);
    m_effects.push_back(Entry{order, effect});
    std::stable_sort(m_effects.begin(), m_effects.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void EffectSprite::drawPass(platform::RenderRecorder& recorder, const Entry& entry) {
    platform::ShaderState* state = entry.effect ? entry.effect->getProgramState() : nullptr;
    if (!state || !state->program()) return;
    std::string name = state->program()->name();
    if (name.empty()) name = "custom";
    recorder.addQuad(this, textureKey(), blend(), name);
}

void EffectSprite::draw(platform::RenderRecorder& recorder) {
    auto firstLate = std::find_if(m_effects.begin(), m_effects.end(), [](const Entry& e) { return e.order >= 0; });
    for (auto it = m_effects.begin(); it != firstLate; ++it) drawPass(recorder, *it);
    platform::SpriteNode::draw(recorder);
    for (auto it = firstLate; it != m_effects.end(); ++it) drawPass(recorder, *it);
}
