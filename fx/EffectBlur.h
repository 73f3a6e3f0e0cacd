#pragma once
// The blur effect: a program from "Shaders/example_Blur.fsh" whose uniforms "resolution",
// "blurRadius" and "sampleNum" are set each time it is told its target sprite. Radius and
// sample count changes reach the shader only at the next setTarget.
#include "fx/EffectSprite.h"

class EffectBlur : public Effect {
public:
    // A blur with that radius and sample count; null when its shader cannot be built.
    static EffectBlur* create(float radius, float sampleNum);
    // False when the blur's program cannot be built (no blur without a shader).
    bool init(float radius, float sampleNum);
    const char* typeName() const override { return "EffectBlur"; }

    void setTarget(EffectSprite* sprite) override;
    void setBlurRadius(float radius) { m_fBlurRadius = radius; }
    void setBlurSampleNum(float num) { m_fBlurSampleNum = num; }
    float blurRadius() const { return m_fBlurRadius; }
    float blurSampleNum() const { return m_fBlurSampleNum; }

private:
    float m_fBlurRadius = 0.f;
    float m_fBlurSampleNum = 0.f;
};
