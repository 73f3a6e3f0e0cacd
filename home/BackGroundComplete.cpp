// The characters of the room-complete show on the home scene node: the sorka, the trumpet, and
// the banner with its 80 confetti pieces.
//
// Invariants:
// - positions are in the home scene node, which sits at the visible origin; W and H are the
//   visible width and height;
// - the confetti draws come from the shared random engine, thirteen per piece in one fixed order,
//   and are made even when a piece's picture is missing, so every later piece draws the same;
// - each confetti piece removes itself after its fade; the banner stays until RemoveRibbon;
// - a character that cannot be loaded leaves its reference empty (one log line).
#include <string>

#include "home/BackGround.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace act = platform::act;
namespace rnd = platform::random;

namespace {
constexpr float kSkeletonScale = 1.f;

const char* const kSorkaSkeleton = "Img/spine/sorka_object.skel";
const char* const kSorkaAtlas = "Img/spine/sorka_object.atlas";
constexpr float kSorkaScale = 0.425f;
constexpr float kSorkaTimeScale = 1.18f;
constexpr float kSorkaX = 0.5f;  // x W
constexpr float kSorkaY = 0.1f;  // x H
constexpr float kSorkaGlobalZ = 3.f;

const char* const kTrumpetSkeleton = "spine/clear/character.skel";
const char* const kTrumpetAtlas = "spine/clear/character.atlas";
constexpr float kTrumpetScale = 1.25f;
constexpr float kTrumpetX = 0.5f;  // x W, at the bottom edge
constexpr float kTrumpetGlobalZ = 2.f;

constexpr int kCharacterLocalZ = 1;

const char* const kRibbonFrame = "area_and_completed.png";
constexpr float kRibbonX = 0.5f;  // x W
constexpr float kRibbonY = 0.8f;  // x H
constexpr int kRibbonLocalZ = 1;
constexpr float kRibbonGlobalZ = 1.f;

// The confetti: picture "area_and_eff0" + n + ".png", n in 1 .. 7 with 6 shown as 7.
constexpr int kConfettiCount = 80;
const char* const kConfettiFramePrefix = "area_and_eff0";
const char* const kConfettiFrameSuffix = ".png";
constexpr int kFirstPicture = 1;
constexpr int kLastPicture = 7;
constexpr int kUnusedPicture = 6;
constexpr int kUnusedPictureShownAs = 7;
// Side -1 starts at the right corner and flies left, side 1 at the left corner and flies right.
constexpr float kRightCornerX = 0.85f;  // x W
constexpr float kLeftCornerX = 0.15f;   // x W
constexpr float kCornerY = 0.9f;        // x H
constexpr int kJitter = 20;
// The curve (side x a, -b), (side x c, -d), (side x c, -d).
constexpr float kAMin = 50.f, kAMax = 500.f;
constexpr float kBMin = 100.f, kBMax = 300.f;
constexpr float kCMin = 50.f, kCMax = 800.f;
constexpr float kDMin = 550.f, kDMax = 600.f;
// The flight: a fixed wait, a drawn wait, the turn and the curve together, the fade.
constexpr float kConfettiWait = 0.5f;
constexpr float kStartDelayMax = 1.f;
constexpr float kDurationMin = 1.f, kDurationMax = 2.f;
constexpr float kSkewMax = 360.f;
constexpr float kConfettiFade = 0.2f;
constexpr int kConfettiLocalZ = 0;
constexpr float kConfettiGlobalZ = 1.f;

platform::Size visibleSize() { return platform::Runtime::instance().visibleSize(); }

// One confetti piece's draws, in the order they are made.
struct ConfettiDraw {
    int picture;
    int side;
    int jitterX, jitterY;
    float a, b, c, d;
    float startDelay;
    float turnDuration;
    float skewX, skewY;
    float curveDuration;
};

ConfettiDraw drawConfetti() {
    ConfettiDraw draw{};
    draw.picture = rnd::randInt(kFirstPicture, kLastPicture);
    if (draw.picture == kUnusedPicture) draw.picture = kUnusedPictureShownAs;
    draw.side = rnd::randInt(0, 1);
    if (draw.side == 0) draw.side = -1;
    draw.jitterX = rnd::randInt(-kJitter, kJitter);
    draw.jitterY = rnd::randInt(-kJitter, kJitter);
    draw.a = rnd::randReal(kAMin, kAMax);
    draw.b = rnd::randReal(kBMin, kBMax);
    draw.c = rnd::randReal(kCMin, kCMax);
    draw.d = rnd::randReal(kDMin, kDMax);
    draw.startDelay = rnd::randReal(0.f, kStartDelayMax);
    draw.turnDuration = rnd::randReal(kDurationMin, kDurationMax);
    draw.skewX = rnd::randReal(0.f, kSkewMax);
    draw.skewY = rnd::randReal(0.f, kSkewMax);
    draw.curveDuration = rnd::randReal(kDurationMin, kDurationMax);
    return draw;
}

// A skeleton of the show at scale 1, or null with one log line.
platform::SkeletonNode* loadCharacter(const char* skeleton, const char* atlas) {
    platform::SkeletonNode* spine = platform::SkeletonNode::createFromFiles(skeleton, atlas, kSkeletonScale);
    if (!spine) platform::log("[BackGround] skeleton %s cannot be loaded; the show goes on without it", skeleton);
    return spine;
}
}  // namespace

