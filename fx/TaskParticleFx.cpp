// Overlay 13, the task streak: the start and end points, the curve's control points, the head with
// its particles and motion streak, and the timeline on the overlay.
//
// Invariants: nothing is made, logged or played for a null target or a start of exactly (0, 0);
// the whole timeline (wait, flight, removal of the head, bounce) is one action on the overlay under
// the busy tag, so the home event queue waits for it; a head or child that cannot be made is left
// out and the timeline still runs, so the bounce, sound and burst come at their times.
#include "fx/TaskParticleFx.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/streak.h"
#include "platform/ui_button.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::Vec2;

namespace {

// The head and what it carries.
constexpr const char* kHeadFrame = "eff_line4px.png";
constexpr float kHeadGlobalZ = 5.f;
constexpr float kChildGlobalZ = 4.f;
constexpr const char* kGunParticle = "Particles/missile_gun.plist";
constexpr const char* kBackParticle = "Particles/result_action_back.plist";
constexpr float kStreakFade = 0.3f;
constexpr float kStreakMinSegment = 3.f;
constexpr float kStreakStroke = 32.f;
constexpr const char* kStreakTexture = "streak.png";

// The curve.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kFullTurn = 360.f;
constexpr float kStraightUp = 90.f;
constexpr float kStraightDown = 270.f;
constexpr float kFirstControlDx = -20.f;
constexpr float kFirstControlLift = 200.f;
constexpr float kSecondControlLift = 150.f;
constexpr float kSecondControlDx = 50.f;

// The timeline.
constexpr float kStartWait = 0.2f;
constexpr float kFlightTime = 1.0f;
constexpr float kFlightHold = 0.7f;
constexpr float kBounceStep = 0.1f;
constexpr float kBounceScales[] = {1.1f, 0.9f, 1.1f, 1.0f};
constexpr const char* kArriveSound = "Star_Get";

// The arrival burst.

// Puts a child of the head at the head's centre, anchored in the middle, and adds it.
void addHeadChild(platform::Node* head, platform::Node* child) {
    const platform::Size& size = head->contentSize();
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    child->setGlobalZOrder(kChildGlobalZ);
    head->addChild(child);
}

// The head at `start` with its two particle systems and its motion streak; null when the picture
// cannot be made (the children that cannot be made are left out).
platform::SpriteNode* makeHead(const Vec2& start) {
    platform::SpriteNode* head = platform::SpriteNode::createWithFrameName(kHeadFrame);
    if (!head) {
        platform::log("[TaskParticleFx] no frame %s; the streak flies without its head", kHeadFrame);
        return nullptr;
    }
    head->setPosition(start);
    head->setScale(0.f);
    head->setGlobalZOrder(kHeadGlobalZ);
    head->setAnchorPoint(Vec2(0.5f, 0.5f));
    for (const char* file : {kGunParticle, kBackParticle}) {
        if (platform::ParticleNode* particle = platform::ParticleNode::createFromFile(file)) {
            addHeadChild(head, particle);
        } else {
            platform::log("[TaskParticleFx] no particle %s", file);
        }
    }
    if (platform::MotionStreakNode* streak = platform::MotionStreakNode::create(
            kStreakFade, kStreakMinSegment, kStreakStroke, platform::Color3B::white(), kStreakTexture)) {
        addHeadChild(head, streak);
    } else {
        platform::log("[TaskParticleFx] no motion streak with %s", kStreakTexture);
    }
    return head;
}

// Where the target stands shown, in world coordinates: a HUD button's destination, another
// button's position, converted through its parent.
Vec2 targetWorldPosition(platform::ui::PushButton* target) {
    const auto* hudButton = dynamic_cast<const UIBaseBtn*>(target);
    const Vec2 local = hudButton ? hudButton->getDestPosition() : target->position();
    platform::Node* parent = target->parent();
    return parent ? parent->toWorld(local) : local;
}

}  // namespace

TaskParticleFx* TaskParticleFx::create() { return platform::create<TaskParticleFx>(); }

void TaskParticleFx::curveControlPoints(const Vec2& start, const Vec2& end, const Vec2& origin,
                                        const platform::Size& size, Vec2& first, Vec2& second) {
    // The direction's angle from the x axis, 0 to 180, folded to 180 to 360 for a downward flight.
    const Vec2 d = end - start;
    const float length = d.length();
    const float unitX = length > 0.f ? std::clamp(d.x / length, -1.f, 1.f) : 0.f;
    float angle = std::acos(unitX) * kDegreesPerRadian;
    if (start.y > end.y) angle = static_cast<float>(static_cast<int>(kFullTurn - angle));

    // A start in the lower half bends the curve up over the higher end, otherwise down under it.
    const float sign = start.y < origin.y + 0.5f * size.height ? 1.f : -1.f;
    const float top = std::max(start.y, end.y);
    first = Vec2(start.x + kFirstControlDx, top + kFirstControlLift * sign);

    float x = end.x - kSecondControlDx;
    if (angle == kStraightUp || angle == kStraightDown) {
        x = end.x;
    } else if (angle > kStraightUp && angle < kStraightDown) {
        x = end.x + kSecondControlDx;
    }
    second = Vec2(x, top + kSecondControlLift * sign);
}

void TaskParticleFx::RunFxTaskParticle(const Vec2& point, platform::ui::PushButton*,
                                       platform::ui::PushButton* to) {
    if (!to || (point.x == 0.f && point.y == 0.f)) return;

    const platform::Runtime& rt = platform::Runtime::instance();
    const Vec2 origin = rt.visibleOrigin();
    const Vec2 start = point + origin;
    const Vec2 end = targetWorldPosition(to);
    platform::log("vecStartWorldPosition: %f %f", start.x, start.y);
    platform::log("vecEndWorldPosition: %f %f", end.x, end.y);

    Vec2 first;
    Vec2 second;
    curveControlPoints(start, end, origin, rt.visibleSize(), first, second);

    std::vector<platform::Action*> steps;
    steps.push_back(act::wait(kStartWait));
    platform::SpriteNode* head = makeHead(start);
    if (head) {
        addChild(head);
        steps.push_back(act::onTarget(head, act::together({act::scaleTo(0.f, 1.f),
                                                           act::bezierTo(kFlightTime, first, second, end),
                                                           act::wait(kFlightHold)})));
        steps.push_back(act::onTarget(head, act::removeSelf()));
    } else {
        steps.push_back(act::wait(kFlightTime));
    }

    std::vector<platform::Action*> bounce;
    for (float s : kBounceScales) bounce.push_back(act::scaleTo(kBounceStep, s));
    platform::Ref<TaskParticleFx> self(this);
    platform::Action* arrival = act::together({act::onTarget(to, act::sequence(bounce)),
                                               act::call([] { playShowSound(kArriveSound); }),
                                               act::call([self, end] { self->createArriveParticle(end); })});

    steps.push_back(arrival);
    platform::Action* show = act::sequence(steps);
    if (!show) {
        platform::log("[TaskParticleFx] the streak could not be built");
        if (head) head->removeFromParent();
        return;
    }
    show->setTag(kBusyTag);
    run(show);
}

void TaskParticleFx::RunFxCompleteTaskLevel() {
    if (MainHud* hud = mainHud()) hud->ShowBackBG(true);
}

