// The demo board's collect flights: the short picture flights a collected object makes when it
// leaves the board (a collected piece, an uncovered statue, a freed butterfly) and their two end
// call-backs.
//
// Invariants:
// - every picture, skeleton and sparkle made here is a child of the board (or of a node made here)
//   and removes itself at the end of its chain; no record of the board holds it;
// - the random numbers come from the engine's shared generator in a fixed order per item (the
//   flight time first, then the curve's three integers), drawn whether or not a picture could be
//   made, so a seeded generator replays a flight and its returned time exactly;
// - every curve ends where its node started: the node swings out and comes back; in the staying
//   mode (10000) both control points are the start and the node does not move at all;
// - the returned time never depends on what could be made: a statue or a butterfly whose skeleton
//   holder in the HUD is empty makes no skeleton (one log line per call), yet keeps its sound, its
//   time and, for the statue, the burst (on the board, where the skeleton would stand) and the
//   sparkles, so a caller's count still comes at its moment.
#include <algorithm>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/BoardActions.h"
#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using EaseKind = platform::act::EaseKind;
using platform::Vec2;

namespace {

// In this mode the curve's control points are its start: the node stays where it is.
constexpr int kModeStay = 10000;
constexpr float kFlightGlobalZ = 1001.f;
constexpr float kSparkGlobalZ = 1002.f;
constexpr const char* kBoingSound = "Boing";

// ---- the collect flight -------------------------------------------------------------------------
constexpr const char* kDefaultPicture = "goods_01.png";
constexpr float kDefaultPictureScale = 0.4f;
constexpr float kPictureScale = 0.5f;
constexpr const char* kGemParticle = "Particles/gem_ticle.plist";
constexpr int kGemParticleZ = 1;
// T = base + spread x u; the picture swells over T / 2, then settles over T / 2 + settleExtra.
struct CollectTiming {
    float base, spread;
    float swellScale, settleScale, settleExtra;
};
constexpr CollectTiming kCollectTiming = {1.5f, 0.3f, 2.0f, 0.8f, 0.f};
constexpr CollectTiming kTintedTiming = {1.0f, 0.3f, 1.5f, 0.8f, 0.2f};

// ---- the end of a flight ------------------------------------------------------------------------
constexpr float kEndScale = 1.4f;
constexpr float kLightCircleFrameTime = 0.01f;

// ---- the statue ---------------------------------------------------------------------------------
struct StatueKind {
    const char* frame;
    int kind;  // which of the HUD's three statue skeletons
    float base;
};
constexpr StatueKind kStatueKinds[] = {
    {"hidden_object_1x2.png", 0, 1.4f},
    {"hidden_object_2x2.png", 1, 1.4f},
    {"hidden_object_2x3.png", 2, 1.3f},
};
constexpr StatueKind kOtherStatue = {kDefaultPicture, 0, 1.0f};
constexpr const char* kStatueAnimation = "normal";
constexpr const char* kStatueBurstFrame = "eff_hidden_explo_0001.png";
constexpr const char* kStatueSparkleFrame = "eff_hidden_explo_0003.png";
constexpr float kStatueStartScaleX = 1.3f;
constexpr float kStatueStartScaleY = 0.1f;
// P = base + spread x u.
constexpr float kStatueTimeBase = 1.5f;
constexpr float kStatueTimeSpread = 0.6f;
// The squash: its slide goes right for a world point left of this x, else left.
constexpr float kStatueLeftEdge = 360.f;
constexpr float kStatueSlide = 50.f;
// The squash's steps: each a time and the scale it goes to, as offsets from the base scale; the
// first runs beside the slide; then a hold.
struct SquashStep {
    float time, dx, dy;
};
constexpr SquashStep kSquash[5] = {
    {0.3f, -0.2f, 0.2f}, {0.2f, -0.1f, 0.4f}, {0.2f, 0.2f, -0.2f}, {0.1f, -0.1f, 0.1f}, {0.1f, 0.f, 0.f},
};
constexpr float kStatueSquashHold = 0.85f;
// The flight: it starts this long after its own wait and shrinks to the end scale.
constexpr float kStatueFlightLead = 0.3f;
constexpr float kStatueFlightScale = 0.4f;
// The burst: its growth, its turn and its late shrink.
constexpr float kBurstGrow = 0.4f;
constexpr float kBurstGrowScale = 1.1f;
constexpr float kBurstTurnTime = 1.5f;
constexpr float kBurstTurn = 150.f;
constexpr float kBurstShrinkWait = 1.3f;
constexpr float kBurstShrink = 0.2f;
// The four sparkles: where they stand against half the skeleton's size (multiples of it and a
// shift), their wait step, their swell, settle and shrink.
struct SparkleRow {
    float ex, ey;
    float dx, dy;
    float swell, settle, shrinkTime;
};
constexpr SparkleRow kSparkles[4] = {
    {1.f, 1.f, -20.f, -10.f, 1.5f, 1.3f, 0.6f},
    {-1.f, -1.f, 10.f, 40.f, 1.7f, 1.5f, 0.4f},
    {1.f, -1.f, -10.f, 20.f, 1.5f, 1.3f, 0.5f},
    {0.f, 0.f, 0.f, -30.f, 1.8f, 1.5f, 0.3f},
};
constexpr int kSparkleZ = 10;
constexpr float kSparkleWaitStep = 0.1f;
constexpr float kSparkleSwellTime = 0.2f;
constexpr float kSparkleSettleTime = 0.1f;
constexpr float kSparkleHold = 0.2f;

// ---- the butterfly ------------------------------------------------------------------------------
constexpr const char* kButterflyAnimation = "normal";
constexpr int kButterflyZ = 3000;
constexpr float kButterflySmallScale = 0.3f;
constexpr float kButterflyBigScale = 1.0f;
constexpr int kButterflySpread = 80;
constexpr float kButterflyLeg = 0.8f;
constexpr float kButterflyGrow = 0.5f;
constexpr float kButterflyShrink = 0.8f;
constexpr float kButterflyEaseRate = 0.5f;
constexpr const char* kButterflyParticle = "Particles/Butterfly.plist";
constexpr int kButterflyParticleZ = 10000;
constexpr float kButterflyTime = 1.6f;

float nonNegative(float seconds) { return std::max(seconds, 0.f); }

Vec2 centreOf(const platform::Node& node) {
    const platform::Size size = node.contentSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

Vec2 visibleCentre() {
    const platform::Runtime& runtime = platform::Runtime::instance();
    const platform::Size size = runtime.visibleSize();
    return runtime.visibleOrigin() + Vec2(size.width * 0.5f, size.height * 0.5f);
}

// The curve's control points for start p and world point w, after drawing its three integers:
// on the side of p towards which w's x lies beyond p's (the world x against the board's one, as
// the flights have always compared them); both are p in the staying mode.
void curveControls(const Vec2& p, const Vec2& w, int mode, Vec2& c1, Vec2& c2) {
    const board_actions::SwingDraws swing = board_actions::DrawSwing();
    if (mode == kModeStay) {
        c1 = p;
        c2 = p;
        return;
    }
    board_actions::SwingControls(p, w.x > p.x, swing, c1, c2);
}

// "Boing" on the root layer after `delay` (on the board when there is no root layer).
void boingAfter(PuzzlePlaytuto& board, float delay) {
    platform::Node* runner = GameManager::PeekInstance();
    if (!runner) runner = &board;
    runner->run(act::sequence({act::wait(nonNegative(delay)), act::call([] {
                                   if (SoundManager* sound = SoundManager::GetInstance()) {
                                       sound->PlaySoundEffect(kBoingSound,
                                                              static_cast<long long>(PuzzlePlaytuto::kSoundInterval),
                                                              false);
                                   }
                               })}));
}

MainHud* hud() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->getMainHud() : nullptr;
}

// A skeleton on shared data with its mix data, or null when the holder is empty.
platform::SkeletonNode* skeletonFrom(platform::skel::SkeletonData* data, platform::skel::MixData* mix) {
    if (!data) return nullptr;
    platform::SkeletonNode* node = platform::SkeletonNode::createWithData(data);
    if (node && mix) node->setMixData(mix);
    return node;
}

platform::SkeletonNode* statueSkeleton(int kind) {
    MainHud* h = hud();
    if (!h) return nullptr;
    switch (kind) {
        case 1: return skeletonFrom(h->getHiddenObj_2_SkeletonData(), h->getHiddenObj_2_StateData());
        case 2: return skeletonFrom(h->getHiddenObj_3_SkeletonData(), h->getHiddenObj_3_StateData());
        default: return skeletonFrom(h->getHiddenObj_1_SkeletonData(), h->getHiddenObj_1_StateData());
    }
}

const StatueKind& statueKindOf(const std::string& frame) {
    for (const StatueKind& k : kStatueKinds) {
        if (frame == k.frame) return k;
    }
    return kOtherStatue;
}

// The collect flight of both forms; `tint` null for the plain one. Returns T of the last picture.
float collectFlight(PuzzlePlaytuto& board, const std::string& name, const platform::Color3B* tint, const Vec2& w,
                    int mode, int count, float delay, const CollectTiming& timing, const char* who) {
    const std::string frame = name.empty() ? std::string(kDefaultPicture) : name;
    const float scale = frame == kDefaultPicture ? kDefaultPictureScale : kPictureScale;
    if (count < 1) return 0.f;
    const bool atCentre = w.x == 0.f && w.y == 0.f;
    const Vec2 p = atCentre ? visibleCentre() : board.toLocal(w);
    bool missingLogged = false;
    float t = 0.f;
    for (int i = 0; i < count; ++i) {
        t = timing.base + timing.spread * platform::random::randReal01();
        const float h = t / 2.f;
        Vec2 c1, c2;
        curveControls(p, w, mode, c1, c2);

        platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(frame);
        if (!picture) {
            if (!missingLogged) {
                platform::log("[PuzzlePlaytuto] %s: no frame %s; nothing flies", who, frame.c_str());
                missingLogged = true;
            }
            continue;
        }
        board.addChild(picture);
        picture->setScale(scale);
        picture->setGlobalZOrder(kFlightGlobalZ);
        picture->setPosition(p);
        std::vector<platform::Action*> steps;
        if (tint) {
            picture->setColor(*tint);
            picture->setVisible(false);
            steps.push_back(act::wait(nonNegative(delay)));
            steps.push_back(act::show());
        }
        steps.push_back(act::together(
            {act::sequence({act::scaleTo(h, timing.swellScale), act::scaleTo(h + timing.settleExtra, timing.settleScale)}),
             act::sequence({act::wait(h), act::ease(EaseKind::SineOut, act::bezierTo(h, c1, c2, p))})}));
        PuzzlePlaytuto* self = &board;
        steps.push_back(act::callWithNode([self](platform::Node* n) { self->Effect_ActionImage(n); }));
        picture->run(act::sequence(steps));

        if (platform::ParticleNode* gem = platform::ParticleNode::createFromFile(kGemParticle)) {
            gem->setPosition(centreOf(*picture));
            picture->addChild(gem, kGemParticleZ);
            gem->setGlobalZOrder(kSparkGlobalZ);
        }
    }
    return t;
}

}  // namespace

