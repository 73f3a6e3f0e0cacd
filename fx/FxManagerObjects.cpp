// The effects of four board objects on the effect layer: the balloon explosion (the balloons
// gather, a skeleton bursts with two light rings, rubber shreds and a paper particle, and the
// group's board cell is freed at the end), the magic hat's and the bird house's throw of a block
// along a curve into its cell, the cookie cabinet's hop-and-spin of a loose picture and the bird
// house's warp, which shows nothing.
//
// Invariants:
// - a balloon explosion raises m_nCurrentEffectCount by exactly one when it starts and
//   actionEndForBalloon lowers it by exactly one, which also clears the busy flag of that
//   explosion's own cell on the game board when the game board asked for it (a burst of the
//   tutorial demo board leaves the game board alone); so the count is the number of groups still
//   bursting;
// - the board's call-backs run exactly once each, at their stated moment, on this layer or on
//   the thrown block: a missing picture skips only that picture, never a call-back, the counter
//   or the freeing of a cell;
// - every node made here removes itself at the end of its chain, except the cabinet's faded
//   picture, which stays on the layer;
// - random numbers come from the engine's shared generator, drawn in the order the pieces are
//   built, so a seeded generator replays a show exactly.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "fx/SpineManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace act = platform::act;
using EaseKind = act::EaseKind;

