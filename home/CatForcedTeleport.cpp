// The home cat's teleports forced from outside (the task build show puts the cat onto the point a
// just-built task opens) and the facing rule.
//
// Invariants: a forced teleport up that finds no usable point (none, only the cat's own, or one
// that does not allow interaction) changes nothing and answers 0, so the running chain goes on;
// one that runs answers the seconds its show takes before the cat is back in a state. The forced
// teleport down sets no cooldown.
#include <vector>

#include "home/Cat.h"
#include "platform/action.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

constexpr int kTrack = 0;
const char* const kIdleAnimation = "idle";
constexpr float kFloorY = 20.f;
constexpr float kShrinkSeconds = 0.1f;
constexpr float kTeleportPause = 1.f;
constexpr float kTeleportCooldown = 30.f;
constexpr float kBalloonSeconds = 0.5f;
// The task object that sends room 2's cat to sleep on its new point.
constexpr int kSleepUnlock = 2;
constexpr int kSleepRoom = 2;
// The forced teleport down's show: 1 + 0.1 + 0.1 + 1 seconds.
constexpr float kTeleportDownSeconds = 2.2f;

}  // namespace

float Cat::ChangeStateTeleportUpByForce(int unlock, float delay) {
    if (!m_pSpine) return 0.f;
    DataInfo* cats = UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO);
    const int room = currentRoom();
    const std::vector<DataInfo::tCatPointTable> points = cats ? cats->GetCatPoint(room) : std::vector<DataInfo::tCatPointTable>{};

    const DataInfo::tCatPointTable* target = nullptr;
    for (const DataInfo::tCatPointTable& point : points) {
        if (point.Unlock == unlock && point.Index != m_nCatPointIndex) {
            target = &point;
            break;
        }
    }
    // A point that does not allow interaction is no target: the running chain is left alone.
    if (!target || !target->EnableInteract) return 0.f;

    stopActions();
    m_pSpine->setAnimation(kTrack, kIdleAnimation, true);
    m_nCatPointIndex = target->Index;
    const platform::Vec2 spot = target->Point;

    std::vector<platform::Action*> steps = {
        platform::act::wait(delay),
        platform::act::scaleTo(kShrinkSeconds, 0.f),
        platform::act::call([this] { showCatSmoke(); }),
        platform::act::place(spot),
        platform::act::call([this] { showCatSmoke(); }),
        platform::act::scaleTo(kShrinkSeconds, 1.f),
        platform::act::call([this] { playCatSound(); }),
    };
    if (unlock == kSleepUnlock && room == kSleepRoom) {
        // Falling asleep stops this chain; the call-backs of the same step still run.
        steps.push_back(platform::act::call([this] { ChangeState(CAT_STATE_SLEEP); }));
        steps.push_back(platform::act::call([this] { ShowBalloon(CAT_EMOTION_03, kBalloonSeconds); }));
        steps.push_back(platform::act::call([this] { setTimeDeltaTeleportDown(kTeleportCooldown); }));
        steps.push_back(platform::act::wait(kTeleportPause));
    } else {
        steps.push_back(platform::act::call([this] { ShowBalloon(CAT_EMOTION_01, kBalloonSeconds); }));
        steps.push_back(platform::act::call([this] { setTimeDeltaTeleportDown(kTeleportCooldown); }));
        steps.push_back(platform::act::wait(kTeleportPause));
        steps.push_back(platform::act::call([this] { ChangeStateRandom(CAT_STATE_TELEPORT_UP); }));
    }
    run(platform::act::sequence(steps));
    return m_fTeleportByForceTime;
}

float Cat::ChangeStateTeleportDownByForce() {
    if (!m_pSpine || m_nCatPointIndex == 0) return 0.f;
    m_nCatPointIndex = 0;
    stopActions();
    m_pSpine->setAnimation(kTrack, kIdleAnimation, true);
    const platform::Vec2 landing(position().x, kFloorY);
    run(platform::act::sequence({
        platform::act::wait(kTeleportPause),
        platform::act::scaleTo(kShrinkSeconds, 0.f),
        platform::act::call([this] { showCatSmoke(); }),
        platform::act::place(landing),
        platform::act::call([this] { showCatSmoke(); }),
        platform::act::scaleTo(kShrinkSeconds, 1.f),
        platform::act::wait(kTeleportPause),
        platform::act::call([this] { ChangeStateRandom(CAT_STATE_TELEPORT_DOWN); }),
    }));
    return kTeleportDownSeconds;
}

void Cat::computeCatDir(const platform::Vec2& from, const platform::Vec2& to) {
    setScaleX(from.x > to.x ? 1.f : -1.f);
}
