// The unlock show's parts: the padlock's wiggle away, a piece's fade-in and the sparkles.
#include "common/UnlockShow.h"

#include <vector>

#include "platform/action.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace unlockshow {
namespace {

// Builds the timed actions of the unlock show and, for the sparkles, also creates the sprites and
// starts them. LockAway and PieceIn only return a sequence for the caller to run, while
// AddSparkles attaches its nodes to the given parent at once. Nothing is kept between calls, so
// the parts line up only through their durations and the shared start wait.
constexpr float kPieceExtraWait = 1.0f;
constexpr float kPieceFadeTime = 0.1f;
constexpr float kWiggleAngle = 10.f;
constexpr int kWiggleTurns = 8;
constexpr float kWiggleTime = 0.1f;
// The last angle is 0, so the padlock stands upright again when its fade begins.
constexpr float kSettleAngles[] = {5.f, -5.f, 5.f, 0.f};
constexpr float kSettleTime = 0.05f;
constexpr float kLockFadeTime = 0.2f;

constexpr int kSparkleCount = 2;
constexpr float kSparkleStartScale = 0.1f;
constexpr float kSparkleGrownScale = 1.5f;
constexpr float kSparkleTurn = 180.f;
// Seconds at pace 1.
constexpr float kSparkleGrowTime = 0.3f;
constexpr float kSparkleTurnTime = 1.3f;
// Longer than the growth, so a sparkle's two scale actions do not overlap: at pace 1 growing ends
// at 0.3 s and shrinking starts at 1.0 s.
constexpr float kSparkleFadeDelay = 1.0f;
constexpr float kSparkleFadeTime = 0.3f;
constexpr float kSparkleShrinkTime = 0.4f;

}  // namespace

platform::Action* LockAway() {
    std::vector<platform::Action*> steps{act::wait(kStartWait)};
    for (int i = 0; i < kWiggleTurns; ++i) {
        // Even turns go to the positive angle and odd ones to the negative; the eighth (i = 7)
        // ends at -10, so settling starts with a swing back to 5.
        steps.push_back(act::rotateTo(kWiggleTime, i % 2 == 0 ? kWiggleAngle : -kWiggleAngle));
    }
    for (float angle : kSettleAngles) steps.push_back(act::rotateTo(kSettleTime, angle));
    steps.push_back(act::fadeOut(kLockFadeTime));
    steps.push_back(act::hide());
    return act::sequence(steps);
}

// The piece appears after 0.2 + 1.0 = 1.2 s, the moment LockAway starts its fade (0.2 + 8 x 0.1 +
// 4 x 0.05). A change to the wiggle or settle times needs the same change in the extra wait.
platform::Action* PieceIn() {
    return act::sequence({act::wait(kStartWait), act::wait(kPieceExtraWait), act::show(), act::fadeIn(kPieceFadeTime)});
}

bool AddSparkles(platform::Node* parent, const platform::Vec2& at, int z, float pace, const char* who) {
    if (!parent) {
        platform::log("%s: no place for the sparkles", who);
        return false;
    }
    for (int i = 0; i < kSparkleCount; ++i) {
        platform::SpriteNode* sparkle = platform::SpriteNode::createWithFrameName(kSparkleFrame);
        if (!sparkle) {
            platform::log("%s: no frame %s", who, kSparkleFrame);
            return false;
        }
        sparkle->setPosition(at);
        sparkle->setScale(kSparkleStartScale);
        parent->addChild(sparkle, z);
        // The start wait is not scaled by the pace. The longest branch is the delayed shrink, 1.0
        // + 0.4 s, so at pace 2 a sparkle lasts 0.2 + 2.8 = 3.0 s.
        sparkle->run(act::sequence({
            act::wait(kStartWait),
            act::together({
                act::scaleTo(kSparkleGrowTime * pace, kSparkleGrownScale),
                act::rotateBy(kSparkleTurnTime * pace, kSparkleTurn),
                act::sequence({act::wait(kSparkleFadeDelay * pace),
                               act::together({act::fadeOut(kSparkleFadeTime * pace),
                                              act::scaleTo(kSparkleShrinkTime * pace, kSparkleStartScale)})}),
            }),
            act::removeSelf(),
        }));
    }
    return true;
}

}  // namespace unlockshow