bool BackGround::CreateSorka() {
    m_pSorka = loadCharacter(kSorkaSkeleton, kSorkaAtlas);
    if (!m_pSorka) return true;
    const platform::Size vs = visibleSize();
    m_pSorka->setTimeScale(kSorkaTimeScale);
    m_pSorka->setScale(kSorkaScale);
    m_pSorka->setPosition(platform::Vec2(vs.width * kSorkaX, vs.height * kSorkaY));
    addChild(m_pSorka, kCharacterLocalZ);
    m_pSorka->setGlobalZOrder(kSorkaGlobalZ);
    return true;
}

bool BackGround::CreateTrumpet() {
    m_pTrumpet = loadCharacter(kTrumpetSkeleton, kTrumpetAtlas);
    if (!m_pTrumpet) return true;
    const platform::Size vs = visibleSize();
    m_pTrumpet->setScale(kTrumpetScale);
    m_pTrumpet->setPosition(platform::Vec2(vs.width * kTrumpetX, 0.f));
    addChild(m_pTrumpet, kCharacterLocalZ);
    m_pTrumpet->setGlobalZOrder(kTrumpetGlobalZ);
    return true;
}

bool BackGround::RemoveTrumpet() {
    if (m_pTrumpet) m_pTrumpet->removeFromParentAndCleanup(true);
    m_pTrumpet = nullptr;
    return true;
}

bool BackGround::CreateRibbon() {
    const platform::Size vs = visibleSize();
    m_pRibbon = platform::SpriteNode::createWithFrameName(kRibbonFrame);
    if (m_pRibbon) {
        m_pRibbon->setPosition(platform::Vec2(vs.width * kRibbonX, vs.height * kRibbonY));
        addChild(m_pRibbon, kRibbonLocalZ);
        m_pRibbon->setGlobalZOrder(kRibbonGlobalZ);
    } else {
        platform::log("[BackGround] picture %s cannot be loaded; the show goes on without its banner", kRibbonFrame);
    }

    int missing = 0;
    for (int i = 0; i < kConfettiCount; ++i) {
        const ConfettiDraw draw = drawConfetti();
        const std::string frame = kConfettiFramePrefix + std::to_string(draw.picture) + kConfettiFrameSuffix;
        platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(frame);
        if (!piece) {
            ++missing;
            continue;
        }
        const float cornerX = draw.side == -1 ? kRightCornerX : kLeftCornerX;
        const float side = static_cast<float>(draw.side);
        piece->setPosition(platform::Vec2(vs.width * cornerX + static_cast<float>(draw.jitterX),
                                          vs.height * kCornerY + static_cast<float>(draw.jitterY)));
        piece->setVisible(false);
        addChild(piece, kConfettiLocalZ);
        piece->setGlobalZOrder(kConfettiGlobalZ);
        const platform::Vec2 first(side * draw.a, -draw.b);
        const platform::Vec2 end(side * draw.c, -draw.d);
        // The piece goes once it has faded: a transparent piece would stay for good.
        piece->run(act::sequence({act::wait(kConfettiWait), act::wait(draw.startDelay), act::show(),
                                  act::together({act::rotateBy(draw.turnDuration, draw.skewX, draw.skewY),
                                                 act::bezierBy(draw.curveDuration, first, end, end)}),
                                  act::fadeOut(kConfettiFade), act::removeSelf()}));
    }
    if (missing > 0) {
        platform::log("[BackGround] %d of %d confetti pieces have no picture and are left out", missing, kConfettiCount);
    }
    return true;
}

bool BackGround::RemoveRibbon() {
    if (m_pRibbon) m_pRibbon->removeFromParentAndCleanup(true);
    m_pRibbon = nullptr;
    return true;
}
