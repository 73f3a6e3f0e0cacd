// The board's mission flights on the effect layer: a collected colour block, mission object,
// coin, letter, pinwheel, butterfly or statue flies from its cell to the mission cell of its kind
// in the HUD's mission panel, where its icon pulses.
//
// Invariants:
// - every node made here belongs to the effect layer (or to a node made here) from the moment it
//   is added and removes itself at the end of its chain; the caller keeps no handle;
// - a call-back given to a flight runs exactly once, at its stated time; the colour, object, coin,
//   mail and pinwheel call-backs run on the layer at that time also when the picture's frame is
//   missing, so that the board never loses a mission count nor waits for one;
// - random numbers come from the engine's shared generator, drawn in the documented order
//   whether or not the picture could be made, so a seeded generator replays a flight exactly;
// - every letter raises the effect count once at its start and lowers it once at its count step.
#include <string>
#include <utility>

#include "board/BoardActions.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using EaseKind = act::EaseKind;
using platform::Vec2;

namespace {

constexpr long long kSoundIntervalMs = 150;

// Mission kinds the flights aim at or pulse.
constexpr int kBalloonColour = 7;
constexpr int kStatueSmall = 140;
constexpr int kStatueSquare = 141;
constexpr int kStatueLarge = 142;
constexpr int kButterflyKind = 150;
constexpr int kPinwheelKind = 161;
constexpr int kMailKind = 162;
constexpr int kCoinKind = 177;

// The pop-and-curve flight: t = randReal(1.0, 1.2) x 0.5; the picture swells to 1.5 in t, then
// settles to 0.8 in t + 0.2 while it hops 35 high once in t; then the curve's draws
// (board_actions::DrawSwing).
constexpr const char* kColourIconPrefix = "icon_block000";
constexpr const char* kColourIconSuffix = ".png";
constexpr const char* kBalloonIcon = "icon_block_special_balloon.png";
constexpr int kColourIcons = 6;
constexpr float kFlightGlobalZ = 1001.f;
constexpr float kPopTimeMin = 1.0f;
constexpr float kPopTimeMax = 1.2f;
constexpr float kPopTimeUnit = 0.5f;
constexpr float kPopScale = 1.5f;
constexpr float kPopSettleScale = 0.8f;
constexpr float kPopHopHeight = 35.f;

// The coin: local z, start scale below the given one, swell above it, curve and sound.
constexpr float kCoinZ = 2100.f;
constexpr float kCoinStartShrink = 0.1f;
constexpr float kCoinSwell = 0.2f;
constexpr float kCoinShowWait = 0.1f;
constexpr float kCoinScaleHalf = 0.4f;
constexpr float kCoinCurveSeconds = 0.8f;
const Vec2 kCoinC1Offset(150.f, 100.f);
const Vec2 kCoinC2Offset(-200.f, 100.f);
constexpr const char* kCoinSound = "Coin_Get";

// The letter: local z, start scale, the hop (up, down, settle), the pause and the curve.
constexpr int kMailZ = 2100;
constexpr float kMailStartScale = 0.2f;
const Vec2 kMailHopUp(0.f, 120.f);
const Vec2 kMailHopDown(0.f, -20.f);
const Vec2 kMailHopSettle(0.f, 10.f);
constexpr float kMailHopUpSeconds = 0.2f;
constexpr float kMailHopDownSeconds = 0.1f;
constexpr float kMailHopSettleSeconds = 0.1f;
constexpr float kMailScaleSeconds = 0.2f;
constexpr float kMailPauseSeconds = 0.1f;
constexpr float kMailCurveSeconds = 0.8f;
const Vec2 kMailC1Offset(-100.f, -50.f);
const Vec2 kMailC2Offset(-200.f, 50.f);
constexpr const char* kMailSound = "Swipe";

// The pinwheel: frames by colour count, spin, growth, glide and the two glows' flashes.
constexpr const char* kPinwheelFrames[3] = {"icon_block_special_pinwheel01.png", "icon_block_special_pinwheel02.png",
                                            "icon_block_special_pinwheel03.png"};
constexpr float kPinwheelTurnSeconds = 1.0f;
constexpr float kPinwheelGrowScale = 2.2f;
constexpr float kPinwheelGrowSeconds = 0.8f;
constexpr float kPinwheelFadeInSeconds = 0.3f;
constexpr float kPinwheelHoldSeconds = 1.2f;
constexpr float kPinwheelGlideSeconds = 1.2f;
constexpr float kPinwheelShrinkWait = 0.5f;
constexpr float kPinwheelShrinkSeconds = 0.6f;
constexpr float kPinwheelEndScale = 1.0f;
constexpr const char* kPinwheelGlowFrame = "eff_daily.png";
constexpr int kPinwheelGlowZ = 1;
constexpr float kPinwheelGlowGlobalZ = 1.f;
constexpr float kPinwheelGlowWaits[2] = {0.6f, 0.8f};
constexpr float kPinwheelGlowTurns[2] = {0.f, 180.f};
constexpr std::uint8_t kGlowFlashOpacity = 155;
constexpr float kGlowFlashUp = 0.2f;
constexpr float kGlowFlashDown = 0.1f;
constexpr float kGlowFlashRest = 0.2f;

// The butterfly: skeleton z and scales, the middle of the screen's spread, the two legs.
constexpr int kButterflyZ = 3000;
constexpr float kButterflySmallScale = 0.3f;
constexpr float kButterflyBigScale = 1.0f;
constexpr int kButterflySpread = 80;
constexpr float kButterflyLegSeconds = 0.8f;
constexpr float kButterflyGrowSeconds = 0.5f;
constexpr float kButterflyShrinkSeconds = 0.6f;
constexpr float kButterflyEaseRate = 0.5f;
constexpr const char* kButterflyAnimation = "normal";
constexpr const char* kButterflySound = "Bat_Remove";
constexpr const char* kButterflyParticle = "Particles/Butterfly.plist";
constexpr int kButterflyParticleZ = 10000;

// The statue: its squash and stretch, its slide, its curve and its sparkles.
constexpr const char* kStatueSound = "Boing";
constexpr const char* kStatueNormal = "normal";
constexpr const char* kStatueAnimation = "animation";
constexpr float kStatueStartScaleX = 1.3f;
constexpr float kStatueStartScaleY = 0.1f;
constexpr float kStatueTimeMin = 1.5f;
constexpr float kStatueTimeMax = 2.1f;
constexpr float kStatueLeftEdge = 360.f;
constexpr float kStatueSlide = 50.f;
constexpr float kStatueFlightLead = 0.3f;
constexpr float kStatueEndScale = 0.4f;
constexpr const char* kStatueSparkleFrame = "eff_hidden_explo_0001.png";
constexpr const char* kStatueStarFrame = "eff_hidden_explo_0003.png";
constexpr int kStatueStarZ = 10;
constexpr float kStatueStarGlobalZ = 1002.f;

// One row of the statue's four sparkles around its start: offset signs and shifts against half
// the node's size, then wait, swell, settle, hold and shrink.
struct StarRow {
    float wx, wy;  // multiples of half the width and height
    float dx, dy;  // shifts
    float wait, swell, settle, shrinkSeconds;
};
constexpr StarRow kStatueStars[4] = {
    {1.f, 1.f, -20.f, -10.f, 0.1f, 1.5f, 1.3f, 0.6f},
    {-1.f, -1.f, 10.f, 40.f, 0.2f, 1.7f, 1.5f, 0.4f},
    {1.f, -1.f, -10.f, 20.f, 0.3f, 1.5f, 1.3f, 0.5f},
    {0.f, 0.f, 0.f, -30.f, 0.4f, 1.8f, 1.5f, 0.3f},
};
constexpr float kStarSwellSeconds = 0.2f;
constexpr float kStarSettleSeconds = 0.1f;
constexpr float kStarHoldSeconds = 0.2f;

float nonNegative(float seconds) { return seconds < 0.f ? 0.f : seconds; }

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs, false);
}

