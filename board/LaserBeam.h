#pragma once
// The laser beam of a five-match colour clear and the shake of the block it strikes, as the
// match-3 board and the tutorial demo board draw them.
//
// A beam is an additive sprite anchored at the middle of its left edge on the source, turned to
// point at the target and zero wide at first. It widens to the full distance, waits, re-anchors at
// the middle of its right edge on the target (the same segment), shrinks into the target and fades
// away; then it holds, when the caller asks for a longer life, and removes itself. A beam thus
// lives max(start + kBeamOwnLife, lifetime) seconds. The struck block shows its light picture at
// start + kHitAfterStart and shakes from then on with an endless eight-move shake (tag
// kTagShake).
//
// Nothing here knows a board class: each board makes the light picture on its own block sprite,
// runs the block's fade and shake itself and adds the beam to its own node.
#include <cmath>
#include <vector>

#include "board/BlockKinds.h"
#include "platform/action.h"
#include "platform/geometry.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace laser_beam {

constexpr const char* kBeamFrame = "eff_water_short_1.png";
constexpr const char* kGlowFrame = "eff_water_short_2.png";
constexpr const char* kLightName = "effblock";  // the light picture's name on the block sprite
constexpr int kBeamZ = 999;
constexpr int kLightZ = -1;
constexpr int kTagShake = 12123;

// 180 / 3.1415: the boards' degree factor, so a beam turns up to about 0.0053 degrees past a
// whole turn.
constexpr float kDegreeFactor = 57.29747f;

// The beam's timeline, in seconds from its start delay.
constexpr float kGrow = 0.1f;          // widening to the full distance (sine in)
constexpr float kHold = 0.1f;          // then it re-anchors at the target
constexpr float kShrinkAfter = 0.3f;   // from the re-anchoring
constexpr float kShrink = 0.1f;        // (sine out)
constexpr float kFadeAfter = 0.35f;    // from the re-anchoring
constexpr float kFade = 0.05f;         // (sine out)
// Growing, holding, then the longer of shrinking and fading: 0.1 + 0.1 + 0.4.
constexpr float kBeamOwnLife = 0.6f;
constexpr float kHitAfterStart = 0.2f;  // growing and holding: the light shows, the block shakes

// The shake of a struck block: eight relative moves of kShakeStep seconds, repeated for ever.
constexpr float kShakeStep = 0.05f;
constexpr int kShakeMoves = 8;
inline const platform::Vec2 kShakeTable[kShakeMoves] = {
    {-2.f, 2.f}, {2.f, -2.f}, {2.f, -2.f}, {0.f, 2.f}, {0.f, 2.f}, {-2.f, -2.f}, {-2.f, -2.f}, {2.f, 2.f},
};

// The beam's rotation from `source` towards `target` in the engine's clockwise degrees:
// 180 - atan2(source - target) in degrees (a target straight right gives about 0, straight
// up about 270).
inline float rotationTowards(const platform::Vec2& source, const platform::Vec2& target) {
    return std::atan2(source.y - target.y, source.x - target.x) * -kDegreeFactor + 180.f;
}

// The beam's full x scale: the distance over the beam picture's width; 0 for a picture without
// width.
inline float lengthScale(const platform::Vec2& source, const platform::Vec2& target, float beamWidth) {
    if (beamWidth <= 0.f) return 0.f;
    const float dx = target.x - source.x;
    const float dy = target.y - source.y;
    return std::sqrt(dx * dx + dy * dy) / beamWidth;
}

// How long a beam lives.
inline float lifeOf(float startDelay, float lifetime) {
    const float own = startDelay + kBeamOwnLife;
    return lifetime > own ? lifetime : own;
}

// The light picture of a struck block by its block type: colours 1 to 6 and the balloon (7);
// null for any other type.
inline const char* lightFrameFor(int blockType) {
    switch (blockType) {
        case BLOCK_COLOR_1: return "eff_block_basic0001.png";
        case BLOCK_COLOR_2: return "eff_block_basic0002.png";
        case BLOCK_COLOR_3: return "eff_block_basic0003.png";
        case BLOCK_COLOR_4: return "eff_block_basic0004.png";
        case BLOCK_COLOR_5: return "eff_block_basic0005.png";
        case BLOCK_COLOR_6: return "eff_block_basic0006.png";
        case BLOCK_BALLOON: return "eff_block_special_balloon.png";
        default: return nullptr;
    }
}

// The beam sprite at `source` turned towards `target`, zero wide, additive, with its glow child
// at its centre; null when the beam picture cannot be made (a missing glow is left out).
inline platform::SpriteNode* makeBeam(const platform::Vec2& source, const platform::Vec2& target) {
    platform::SpriteNode* beam = platform::SpriteNode::createWithFrameName(kBeamFrame);
    if (!beam) return nullptr;
    beam->setAnchorPoint(platform::Vec2(0.f, 0.5f));
    beam->setPosition(source);
    beam->setScale(0.f, 1.f);
    beam->setRotation(rotationTowards(source, target));
    beam->setBlend(platform::blend::kOne, platform::blend::kOne);
    const platform::Size size = beam->contentSize();
    if (platform::SpriteNode* glow = platform::SpriteNode::createWithFrameName(kGlowFrame)) {
        glow->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        glow->setPosition(size.width * 0.5f, size.height * 0.5f);
        glow->setBlend(platform::blend::kOne, platform::blend::kOne);
        beam->addChild(glow);
    }
    return beam;
}

// The beam's whole timeline: after `startDelay` it widens to `length` (its x scale), holds, runs
// `finish` (the board's re-anchoring at the target), shrinks and fades, holds on while `lifetime`
// asks for more, and removes itself.
inline platform::Action* beamTimeline(float startDelay, float length, float lifetime, platform::Action* finish) {
    namespace act = platform::act;
    using platform::act::EaseKind;
    std::vector<platform::Action*> steps = {
        act::wait(startDelay),
        act::ease(EaseKind::SineIn, act::scaleTo(kGrow, length, 1.f)),
        act::wait(kHold),
        finish,
        act::together({act::sequence({act::wait(kShrinkAfter), act::ease(EaseKind::SineOut, act::scaleTo(kShrink, 0.f, 1.f))}),
                       act::sequence({act::wait(kFadeAfter), act::ease(EaseKind::SineOut, act::fadeOut(kFade))})}),
    };
    const float rest = lifetime - (startDelay + kBeamOwnLife);
    if (rest > 0.f) steps.push_back(act::wait(rest));
    steps.push_back(act::removeSelf());
    return act::sequence(steps);
}

// The endless shake of a struck block, tagged kTagShake.
inline platform::Action* shakeForever() {
    namespace act = platform::act;
    std::vector<platform::Action*> moves;
    moves.reserve(kShakeMoves);
    for (const platform::Vec2& by : kShakeTable) moves.push_back(act::moveBy(kShakeStep, by));
    platform::Action* shake = act::forever(act::sequence(moves));
    shake->setTag(kTagShake);
    return shake;
}

}  // namespace laser_beam
