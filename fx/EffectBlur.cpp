// The blur effect's making and its uniforms, set from the target sprite's texture size.
#include "fx/EffectBlur.h"

#include "platform/frames.h"
#include "platform/log.h"
#include "platform/shader.h"

namespace {
constexpr const char* kBlurShaderFile = "Shaders/example_Blur.fsh";
constexpr const char* kUniformResolution = "resolution";
constexpr const char* kUniformBlurRadius = "blurRadius";
constexpr const char* kUniformSampleNum = "sampleNum";
}  // namespace

EffectBlur* EffectBlur::create(float radius, float sampleNum) {
    return platform::create<EffectBlur>(radius, sampleNum);
}

bool EffectBlur::init(float radius, float sampleNum) {
    // Both values are stored before the program is built and are not sent here; setTarget passes
    // them on once a sprite is known.
    m_fBlurRadius = radius;
    m_fBlurSampleNum = sampleNum;
    if (!initGLProgramState(kBlurShaderFile)) {
        platform::log("[EffectBlur] no blur: its shader could not be built");
        return false;
    }
    return true;
}

void EffectBlur::setTarget(EffectSprite* sprite) {
    platform::ShaderState* state = getProgramState();
    // Returning here leaves the uniforms as they were, while the radius and sample count stay in
    // the members for a later call.
    if (!state || !sprite) return;
    platform::Size pixels;
    // The sprite's own texture wins; the texture store is asked by key when the sprite has none.
    if (platform::Texture* own = sprite->texture()) {
        pixels = own->pixelSize();
    } else if (platform::Texture* sheet = platform::textureStore().texture(sprite->textureKey())) {
        pixels = sheet->pixelSize();
    } else {
        platform::log("[EffectBlur] no texture for %s", sprite->textureKey().c_str());
    }
    // The size is that of the whole texture in pixels, not of the sprite's frame: a frame cut from
    // a 1024 by 512 sheet gives (1024, 512).
    state->setUniformVec2(kUniformResolution, platform::Vec2(pixels.width, pixels.height));
    state->setUniformFloat(kUniformBlurRadius, m_fBlurRadius);
    state->setUniformFloat(kUniformSampleNum, m_fBlurSampleNum);
}