// The world position of the mission cell of `kind` (the HUD's answer), in the layer's points.
Vec2 missionTarget(FxManager& fx, int kind) {
    UIManager* ui = UIManager::PeekInstance();
    return fx.toLocal(ui ? ui->GetMissionInfoPosition(kind) : Vec2());
}

// Runs `done` on the layer `seconds` from now (nothing when there is no call-back).
void callBackAfter(FxManager& fx, float seconds, FxManager::Callback done) {
    if (!done) return;
    fx.run(act::sequence({act::wait(nonNegative(seconds)), act::call(std::move(done))}));
}

// The pop-and-curve flight shared by the colour and object flights.
void popAndCurve(FxManager& fx, const Vec2& worldPos, const std::string& icon, int kind, float scale,
                 FxManager::Callback done, float delay, const char* what) {
    using platform::random::randReal;
    if (!fx.isRunning()) {
        platform::log("[FxManager] %s: the layer is not in the running scene; the flight ends at once", what);
        if (done) done();
        return;
    }
    const Vec2 from = fx.toLocal(worldPos);
    // Without a call-back nothing is counted: the picture pops where it is.
    const Vec2 to = done ? missionTarget(fx, kind) : from;
    const float wait = nonNegative(delay);
    const float t = randReal(kPopTimeMin, kPopTimeMax) * kPopTimeUnit;
    const board_actions::SwingDraws swing = board_actions::DrawSwing();

    platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(icon);
    if (!picture) {
        platform::log("[FxManager] %s: no frame %s; the mission is counted without a flight", what, icon.c_str());
        callBackAfter(fx, wait + 2.f * t + FxManager::kPopSettleSeconds, std::move(done));
        return;
    }
    Vec2 c1 = from, c2 = from;
    if (done) board_actions::SwingControls(from, from.x > to.x, swing, c1, c2);
    fx.addChild(picture);
    picture->setScale(scale);
    picture->setGlobalZOrder(kFlightGlobalZ);
    picture->setPosition(from);

    platform::Action* pop = act::together(
        {act::sequence({act::scaleTo(t, kPopScale), act::scaleTo(t + FxManager::kPopSettleSeconds, kPopSettleScale)}),
         act::jumpBy(t, Vec2(), kPopHopHeight, 1)});
    platform::Action* move = act::sequence({act::wait(t), act::ease(EaseKind::SineOut, act::bezierTo(t, c1, c2, to))});
    FxManager* layer = &fx;
    picture->run(act::sequence(
        {act::wait(wait), act::together({pop, move}),
         act::callWithNode([layer, kind](platform::Node* n) { layer->makeEffectForNormalBlock(n, kind); }),
         act::call(std::move(done))}));
}