float PuzzlePlaytuto::Make_GetAction(const std::string& frame, const Vec2& world, int mode, int count) {
    return collectFlight(*this, frame, nullptr, world, mode, count, 0.f, kCollectTiming, "Make_GetAction");
}

float PuzzlePlaytuto::Make_GetAction(const std::string& frame, const platform::Color3B& colour, const Vec2& world,
                                     int mode, int count, float delay) {
    return collectFlight(*this, frame, &colour, world, mode, count, delay, kTintedTiming, "Make_GetAction");
}

float PuzzlePlaytuto::Make_GetStatue_Action(const std::string& frame, const Vec2& world, int mode, int count,
                                            float delay) {
    const StatueKind& look = statueKindOf(frame.empty() ? std::string(kDefaultPicture) : frame);
    if (count < 1) return 0.f;
    const Vec2 p = toLocal(world);
    const float m = look.base;
    const float wait = nonNegative(delay);
    bool emptyLogged = false;
    float result = 0.f;
    for (int i = 0; i < count; ++i) {
        const float time = kStatueTimeBase + kStatueTimeSpread * platform::random::randReal01();
        const float o = time / 3.f;
        Vec2 c1, c2;
        curveControls(p, world, mode, c1, c2);

        platform::SpriteNode* burst = platform::SpriteNode::createWithFrameName(kStatueBurstFrame);
        if (burst) burst->setScale(0.f);
        platform::SkeletonNode* statue = statueSkeleton(look.kind);
        Vec2 half;
        if (statue) {
            statue->setAnimation(0, kStatueAnimation, false);
            if (burst) {
                burst->setPosition(centreOf(*statue));
                statue->addChild(burst);
            }
            addChild(statue);
            statue->setScale(kStatueStartScaleX, kStatueStartScaleY);
            statue->setGlobalZOrder(kFlightGlobalZ);
            statue->setVisible(false);
            statue->setPosition(p);
            half = centreOf(*statue);

            const float slide = world.x < kStatueLeftEdge ? kStatueSlide : -kStatueSlide;
            std::vector<platform::Action*> squashSteps;
            for (const SquashStep& step : kSquash) {
                platform::Action* scale = act::scaleTo(step.time, m + step.dx, m + step.dy);
                squashSteps.push_back(squashSteps.empty()
                                          ? act::together({scale, act::ease(EaseKind::SineOut,
                                                                            act::moveBy(step.time, Vec2(slide, 0.f)))})
                                          : scale);
            }
            squashSteps.push_back(act::wait(kStatueSquashHold));
            platform::Action* squash = act::sequence(squashSteps);
            platform::Action* flight = act::together(
                {act::sequence({act::wait(kStatueFlightLead), act::scaleTo(o, kStatueFlightScale)}),
                 act::sequence(
                     {act::wait(kStatueFlightLead), act::ease(EaseKind::SineOut, act::bezierTo(o, c1, c2, p))})});
            statue->run(act::sequence({act::wait(wait), act::show(),
                                       act::together({squash, act::sequence({act::wait(time / 2.f), flight})}),
                                       act::callWithNode([this](platform::Node* n) { Effect_ActionImage(n); })}));
        } else {
            if (!emptyLogged) {
                platform::log(
                    "[PuzzlePlaytuto] Make_GetStatue_Action: the HUD holds no statue skeleton of kind %d; the "
                    "burst plays alone",
                    look.kind);
                emptyLogged = true;
            }
            // The burst stands where the skeleton would, and leaves once it has shrunk away.
            if (burst) {
                addChild(burst);
                burst->setGlobalZOrder(kFlightGlobalZ);
                burst->setPosition(p);
            }
        }
        if (burst) {
            std::vector<platform::Action*> steps = {
                act::wait(wait),
                act::together({act::scaleTo(kBurstGrow, kBurstGrowScale), act::rotateBy(kBurstTurnTime, kBurstTurn),
                               act::sequence({act::wait(kBurstShrinkWait), act::scaleTo(kBurstShrink, 0.f)})})};
            if (!statue) steps.push_back(act::callWithNode([this](platform::Node* n) { Effect_ActionImage(n); }));
            burst->run(act::sequence(steps));
        }
        boingAfter(*this, delay);

        for (int s = 0; s < 4; ++s) {
            const SparkleRow& row = kSparkles[s];
            platform::SpriteNode* sparkle = platform::SpriteNode::createWithFrameName(kStatueSparkleFrame);
            if (!sparkle) continue;
            addChild(sparkle, kSparkleZ);
            sparkle->setScale(0.f);
            sparkle->setGlobalZOrder(kSparkGlobalZ);
            sparkle->setPosition(Vec2(p.x + row.ex * half.x + row.dx, p.y + row.ey * half.y + row.dy));
            sparkle->run(act::sequence({act::wait(kSparkleWaitStep * float(s + 1)),
                                        act::scaleTo(kSparkleSwellTime, row.swell),
                                        act::scaleTo(kSparkleSettleTime, row.settle), act::wait(kSparkleHold),
                                        act::scaleTo(row.shrinkTime, 0.f),
                                        act::callWithNode([this](platform::Node* n) { Delete_ActionImage(n); })}));
        }
        result += delay + time / 2.f + time / 3.f + kStatueFlightLead;
    }
    return result;
}