namespace {

// ---- the balloon explosion ----
constexpr const char* kBalloonSound = "Balloon";
constexpr long long kBalloonSoundIntervalMs = 150;
constexpr const char* kBalloonFrame = "block_special_balloon.png";
constexpr float kBalloonPictureScale = 0.5f;
constexpr float kBalloonGatherSeconds = 0.2f;
// The skeleton starts this long after the call; the board's call-back waits this long after the delay.
constexpr float kExplosionSkeletonDelay = 0.2f;
constexpr float kExplosionCallBackDelay = 0.6f;
constexpr const char* kExplosionFolder = "Img/play/spine/effect/";
constexpr const char* kExplosionName = "balloon";
constexpr const char* kExplosionAnimation = "animation";
constexpr float kExplosionScale = 1.0f;
constexpr float kExplosionGrowScale = 1.2f;
constexpr float kExplosionTimeScale = 1.0f;
// After the call-back delay the board's call-back waits this long, and the end this long after it.
constexpr float kExplosionCallBackLead = 0.2f;
constexpr float kExplosionEndAfterCallBack = 0.2f;
// Without a call-back the end comes this long after the call, whatever the delay.
constexpr float kExplosionEndWithoutCallBack = 0.8f;

// The two light rings: they show 0.1 s after the skeleton's delay; each waits w1, then fades to
// 185 and swells to 2.2 in 0.3 s, and fades out in 0.1 s from w2.
constexpr const char* kRingFrame = "eff_light_circle0009.png";
constexpr float kRingGlobalZ = 20000.f;
constexpr float kRingShowAfterSkeleton = 0.1f;
constexpr std::uint8_t kRingOpacity = 185;
constexpr float kRingScale = 2.2f;
constexpr float kRingGrowSeconds = 0.3f;
constexpr float kRingFadeOutSeconds = 0.1f;
struct RingTiming {
    float w1, w2;
};
constexpr RingTiming kRings[2] = {{0.5f, 0.7f}, {0.6f, 0.8f}};

// The rubber shreds and the paper particle.
constexpr const char* kShredPrefix = "eff_special_balloon_";
constexpr int kShredsPerFrame = 4;
constexpr int kShreds = 8;
constexpr float kShredDelay = 0.9f;
constexpr float kPaperDelay = 0.9f;
constexpr float kShredGlobalZ = 20001.f;
constexpr float kShredFadeInSeconds = 0.1f;
constexpr float kShredFadeOutWait = 0.4f;
constexpr float kShredFadeOutSeconds = 0.1f;
constexpr float kShredFlutterWait = 0.2f;
constexpr float kShredFlutterSeconds = 0.3f;
constexpr float kShredFlySeconds = 0.5f;
constexpr float kShredLinger = 0.05f;
constexpr float kShredSpread = 100.f;
// A frame name holds at most this many characters.
constexpr std::size_t kMaxFrameNameLength = 127;

// ---- the thrown blocks ----
constexpr float kThrowFadeInHat = 0.05f;
constexpr float kThrowFadeInBirdHouse = 0.2f;
constexpr float kThrowGrowSeconds = 0.25f;
constexpr float kThrowSwellFactor = 1.3f;
constexpr float kThrowSwellSeconds = 0.3f;
constexpr float kThrowSquashStep = 0.05f;
constexpr float kThrowSecondControlRise = 150.f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr int kHatParticleZ = 2000;
constexpr float kHatParticleScale = 0.8f;

// What tells the hat's throw from the bird house's.
struct ThrowLook {
    const char* what;
    float drop;          // the start lies this far below the source
    float startScale;    // the block's scale as it leaves the source
    float fadeIn;        // seconds
    float firstDx;       // the first control point: (H.x + firstDx, top + firstRise)
    float firstRise;
    float sideShift;     // the second control point's x is P.x - or + this, by the angle
    EaseKind curveEase;
    bool hat;            // the arrival particle and the hat's squash
};
constexpr ThrowLook kHatThrow = {"MakeBlockEffectForMagicHat", 15.f, 0.1f, kThrowFadeInHat, -20.f, 200.f, 50.f,
                                 EaseKind::SineInOut, true};
constexpr ThrowLook kBirdHouseThrow = {"MakeBlockEffectForBirdHouse", 25.f, 0.f, kThrowFadeInBirdHouse, 0.f, 300.f,
                                       25.f, EaseKind::SineIn, false};

// The bird house's squash: wider and lower, dipping 10 units.
constexpr float kBirdSquashWide = 1.1f;
constexpr float kBirdSquashHigh = 0.9f;
constexpr float kBirdSquashDip = -10.f;
// The hat's squash shrinks the block to this share of its scale.
constexpr float kHatSquash = 0.9f;

// ---- the cabinet's loose picture ----
constexpr int kCabinetPictureZ = 2100;
constexpr float kCabinetHopX = 150.f;
constexpr float kCabinetHopY = 30.f;
constexpr float kCabinetHopHeight = 80.f;
constexpr float kCabinetHopSeconds = 0.4f;
constexpr float kCabinetTurn = 130.f;
constexpr float kCabinetWait = 0.1f;
constexpr float kCabinetFadeSeconds = 0.05f;

float nonNegative(float seconds) { return seconds < 0.f ? 0.f : seconds; }

// The angle of the direction from `from` to `to` in whole and fractional degrees, counter-
// clockwise from +x: 0 to 180 when `to` is not below `from`, else the whole part of 360 minus the
// upper angle (so 180 to 360). A zero-length direction counts as 0.
float throwAngle(const platform::Vec2& from, const platform::Vec2& to) {
    const platform::Vec2 d = to - from;
    const float length = d.length();
    if (!(length > 0.f)) return 0.f;
    float x = d.x / length;
    if (x > 1.f) x = 1.f;
    if (x < -1.f) x = -1.f;
    float angle = std::acos(x) * kRadiansToDegrees;
    if (from.y > to.y) angle = float(int(360.f - angle));
    return angle;
}

// The second control point's x for a throw at `angle` into a cell at `cellX`: straight up or down
// keeps the cell's x; a cell to the right (0 and 360 included) bends in from the left; a cell to
// the left bends in from the right.
float secondControlX(float angle, float cellX, float shift) {
    if (angle == 90.f || angle == 270.f) return cellX;
    if (angle > 90.f && angle < 270.f) return cellX + shift;
    return cellX - shift;
}

// The throw shared by the magic hat and the bird house (see the header).
void flyThrownBlock(FxManager& fx, const ThrowLook& look, const platform::Vec2& source, const platform::Vec2& cell,
                    const std::string& frame, float delay, float scale, FxManager::Callback first,
                    FxManager::Callback second) {
    if (!fx.isRunning()) {
        platform::log("[FxManager] %s: the layer is not in the running scene; the block lands at once", look.what);
        if (first) first();
        if (second) second();
        return;
    }
    const float wait = nonNegative(delay);
    const platform::Vec2 h = fx.toLocal(source);
    const platform::Vec2 p = fx.toLocal(cell);
    const platform::Vec2 s(h.x, h.y - look.drop);
    const float angle = throwAngle(s, p);
    const float top = s.y > p.y ? s.y : p.y;
    const platform::Vec2 c1(h.x + look.firstDx, top + look.firstRise);
    const platform::Vec2 c2(secondControlX(angle, p.x, look.sideShift), top + kThrowSecondControlRise);
    const float flight = FxManager::ThrownBlockFlightSeconds(s.distance(p));
    const float firstAt = flight - FxManager::kThrownBlockFirstCallbackLead;

    // The hat's puff waits stopped at the cell until the block arrives. It removes itself only
    // once restarted: a stopped system would finish, and leave, before the block got there.
    platform::Ref<platform::ParticleNode> puff;
    if (look.hat) {
        if (fx.getParticleMagicHatArrived().empty()) {
            platform::log("[FxManager] %s: no arrival particle definition", look.what);
        } else if (platform::ParticleNode* made =
                       platform::ParticleNode::createFromMap(fx.getParticleMagicHatArrived())) {
            made->setPosition(p);
            made->setScale(kHatParticleScale);
            fx.addChild(made, kHatParticleZ);
            made->stopSystem();
            puff = made;
        } else {
            platform::log("[FxManager] %s: no arrival particle system", look.what);
        }
    }

    platform::SpriteNode* block = platform::SpriteNode::createWithFrameName(frame);
    if (!block) {
        // The board has reserved the cell: it still gets both call-backs at their moments.
        platform::log("[FxManager] %s: no frame %s; the block lands without a flight", look.what, frame.c_str());
        if (puff) puff->setAutoRemoveOnFinish(true);
        fx.run(act::sequence({act::wait(wait + firstAt), act::call(std::move(first)),
                              act::wait(FxManager::kThrownBlockFirstCallbackLead + FxManager::kThrownBlockSquashSeconds),
                              act::call(std::move(second))}));
        return;
    }
    block->setPosition(h);
    block->setOpacity(0);
    block->setScale(look.startScale);
    fx.addChild(block, FxManager::kThrownBlockZ);

    FxManager::Callback arrive = [first = std::move(first), puff] {
        if (first) first();
        if (puff) {
            puff->setAutoRemoveOnFinish(true);
            puff->resetSystem();
        }
    };
    platform::Action* squash = nullptr;
    if (look.hat) {
        squash = act::sequence({act::scaleTo(kThrowSquashStep, scale * kHatSquash), act::wait(kThrowSquashStep),
                                act::together({act::scaleTo(kThrowSquashStep, scale), act::moveTo(kThrowSquashStep, p)}),
                                act::wait(kThrowSquashStep)});
    } else {
        squash = act::sequence(
            {act::together({act::scaleBy(kThrowSquashStep, kBirdSquashWide, kBirdSquashHigh),
                            act::moveBy(kThrowSquashStep, platform::Vec2(0.f, kBirdSquashDip))}),
             act::wait(kThrowSquashStep),
             act::together({act::scaleTo(kThrowSquashStep, scale, scale), act::moveTo(kThrowSquashStep, p)}),
             act::wait(kThrowSquashStep)});
    }
    block->run(act::sequence({
        act::wait(wait),
        act::together({act::fadeIn(look.fadeIn), act::scaleTo(kThrowGrowSeconds, scale),
                        act::ease(look.curveEase, act::bezierTo(flight, c1, c2, p)),
                        act::sequence({act::scaleTo(kThrowSwellSeconds, scale * kThrowSwellFactor),
                                       act::scaleTo(flight - kThrowSwellSeconds, scale)}),
                        act::sequence({act::wait(firstAt), act::call(std::move(arrive))})}),
        squash,
        act::call(std::move(second)),
        act::removeSelf(),
    }));
}

}  // namespace