// The colour of a colour block's icon: 1 to 6 by "icon_block000k.png", 7 for the balloon; 0
// for any other name.
int colourOfIcon(const std::string& icon) {
    for (int k = 1; k <= kColourIcons; ++k) {
        if (icon == kColourIconPrefix + std::to_string(k) + kColourIconSuffix) return k;
    }
    return icon == kBalloonIcon ? kBalloonColour : 0;
}

// The skeleton node of preloaded data with its shared mix data; null (logged) without data.
platform::SkeletonNode* skeletonOf(platform::skel::SkeletonData* data, platform::skel::MixData* mix, const char* what) {
    if (!data) {
        platform::log("[FxManager] %s: the skeleton did not read; nothing is shown", what);
        return nullptr;
    }
    platform::SkeletonNode* node = platform::SkeletonNode::createWithData(data);
    if (node && mix) node->setMixData(mix);
    return node;
}

// The statue's skeleton, first animation and base scale by kind.
struct StatueLook {
    platform::skel::SkeletonData* data;
    platform::skel::MixData* mix;
    const char* first;
    float base;
};
StatueLook statueLookFor(const FxManager& fx, int kind) {
    switch (kind) {
        case kStatueSmall:
            return {fx.getHiddenObj_1_SkeletonData(), fx.getHiddenObj_1_StateData(), kStatueNormal, 1.4f};
        case kStatueSquare:
            return {fx.getHiddenObj_2_SkeletonData(), fx.getHiddenObj_2_StateData(), kStatueAnimation, 1.4f};
        case kStatueLarge:
            return {fx.getHiddenObj_3_SkeletonData(), fx.getHiddenObj_3_StateData(), kStatueNormal, 1.3f};
        default:
            return {fx.getHiddenObj_1_SkeletonData(), fx.getHiddenObj_1_StateData(), kStatueNormal, 1.0f};
    }
}

}  // namespace

