// Effect programs with their context-loss listener, and the effect sprite's default effect,
// effect list and draw passes. An effect's listener lives exactly as long as the effect.
#include "fx/EffectSprite.h"

#include <algorithm>
#include <new>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/shader.h"

namespace {
// Effects hear the recreated context before the scene-graph listeners.
constexpr int kRecreatedListenerPriority = -1;
constexpr std::size_t kReservedEffects = 2;

// The first build and the rebuild both take their vertex source from here, so they match. It is
// empty when the program cache has no such program.
std::string noMvpVertexSource() {
    platform::ShaderProgramStub* builtIn =
        platform::programCache().program(platform::kProgramPositionTextureColourNoMvp);
    return builtIn ? builtIn->vertexSource() : std::string();
}
}  // namespace

Effect::Effect() {
    // The callback holds a bare this, so the listener must not outlive the effect; the destructor
    // removes it.
    m_pRendererRecreatedListener =
        platform::CustomListener::create(platform::kEventContextRecreated, [this]() { onContextRecreated(); });
    if (m_pRendererRecreatedListener) {
        platform::Runtime::instance().input().addListenerFixed(m_pRendererRecreatedListener, kRecreatedListenerPriority);
    }
}

Effect::~Effect() {
    if (m_pRendererRecreatedListener) platform::Runtime::instance().input().removeListener(m_pRendererRecreatedListener);
}

void Effect::onContextRecreated() {
    platform::ShaderState* state = m_pGLProgramState.get();
    platform::ShaderProgramStub* program = state ? state->program() : nullptr;
    // An effect whose program was never built, or failed to build, has nothing to restore.
    if (!program) return;
    // Rebuild the program in place from the kept fragment source; the state keeps the uniform
    // values, which are set on the rebuilt program again.
    if (!program->init(program->name(), noMvpVertexSource(), m_strFragSource, false)) {
        platform::log("[Effect] the program could not be rebuilt after the context was recreated");
        return;
    }
    // A copy is walked, because the setters below write to the same state while the loop runs.
    const auto uniforms = state->uniforms();
    for (const auto& u : uniforms) {
        const std::vector<float>& v = u.second;
        // The number of stored floats picks the setter: the blur's radius has one and goes back as
        // a float, its resolution has two and goes back as a Vec2. Any other length than one to
        // four is skipped.
        if (v.size() == 1) state->setUniformFloat(u.first, v[0]);
        else if (v.size() == 2) state->setUniformVec2(u.first, platform::Vec2(v[0], v[1]));
        else if (v.size() == 3) state->setUniformVec3(u.first, v[0], v[1], v[2]);
        else if (v.size() == 4) state->setUniformVec4(u.first, v[0], v[1], v[2], v[3]);
    }
}

bool Effect::initGLProgramState(const std::string& fragmentFile) {
    platform::AssetFiles& files = platform::files();
    const std::string path = files.fullPath(fragmentFile);
    // The path serves just as a test that the file was found; a missing or empty file leaves the
    // source empty, which leads to the failure branch below. The text is kept in the member
    // because onContextRecreated compiles from it again.
    m_strFragSource = path.empty() ? std::string() : files.readText(fragmentFile);
    platform::ShaderProgramStub* program =
        m_strFragSource.empty() ? nullptr : platform::ShaderProgramStub::fromSource(noMvpVertexSource(), m_strFragSource);
    if (!program) {
        platform::log("[Effect] no program from %s", fragmentFile.c_str());
        // Dropping the state also removes one left by an earlier successful call, so drawPass
        // skips this effect and setDefaultEffect refuses it.
        m_pGLProgramState = nullptr;
        return false;
    }
    m_pGLProgramState = platform::ShaderState::getOrCreate(program);
    return m_pGLProgramState.get() != nullptr;
}

void Effect::setTarget(EffectSprite* sprite) { (void)sprite; }

EffectSprite* EffectSprite::create(const std::string& frameName) {
    EffectSprite* sprite = new (std::nothrow) EffectSprite();
    if (!sprite) return nullptr;
    if (!sprite->initWithFrameName(frameName)) {
        platform::log("[EffectSprite] no frame %s", frameName.c_str());
        // The sprite is not yet autoreleased here, so the reference from new has to be given back
        // by hand.
        sprite->release();
        return nullptr;
    }
    sprite->m_vecEffects.reserve(kReservedEffects);
    // The caller gets no reference of its own and must retain the sprite or add it to a parent to
    // keep it.
    sprite->autorelease();
    return sprite;
}

EffectSprite::~EffectSprite() = default;  // the counted references release the effects

bool EffectSprite::setDefaultEffect(Effect* effect) {
    if (!effect || !effect->getProgramState()) {
        platform::log("[EffectSprite] setDefaultEffect: %s", effect ? "effect without a program" : "no effect");
        return false;
    }
    // This return comes before setTarget, so setting the same blur again does not send a changed
    // radius to the shader.
    if (effect == m_pDefaultEffect.get()) return true;
    effect->setTarget(this);
    m_pDefaultEffect = effect;
    setShaderState(effect->getProgramState());
    return true;
}

void EffectSprite::addEffect(Effect* effect, std::int64_t order) {
    if (!effect) {
        platform::log("[EffectSprite] addEffect: no effect");
        return;
    }
    effect->setTarget(this);
    // Duplicates are not filtered: an effect added twice has two entries and draws two passes. One
    // without a program is accepted too, and drawPass passes over it.
    m_vecEffects.push_back(Entry{order, effect});
    // draw relies on this order to split the list at a single point. Adding orders 0, -1, 0 gives
    // -1, 0, 0, with the two zeros still in the order they came.
    std::stable_sort(m_vecEffects.begin(), m_vecEffects.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void EffectSprite::drawPass(platform::RenderRecorder& recorder, const Entry& entry) {
    // The state is looked up at each draw, so an effect that gains or loses its program after
    // being added is handled from the next draw on.
    platform::ShaderState* state = entry.effect ? entry.effect->getProgramState() : nullptr;
    if (!state || !state->program()) return;
    std::string name = state->program()->name();
    if (name.empty()) name = "custom";
    recorder.addQuad(this, textureKey(), blend(), name);
}

bool EffectSprite::insideVisibleArea() const {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Rect visible(rt.visibleOrigin().x, rt.visibleOrigin().y, rt.visibleSize().width,
                                 rt.visibleSize().height);
    const platform::Size size = contentSize();
    // The box goes through the node's world transform, so the position and scale of its parents
    // count in the comparison with the visible rectangle.
    const platform::Rect box = nodeToWorldTransform().applyRect(platform::Rect(0.f, 0.f, size.width, size.height));
    return visible.intersects(box);
}

void EffectSprite::draw(platform::RenderRecorder& recorder) {
    if (!insideVisibleArea()) return;
    // Finds the first entry that belongs after the picture. With orders -2, -1, 0, 3 it stops at
    // 0: -2 and -1 are drawn first, then the sprite, then 0 and 3. With no entry of order 0 or
    // more it is the end, and the second loop does nothing.
    auto firstLate = std::find_if(m_vecEffects.begin(), m_vecEffects.end(), [](const Entry& e) { return e.order >= 0; });
    for (auto it = m_vecEffects.begin(); it != firstLate; ++it) drawPass(recorder, *it);
    platform::SpriteNode::draw(recorder);
    for (auto it = firstLate; it != m_vecEffects.end(); ++it) drawPass(recorder, *it);
}