// ---- the balloon explosion ----------------------------------------------------------------------

void FxManager::MakeEffectForBalloon(const std::vector<platform::Vec2>& points, int col, int row,
                                     const platform::Vec2& centre, float delay, Callback done,
                                     BalloonBoard asker) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(kBalloonSound, kBalloonSoundIntervalMs, false);
    }
    ++m_nCurrentEffectCount;
    if (!isRunning()) {
        // Nothing would be timed: the cell must not stay busy for ever.
        platform::log("[FxManager] MakeEffectForBalloon: the layer is not in the running scene; the show ends at once");
        if (done) done();
        actionEndForBalloon(col, row, asker);
        return;
    }
    const float wait = nonNegative(delay);
    const platform::Vec2 gather = toLocal(centre);
    for (const platform::Vec2& point : points) {
        platform::SpriteNode* balloon = platform::SpriteNode::createWithFrameName(kBalloonFrame);
        if (!balloon) continue;
        balloon->setScale(kBalloonPictureScale);
        balloon->setVisible(false);
        balloon->setPosition(toLocal(point));
        addChild(balloon, m_nZOrderLow);
        balloon->run(act::sequence(
            {act::wait(wait), act::show(), act::moveTo(kBalloonGatherSeconds, gather), act::removeSelf()}));
    }
    makeExploreForBalloon(col, row, centre, kExplosionSkeletonDelay, wait + kExplosionCallBackDelay, std::move(done),
                          asker);
}