// ---- colour blocks and mission objects ------------------------------------------------------

void FxManager::MakeEffectGetMissionForNormalBlocks(const Vec2& worldPos, const std::string& icon, float scale,
                                                    Callback done, float delay) {
    int kind = colourOfIcon(icon);
    if (kind == 0) {
        // The board sends only the seven colour icons; another name is flown as the seventh
        // colour rather than to the layer's corner.
        platform::log("[FxManager] MakeEffectGetMissionForNormalBlocks: %s is not a colour icon; it flies as colour 7",
                      icon.c_str());
        kind = kBalloonColour;
    }
    popAndCurve(*this, worldPos, icon, kind, scale, std::move(done), delay, "MakeEffectGetMissionForNormalBlocks");
}

void FxManager::MakeEffectGetMissionForOtherBlocks(const Vec2& worldPos, const std::string& icon, int missionKind,
                                                   float scale, Callback done, float delay) {
    popAndCurve(*this, worldPos, icon, missionKind, scale, std::move(done), delay,
                "MakeEffectGetMissionForOtherBlocks");
}

// ---- coins ----------------------------------------------------------------------------------

void FxManager::MakeEffectGetMissionForCoin(const Vec2& start, const std::string& frame, float delay, float scale,
                                            Callback done, bool toMission) {
    if (!isRunning()) {
        platform::log(
            "[FxManager] MakeEffectGetMissionForCoin: the layer is not in the running scene; the coin lands "
            "at once");
        if (done) done();
        return;
    }
    UIManager* ui = UIManager::PeekInstance();
    const Vec2 world =
        ui ? (toMission ? ui->GetMissionInfoPosition(kCoinKind) : ui->GetCoinMissionInfoPosition()) : Vec2();
    const Vec2 to = toLocal(world);
    const Vec2 c1 = start + kCoinC1Offset;
    const Vec2 c2 = start + kCoinC2Offset;
    const float r = platform::random::randReal(0.f, kCoinFlightSpreadSeconds);
    const float wait = nonNegative(delay);

    if (platform::SpriteNode* coin = platform::SpriteNode::createWithFrameName(frame)) {
        addChild(coin, int(kCoinZ + r));
        coin->setPosition(start);
        coin->setScale(scale - kCoinStartShrink);
        coin->setVisible(false);
        coin->run(
            act::sequence({act::wait(wait), act::show(), act::wait(kCoinShowWait),
                           act::ease(EaseKind::SineInOut,
                                     act::together({act::sequence({act::scaleTo(kCoinScaleHalf, scale + kCoinSwell),
                                                                   act::scaleTo(kCoinScaleHalf, scale)}),
                                                    act::bezierTo(r + kCoinCurveSeconds, c1, c2, to)})),
                           act::call([] { playSound(kCoinSound); }), act::removeSelf()}));
    } else {
        platform::log("[FxManager] MakeEffectGetMissionForCoin: no frame %s; the coin is counted without a flight",
                      frame.c_str());
    }
    callBackAfter(*this, r + kCoinFlightSeconds + wait, std::move(done));
}

// ---- letters --------------------------------------------------------------------------------

