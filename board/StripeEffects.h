#pragma once
// The rocket and comet stripes of a line clear, as the match-3 board and the tutorial demo board
// fly them.
//
// A rocket pair leaves a cell centre in opposite directions along a row or a column and flies
// kFlightLength board scales away; a comet pair does the same with two particle emitters built in
// code. Here are the pairs' frames, start points and end points, the flight timings and the comet
// emitter's settings; each board adds the nodes, their trails or emitters and their timelines
// itself. Nothing here knows a board class.
#include "platform/geometry.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/render.h"

namespace stripe_effects {

constexpr int kDirectionRow = 0;
constexpr int kDirectionColumn = 1;

// ---- rockets --------------------------------------------------------------------------------------
constexpr int kZRocket = 10000;
constexpr float kFlightLength = 1400.f;  // times the board's own scale
constexpr float kRocketOffset = 10.f;    // from the cell centre along the flight
constexpr float kRocketScale = 0.5f;
constexpr float kRocketFlight = 0.9f;

struct Rocket {
    const char* frame;
    platform::Vec2 start;
    platform::Vec2 target;
};

// The two rockets of a pair at `centre` reaching `reach` points away: along the row, the first
// flies right and the second left; along the column, the first up and the second down.
inline void rocketPair(const platform::Vec2& centre, bool alongRow, float reach, Rocket out[2]) {
    out[0] = alongRow ? Rocket{"block_vec_rocket0005.png", centre + platform::Vec2(kRocketOffset, 0.f),
                               centre + platform::Vec2(reach, 0.f)}
                      : Rocket{"block_vec_rocket0001.png", centre + platform::Vec2(0.f, kRocketOffset),
                               centre + platform::Vec2(0.f, reach)};
    out[1] = alongRow ? Rocket{"block_vec_rocket0004.png", centre - platform::Vec2(kRocketOffset, 0.f),
                               centre - platform::Vec2(reach, 0.f)}
                      : Rocket{"block_vec_rocket0002.png", centre - platform::Vec2(0.f, kRocketOffset),
                               centre - platform::Vec2(0.f, reach)};
}

// ---- comets ---------------------------------------------------------------------------------------
constexpr int kZEmitter = 10000;
constexpr float kEmitterLead = 0.2f;    // a comet leaves this much before its line's delay
constexpr float kEmitterFlight = 1.1f;
constexpr float kEmitterHold = 0.5f;
constexpr const char* kEmitterTexture = "Particles/Mission_Starbubble.png";

// The settings of a comet emitter: gravity mode, endless, additive, removed when finished, its
// emission rate the particles divided by the life.
struct CometSettings {
    int particles;
    platform::Vec2 gravity;
    platform::Vec2 posVar;
    float life, lifeVar;
    float angle, angleVar;
    float speed, speedVar;
    float radialAccel, radialAccelVar;
    float tangentialAccel, tangentialAccelVar;
    float startSize, startSizeVar;
    float endSize, endSizeVar;
    platform::Color4F startColor, startColorVar;
    platform::Color4F endColor, endColorVar;
    float startSpin, startSpinVar;
};

// The game board's comet.
inline constexpr CometSettings kComet = {
    50,
    platform::Vec2(0.f, 0.f),
    platform::Vec2(20.f, 22.f),
    1.0f, 0.2f,
    90.f, 180.f,
    106.f, 61.f,
    0.f, 0.f,
    0.f, 0.f,
    23.f, 10.f,
    12.f, 0.f,
    platform::Color4F(1.f, 1.f, 1.f, 1.f), platform::Color4F(0.f, 0.f, 0.f, 0.3f),
    platform::Color4F(1.f, 1.f, 1.f, 0.f), platform::Color4F(0.f, 0.f, 0.f, 0.f),
    90.f, 180.f,
};

// A comet emitter of `settings`, built in code; null when the system cannot be made. A missing
// texture is logged with `who` and leaves the emitter without one.
inline platform::ParticleNode* makeCometEmitter(const CometSettings& settings, const char* who) {
    platform::ParticleNode* p = platform::ParticleNode::createEmpty(settings.particles);
    if (!p) return nullptr;
    p->setTotalParticles(settings.particles);
    p->setDuration(platform::ParticleNode::kDurationInfinity);
    p->setBlend(platform::blend::kSrcAlpha, platform::blend::kOne);
    if (!p->setTexture(kEmitterTexture)) platform::log("[%s] no texture %s", who, kEmitterTexture);
    p->setEmitterMode(platform::ParticleNode::EmitterMode::Gravity);
    p->setGravity(settings.gravity);
    p->setSpeed(settings.speed);
    p->setSpeedVar(settings.speedVar);
    p->setRadialAccel(settings.radialAccel);
    p->setRadialAccelVar(settings.radialAccelVar);
    p->setTangentialAccel(settings.tangentialAccel);
    p->setTangentialAccelVar(settings.tangentialAccelVar);
    p->setLife(settings.life);
    p->setLifeVar(settings.lifeVar);
    p->setEmissionRate(float(settings.particles) / settings.life);
    p->setAngle(settings.angle);
    p->setAngleVar(settings.angleVar);
    p->setPosVar(settings.posVar);
    p->setStartSize(settings.startSize);
    p->setStartSizeVar(settings.startSizeVar);
    p->setEndSize(settings.endSize);
    p->setEndSizeVar(settings.endSizeVar);
    p->setStartColor(settings.startColor);
    p->setStartColorVar(settings.startColorVar);
    p->setEndColor(settings.endColor);
    p->setEndColorVar(settings.endColorVar);
    p->setStartSpin(settings.startSpin);
    p->setStartSpinVar(settings.startSpinVar);
    p->setAutoRemoveOnFinish(true);
    return p;
}

}  // namespace stripe_effects