void FxManager::makeExploreForBalloon(int col, int row, const platform::Vec2& worldPoint, float skeletonDelay,
                                      float callBackDelay, Callback done, BalloonBoard asker) {
    const platform::Vec2 at = toLocal(worldPoint);
    if (SpineManager* spines = SpineManager::getInstance()) {
        spines->MakeSpine_Delay(kExplosionFolder, kExplosionName, this, m_nZOrderMiddle, at, kExplosionScale,
                                kExplosionGrowScale, kExplosionTimeScale, kExplosionAnimation,
                                nonNegative(skeletonDelay), false);
    }
    for (const RingTiming& ring : kRings) {
        platform::SpriteNode* light = platform::SpriteNode::createWithFrameName(kRingFrame);
        if (!light) continue;
        light->setVisible(false);
        light->setPosition(at);
        light->setGlobalZOrder(kRingGlobalZ);
        light->setScale(0.f);
        light->setOpacity(0);
        light->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
        addChild(light, m_nZOrderMiddle);
        light->run(act::sequence(
            {act::wait(nonNegative(skeletonDelay + kRingShowAfterSkeleton)),
             act::together({act::show(),
                            act::sequence({act::wait(ring.w1), act::fadeTo(kRingGrowSeconds, kRingOpacity)}),
                            act::sequence({act::wait(ring.w1), act::scaleTo(kRingGrowSeconds, kRingScale)}),
                            act::sequence({act::wait(ring.w2), act::fadeOut(kRingFadeOutSeconds)})}),
             act::removeSelf()}));
    }
    makeFragmentForBalloon(kShredPrefix, kShredsPerFrame, kShreds, kShredDelay, at);
    const platform::Vec2 paper = toWorld(at);
    run(act::sequence({act::wait(kPaperDelay), act::call([this, paper] { makeParticleForBalloon(paper); })}));
    auto end = [this, col, row, asker] { actionEndForBalloon(col, row, asker); };
    if (done) {
        run(act::sequence({act::wait(nonNegative(callBackDelay + kExplosionCallBackLead)), act::call(std::move(done)),
                           act::wait(kExplosionEndAfterCallBack), act::call(std::move(end))}));
    } else {
        run(act::sequence({act::wait(kExplosionEndWithoutCallBack), act::call(std::move(end))}));
    }
}