void FxManager::MakeEffectGetMissionForMail(const Vec2& start, const std::string& frame, float delay, float scale,
                                            Callback done) {
    const float offset = m_fMailFlightOffset;
    m_fMailFlightOffset += kMailFlightStagger;
    ++m_nCurrentEffectCount;
    if (!isRunning()) {
        platform::log(
            "[FxManager] MakeEffectGetMissionForMail: the layer is not in the running scene; the letter "
            "lands at once");
        actionEndForMail();
        if (done) done();
        return;
    }
    const Vec2 to = missionTarget(*this, kMailKind);
    const Vec2 c1 = start + kMailC1Offset;
    const Vec2 c2 = start + kMailC2Offset;
    const float wait = nonNegative(delay);
    // Past sixteen letters in one frame the stagger would eat the whole curve: the later ones
    // then land as their hop ends.
    const float curve = nonNegative(kMailCurveSeconds - offset);

    if (platform::SpriteNode* letter = platform::SpriteNode::createWithFrameName(frame)) {
        addChild(letter, kMailZ);
        letter->setScale(kMailStartScale);
        letter->setVisible(false);
        letter->setPosition(start);
        letter->run(act::sequence(
            {act::wait(wait), act::show(),
             act::together(
                 {act::sequence({act::ease(EaseKind::SineOut, act::moveBy(kMailHopUpSeconds, kMailHopUp)),
                                 act::ease(EaseKind::SineIn, act::moveBy(kMailHopDownSeconds, kMailHopDown)),
                                 act::ease(EaseKind::SineOut, act::moveBy(kMailHopSettleSeconds, kMailHopSettle))}),
                  act::scaleTo(kMailScaleSeconds, scale)}),
             act::wait(kMailPauseSeconds),
             act::together({act::ease(EaseKind::SineInOut, act::bezierTo(curve, c1, c2, to)),
                            act::call([] { playSound(kMailSound); })}),
             act::removeSelf()}));
    } else {
        platform::log("[FxManager] MakeEffectGetMissionForMail: no frame %s; the letter is counted without a flight",
                      frame.c_str());
    }
    run(act::sequence({act::wait(nonNegative(kMailCountSeconds - offset + wait)),
                       act::call([this] { actionEndForMail(); }), act::call(std::move(done))}));
}

void FxManager::actionEndForMail() {
    if (m_nCurrentEffectCount <= 0) {
        platform::log("[FxManager] actionEndForMail: no effect is counted; the count stays 0");
        m_nCurrentEffectCount = 0;
        return;
    }
    --m_nCurrentEffectCount;
}

// ---- pinwheels ------------------------------------------------------------------------------

void FxManager::MakeEffectGetMissionForPinwheel(const Vec2& worldPos, float delay, Callback done) {
    if (!isRunning()) {
        platform::log(
            "[FxManager] MakeEffectGetMissionForPinwheel: the layer is not in the running scene; the "
            "flight ends at once");
        if (done) done();
        return;
    }
    const Vec2 from = toLocal(worldPos);
    const Vec2 to = done ? missionTarget(*this, kPinwheelKind) : from;
    if (to.x == 0.f && to.y == 0.f) {
        platform::log("[FxManager] MakeEffectGetMissionForPinwheel: the target is (0, 0); nothing flies");
        return;
    }
    const float wait = nonNegative(delay);
    int colours = 0;
    if (CMapParser* parser = CMapParser::_sm_SharedMapParser) {
        if (const MapDataLight* head = parser->getMapDataLight()) colours = head->Block_Kind_Count;
    }
    const char* frame = colours == 5 ? kPinwheelFrames[1] : colours == 6 ? kPinwheelFrames[2] : kPinwheelFrames[0];

    platform::SpriteNode* pinwheel = platform::SpriteNode::createWithFrameName(frame);
    if (!pinwheel) {
        platform::log(
            "[FxManager] MakeEffectGetMissionForPinwheel: no frame %s; the pinwheel is counted without a "
            "flight",
            frame);
        callBackAfter(*this, wait + kPinwheelFlightSeconds, std::move(done));
        return;
    }
    pinwheel->setPosition(from);
    pinwheel->setVisible(false);
    pinwheel->setScale(0.f);
    pinwheel->setOpacity(0);
    addChild(pinwheel, m_nZOrderLow);
    pinwheel->run(act::forever(act::rotateBy(kPinwheelTurnSeconds, 360.f)));
    pinwheel->run(
        act::sequence({act::wait(wait), act::show(),
                       act::together({act::scaleTo(kPinwheelGrowSeconds, kPinwheelGrowScale),
                                      act::fadeIn(kPinwheelFadeInSeconds), act::wait(kPinwheelHoldSeconds)}),
                       act::together({act::ease(EaseKind::SineInOut, act::moveTo(kPinwheelGlideSeconds, to)),
                                      act::sequence({act::wait(kPinwheelShrinkWait),
                                                     act::scaleTo(kPinwheelShrinkSeconds, kPinwheelEndScale)})}),
                       act::call(std::move(done)), act::removeSelf()}));

    const platform::Size size = pinwheel->contentSize();
    for (int i = 0; i < 2; ++i) {
        platform::SpriteNode* glow = platform::SpriteNode::createWithFrameName(kPinwheelGlowFrame);
        if (!glow) continue;
        glow->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        glow->setVisible(false);
        glow->setScale(1.f);
        glow->setOpacity(0);
        glow->setGlobalZOrder(kPinwheelGlowGlobalZ);
        glow->setBlend(platform::blend::kOne, platform::blend::kOne);
        glow->setRotation(kPinwheelGlowTurns[i]);
        pinwheel->addChild(glow, kPinwheelGlowZ);
        auto flash = [] {
            return act::sequence({act::fadeTo(kGlowFlashUp, kGlowFlashOpacity), act::fadeTo(kGlowFlashDown, 0),
                                  act::wait(kGlowFlashRest)});
        };
        glow->run(act::sequence(
            {act::wait(wait), act::wait(kPinwheelGlowWaits[i]), act::show(), flash(), flash(), act::removeSelf()}));
    }
}