float PuzzlePlaytuto::Make_GetButterfly_Action(const Vec2& point, int, float delay) {
    MainHud* h = hud();
    platform::SkeletonNode* butterfly =
        h ? skeletonFrom(h->getBBok_SkeletonData(), h->getBBok_StateData()) : nullptr;
    const int dx = platform::random::randInt(-kButterflySpread, kButterflySpread);
    const int dy = platform::random::randInt(-kButterflySpread, kButterflySpread);
    if (butterfly) {
        butterfly->setAnimation(0, kButterflyAnimation, false);
        addChild(butterfly, kButterflyZ);
        butterfly->setScale(kButterflySmallScale);
        butterfly->setGlobalZOrder(kFlightGlobalZ);
        butterfly->setPosition(point);
        butterfly->run(act::sequence(
            {act::wait(nonNegative(delay)), act::show(),
             act::together({act::ease(EaseKind::PowerIn, act::moveTo(kButterflyLeg, point + Vec2(float(dx), float(dy))),
                                      kButterflyEaseRate),
                            act::scaleTo(kButterflyGrow, kButterflyBigScale)}),
             act::together({act::ease(EaseKind::PowerOut, act::moveTo(kButterflyLeg, point), kButterflyEaseRate),
                            act::scaleTo(kButterflyShrink, kButterflySmallScale)}),
             act::callWithNode([this](platform::Node* n) { Effect_ActionImage(n); })}));
        if (platform::ParticleNode* trail = platform::ParticleNode::createFromFile(kButterflyParticle)) {
            trail->setPosition(centreOf(*butterfly));
            trail->setAutoRemoveOnFinish(true);
            butterfly->addChild(trail, kButterflyParticleZ);
        }
    } else {
        platform::log("[PuzzlePlaytuto] Make_GetButterfly_Action: the HUD holds no butterfly skeleton; no butterfly flies");
    }
    boingAfter(*this, delay);
    return kButterflyTime;
}

void PuzzlePlaytuto::Effect_ActionImage(platform::Node* node) {
    if (!node) return;
    node->setScale(kEndScale);
    node->run(act::sequence({act::removeSelf()}));
}

void PuzzlePlaytuto::Delete_ActionImage(platform::Node* node) {
    if (!node) return;
    // The removal cleans the node up, which stops its actions; a detached node only stops them.
    if (node->parent()) {
        node->removeFromParentAndCleanup(true);
    } else {
        node->stopActions();
    }
}

void PuzzlePlaytuto::Effect_ActionImage2(platform::Node* first, platform::Node* second) {
    if (first) first->setVisible(false);
    if (!second) return;
    std::vector<platform::Frame*> frames;
    for (const auto& frame : m_vecLightCircleFrame) frames.push_back(frame.get());
    std::vector<platform::Action*> steps;
    if (platform::FrameAnimation* animation = platform::FrameAnimation::create(frames, kLightCircleFrameTime)) {
        steps.push_back(act::frames(animation));
    }
    steps.push_back(act::callWithNode([this](platform::Node* n) { Delete_ActionImage(n); }));
    second->run(act::sequence(steps));
}