void FxManager::makeFragmentForBalloon(const std::string& prefix, int perFrame, int pieces, float delay,
                                       const platform::Vec2& point) {
    using platform::random::randInt;
    using platform::random::randReal;
    if (perFrame <= 0) {
        platform::log("[FxManager] makeFragmentForBalloon: %d pieces per frame; no shred", perFrame);
        return;
    }
    const float wait = nonNegative(delay);
    for (int i = 0; i < pieces; ++i) {
        char number[16];
        std::snprintf(number, sizeof(number), "%02d", i / perFrame + 1);
        const std::string name = prefix + number + ".png";
        if (name.size() > kMaxFrameNameLength) {
            platform::log("[FxManager] makeFragmentForBalloon: the frame name %s is too long", name.c_str());
            return;
        }
        platform::SpriteNode* shred = platform::SpriteNode::createWithFrameName(name);
        if (!shred) continue;
        const float s = randReal(0.5f, 1.0f);
        const float sx = randReal(-0.5f, 1.0f);  // a negative width mirrors the shred as it flutters
        shred->setPosition(point);
        shred->setScale(s);
        shred->setRotation(float(randInt(0, 360)));
        shred->setOpacity(0);
        addChild(shred, m_nZOrderHigh);
        shred->setGlobalZOrder(kShredGlobalZ);
        const float dx = randReal(-kShredSpread, kShredSpread);
        const float dy = randReal(-kShredSpread, kShredSpread);
        const platform::Vec2 target = point + platform::Vec2(dx, dy);
        shred->run(act::sequence(
            {act::wait(wait),
             act::together(
                 {act::fadeIn(kShredFadeInSeconds),
                  act::sequence({act::wait(kShredFadeOutWait), act::fadeOut(kShredFadeOutSeconds)}),
                  act::sequence({act::wait(kShredFlutterWait),
                                 act::ease(EaseKind::SineOut, act::scaleTo(kShredFlutterSeconds, sx, s))}),
                  act::ease(EaseKind::SineOut, act::moveTo(kShredFlySeconds, target))}),
             act::wait(kShredLinger), act::removeSelf()}));
    }
}

void FxManager::actionEndForBalloon(int col, int row, BalloonBoard asker) {
    if (m_nCurrentEffectCount > 0) {
        --m_nCurrentEffectCount;
    } else {
        platform::log("[FxManager] actionEndForBalloon: no effect is counted; the count stays 0");
    }
    // The demo board's cells are its own: the same (col, row) on the game board is another cell.
    if (asker != BalloonBoard::kGame) return;
    GameManager* game = GameManager::PeekInstance();
    if (PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr) {
        board->setBlockMoveAction_Lock(col, row, false);
    } else {
        platform::log("[FxManager] actionEndForBalloon: no board to free cell %d %d", col, row);
    }
}

// ---- the thrown blocks of the magic hat and the bird house ----------------------------------

float FxManager::ThrownBlockFlightSeconds(float distance) {
    if (distance < 400.f) return 0.6f;
    if (distance < 600.f) return 0.8f;
    return 1.0f;
}

void FxManager::MakeBlockEffectForMagicHat(const platform::Vec2& source, const platform::Vec2& cell,
                                           const std::string& frame, float delay, float scale, Callback first,
                                           Callback second) {
    flyThrownBlock(*this, kHatThrow, source, cell, frame, delay, scale, std::move(first), std::move(second));
}

void FxManager::MakeBlockEffectForBirdHouse(const platform::Vec2& source, const platform::Vec2& cell,
                                            const std::string& frame, float delay, float scale, Callback first,
                                            Callback second) {
    flyThrownBlock(*this, kBirdHouseThrow, source, cell, frame, delay, scale, std::move(first), std::move(second));
}

// ---- the bird house's warp and the cabinet's loose picture ------------------------------------

void FxManager::MakeBreakEffectWarppingForBirdHouse(const platform::Vec2&, const std::string&, float) {}

void FxManager::MajeBreakEffectWarppingForCabinet(const platform::Vec2& point, const std::string& frame, float scale) {
    const float side = platform::random::randInt(0, 1) % 2 == 0 ? 1.f : -1.f;
    platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(frame);
    if (!picture) {
        platform::log("[FxManager] MajeBreakEffectWarppingForCabinet: no frame %s", frame.c_str());
        return;
    }
    picture->setPosition(point);
    picture->setScale(scale);
    addChild(picture, kCabinetPictureZ);
    // The faded picture is left on the layer.
    picture->run(act::sequence(
        {act::ease(EaseKind::SineOut,
                   act::together({act::jumpBy(kCabinetHopSeconds, platform::Vec2(side * kCabinetHopX, kCabinetHopY),
                                              kCabinetHopHeight, 1),
                                  act::rotateBy(kCabinetHopSeconds, side * kCabinetTurn)})),
         act::wait(kCabinetWait), act::fadeOut(kCabinetFadeSeconds)}));
}