// ---- butterflies ----------------------------------------------------------------------------

float FxManager::MakeEffectGetMissionForButterfly(int missionKind, const Vec2& worldPos, float, Callback) {
    using platform::random::randInt;
    if (!isRunning()) {
        platform::log(
            "[FxManager] MakeEffectGetMissionForButterfly: the layer is not in the running scene; nothing "
            "flies");
        return kButterflyFlightSeconds;
    }
    const Vec2 to = missionTarget(*this, missionKind);
    const Vec2 from = toLocal(worldPos);
    platform::SkeletonNode* butterfly =
        skeletonOf(getBBok_SkeletonData(), getBBok_StateData(), "MakeEffectGetMissionForButterfly");
    if (!butterfly) return kButterflyFlightSeconds;
    butterfly->setAnimation(0, kButterflyAnimation, false);
    addChild(butterfly, kButterflyZ);
    butterfly->setScale(kButterflySmallScale);
    butterfly->setGlobalZOrder(kFlightGlobalZ);
    butterfly->setPosition(from);

    platform::Runtime& runtime = platform::Runtime::instance();
    const platform::Size visible = runtime.visibleSize();
    const int dx = randInt(-kButterflySpread, kButterflySpread);
    const int dy = randInt(-kButterflySpread, kButterflySpread);
    const Vec2 middle =
        runtime.visibleOrigin() + Vec2(visible.width * 0.5f + float(dx), visible.height * 0.5f + float(dy));

    FxManager* layer = this;
    butterfly->run(act::sequence(
        {act::show(),
         act::together({act::ease(EaseKind::PowerIn, act::moveTo(kButterflyLegSeconds, middle), kButterflyEaseRate),
                        act::scaleTo(kButterflyGrowSeconds, kButterflyBigScale)}),
         act::together({act::ease(EaseKind::PowerOut, act::moveTo(kButterflyLegSeconds, to), kButterflyEaseRate),
                        act::scaleTo(kButterflyShrinkSeconds, kButterflySmallScale)}),
         act::call([] { playSound(kButterflySound); }),
         // The pulse is the butterflies' whatever cell the flight aimed at.
         act::callWithNode([layer](platform::Node* n) { layer->makeEffectForNormalBlock(n, kButterflyKind); })}));

    if (platform::ParticleNode* trail = platform::ParticleNode::createFromFile(kButterflyParticle)) {
        const platform::Size size = butterfly->contentSize();
        trail->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        trail->setAutoRemoveOnFinish(true);
        butterfly->addChild(trail, kButterflyParticleZ);
    } else {
        platform::log("[FxManager] MakeEffectGetMissionForButterfly: no particle system from %s", kButterflyParticle);
    }
    return kButterflyFlightSeconds;
}

// ---- statues --------------------------------------------------------------------------------

