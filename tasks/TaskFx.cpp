// Overlay 0's star flight: per star, the start and end points, the star and its particle trail,
// the curve, the pulses of the HUD star button and of the row's star, the landing burst and the
// last star's sound; and the room-complete effect that no flow calls.
//
// Invariants: a call without a start or target button, or with a count of 0 or less, makes and
// runs nothing, so the home event queue goes on at once; each star's whole timeline (wait, flight,
// removal, landing) is one action on the overlay under the busy tag, so the queue waits until the
// last star has landed; a missing pulse button only drops its pulse, a picture or particle system
// that cannot be made is left out and the timeline still keeps its times; each star and its
// particle system leave the overlay when the star lands, so repeated purchases leave nothing.
#include "tasks/TaskFx.h"

#include <vector>

#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::Vec2;

namespace {

// The flown star and its trail.
constexpr const char* kStarFrame = "a_icon_item_13.png";
constexpr const char* kTrailParticle = "Particles/Butterfly.plist";
constexpr float kFlownGlobalZ = 4.f;

// The curve's control points, from the start.
const Vec2 kFirstControl(700.f, -100.f);
const Vec2 kSecondControl(550.f, -200.f);

// The flight.
constexpr float kFlightScale = 0.5f;
constexpr float kFlightTime = 1.0f;
constexpr float kFlightTurn = 540.f;
constexpr float kShrinkDelay = 0.7f;
constexpr float kShrinkTime = 0.3f;

// The pulse of the HUD star button and of the row's star.
constexpr float kPulseStep = 0.1f;
constexpr float kPulseScales[] = {1.1f, 0.9f, 1.1f, 1.0f};

// The stagger of the stars and the last star's sound.
constexpr float kStarStagger = 0.2f;
constexpr const char* kLandSound = "Star_Get";

// Where a button stands in world coordinates: its position converted by its parent.
Vec2 worldPositionOf(const platform::ui::PushButton* button) {
    const platform::Node* parent = button->parent();
    return parent ? parent->toWorld(button->position()) : button->position();
}

// The pulse, as a fresh action.
platform::Action* pulse() {
    std::vector<platform::Action*> steps;
    for (float s : kPulseScales) steps.push_back(act::scaleTo(kPulseStep, s));
    return act::sequence(steps);
}

// The flight of the star or of its particle system, as a fresh action.
platform::Action* flight(const Vec2& start, const Vec2& end) {
    return act::together({act::scaleTo(0.f, kFlightScale),
                          act::bezierTo(kFlightTime, start + kFirstControl, start + kSecondControl, end),
                          act::rotateTo(kFlightTime, kFlightTurn),
                          act::sequence({act::wait(kShrinkDelay), act::scaleTo(kShrinkTime, 0.f)})});
}

// Places a flown node at the start, at scale 0, above the HUD.
void placeFlown(platform::Node* node, const Vec2& start) {
    node->setPosition(start);
    node->setScale(0.f);
    node->setGlobalZOrder(kFlownGlobalZ);
}

}  // namespace

TaskFx* TaskFx::create() { return platform::create<TaskFx>(); }

void TaskFx::RunFxUnlockTaskBtn(platform::ui::PushButton* start, platform::ui::PushButton* pulseButton,
                                platform::ui::PushButton* target, const int& value) {
    if (!start || !target || value <= 0) {
        platform::log("[TaskFx] no star flight (start %s, target %s, count %d)", start ? "set" : "missing",
                      target ? "set" : "missing", value);
        return;
    }
    if (!pulseButton) platform::log("[TaskFx] no pulse button: the stars fly without its pulse");

    const int count = value;
    platform::Ref<TaskFx> self(this);
    for (int i = 0; i < count; ++i) {
        const Vec2 from = worldPositionOf(start);
        const Vec2 to = worldPositionOf(target);
        platform::log("vecStartWorldPosition: %f %f", from.x, from.y);
        platform::log("vecEndWorldPosition: %f %f", to.x, to.y);

        platform::SpriteNode* star = platform::SpriteNode::createWithFrameName(kStarFrame);
        if (star) {
            placeFlown(star, from);
            addChild(star);
        } else {
            platform::log("[TaskFx] no frame %s; star %d flies unseen", kStarFrame, i);
        }
        platform::ParticleNode* trail = platform::ParticleNode::createFromFile(kTrailParticle);
        if (trail) {
            placeFlown(trail, from);
            addChild(trail);
        } else {
            platform::log("[TaskFx] no particle %s; star %d flies without its trail", kTrailParticle, i);
        }

        // Together: the pulse of the pulse button and both flights (a wait keeps the flight's
        // length when neither node could be made).
        std::vector<platform::Action*> takeOff;
        if (pulseButton) takeOff.push_back(act::onTarget(pulseButton, pulse()));
        if (star) takeOff.push_back(act::onTarget(star, flight(from, to)));
        if (trail) takeOff.push_back(act::onTarget(trail, flight(from, to)));
        takeOff.push_back(act::wait(kFlightTime));

        // The star and its trail leave as the star lands.
        std::vector<platform::Action*> landed;
        if (star) landed.push_back(act::onTarget(star, act::removeSelf()));
        if (trail) landed.push_back(act::onTarget(trail, act::removeSelf()));

        std::vector<platform::Action*> arrival = {act::onTarget(target, pulse()),
                                                  act::call([self, to] { self->createArriveParticle(to); })};
        if (i == count - 1) arrival.push_back(act::call([] { playShowSound(kLandSound); }));

        std::vector<platform::Action*> steps = {act::wait(static_cast<float>(i) * kStarStagger), act::together(takeOff)};
        steps.insert(steps.end(), landed.begin(), landed.end());
        steps.push_back(act::together(arrival));
        platform::Action* show = act::sequence(steps);
        if (!show) {
            platform::log("[TaskFx] star %d could not be built", i);
            if (star) star->removeFromParent();
            if (trail) trail->removeFromParent();
            continue;
        }
        show->setTag(kBusyTag);
        run(show);
    }
}

void TaskFx::RunFxCompleteTaskLevel() {
    if (MainHud* hud = mainHud()) {
        hud->ShowBackBG(true);
    } else {
        platform::log("[TaskFx] no HUD: no dark back");
    }
    // The room's reward is read and not used.
    if (DataInfo* tasks = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO)) {
        (void)tasks->GetCompleteTaskLevelReward(tasks->GetCurrentTaskLevel());
    }
}

void TaskFx::createArriveParticle(const Vec2& point) { BaseFx::createArriveParticle(point); }