float FxManager::MakeGetMissionForStatue(int missionKind, const Vec2& worldPos, float, Callback) {
    using platform::random::randReal;
    playSound(kStatueSound);
    const float t = randReal(kStatueTimeMin, kStatueTimeMax);
    const board_actions::SwingDraws swing = board_actions::DrawSwing();
    const float arrival = kStatueFlightLead + t / 3.f + t / 2.f;
    if (!isRunning()) {
        platform::log("[FxManager] MakeGetMissionForStatue: the layer is not in the running scene; nothing flies");
        return arrival;
    }
    const Vec2 from = toLocal(worldPos);
    const Vec2 to = missionTarget(*this, missionKind);
    const StatueLook look = statueLookFor(*this, missionKind);
    platform::SkeletonNode* statue = skeletonOf(look.data, look.mix, "MakeGetMissionForStatue");
    if (!statue) return arrival;
    statue->setAnimation(0, look.first, false);
    statue->setAnimation(0, kStatueNormal, false);

    const platform::Size size = statue->contentSize();
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    platform::SpriteNode* sparkle = platform::SpriteNode::createWithFrameName(kStatueSparkleFrame);
    if (sparkle) {
        sparkle->setScale(0.f);
        sparkle->setPosition(centre);
        statue->addChild(sparkle);
    }
    addChild(statue);
    statue->setScale(kStatueStartScaleX, kStatueStartScaleY);
    statue->setGlobalZOrder(kFlightGlobalZ);
    statue->setVisible(false);
    statue->setPosition(from);

    const float b = look.base;
    const float slide = worldPos.x < kStatueLeftEdge ? kStatueSlide : -kStatueSlide;
    platform::Action* squash = act::sequence({
        act::together({act::scaleTo(0.3f, b - 0.2f, b + 0.2f),
                       act::ease(EaseKind::SineOut, act::moveBy(0.3f, Vec2(slide, 0.f)))}),
        act::scaleTo(0.2f, b - 0.1f, b + 0.4f),
        act::scaleTo(0.2f, b + 0.2f, b - 0.2f),
        act::scaleTo(0.1f, b - 0.1f, b + 0.1f),
        act::scaleTo(0.1f, b, b),
        act::wait(0.85f),
    });
    Vec2 c1, c2;
    board_actions::SwingControls(from, worldPos.x > to.x, swing, c1, c2);
    platform::Action* flight = act::sequence(
        {act::wait(t * 0.5f),
         act::together({act::sequence({act::wait(kStatueFlightLead), act::scaleTo(t / 3.f, kStatueEndScale)}),
                        act::sequence({act::wait(kStatueFlightLead),
                                       act::ease(EaseKind::SineOut, act::bezierTo(t / 3.f, c1, c2, to))})})});
    FxManager* layer = this;
    statue->run(act::sequence(
        {act::show(), act::together({squash, flight}), act::callWithNode([layer, missionKind](platform::Node* n) {
             layer->makeEffectForNormalBlock(n, missionKind);
         })}));
    if (sparkle) {
        sparkle->run(act::together({act::scaleTo(0.4f, 1.1f), act::rotateBy(1.5f, 150.f),
                                    act::sequence({act::wait(1.3f), act::scaleTo(0.2f, 0.f)})}));
    }

    const Vec2 half(size.width * 0.5f, size.height * 0.5f);
    for (const StarRow& row : kStatueStars) {
        platform::SpriteNode* star = platform::SpriteNode::createWithFrameName(kStatueStarFrame);
        if (!star) continue;
        star->setScale(0.f);
        star->setPosition(Vec2(from.x + row.wx * half.x + row.dx, from.y + row.wy * half.y + row.dy));
        addChild(star, kStatueStarZ);
        star->setGlobalZOrder(kStatueStarGlobalZ);
        star->run(act::sequence({act::wait(row.wait), act::scaleTo(kStarSwellSeconds, row.swell),
                                 act::scaleTo(kStarSettleSeconds, row.settle), act::wait(kStarHoldSeconds),
                                 act::scaleTo(row.shrinkSeconds, 0.f),
                                 act::callWithNode([layer](platform::Node* n) { layer->delete_ActionImage(n); })}));
    }
    return arrival;
}
