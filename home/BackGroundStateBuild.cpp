// The task build show of a room: a finished task's object built on the room skeleton with its
// effect, its sound and "Object_Set_2", the cat's jump onto the new object (rooms 2 to 7), and the
// arrival of a room's cat with the zoom of the whole game layer. Both end with one home event that
// brings the home HUD back, flies the task streak (overlay 13) to the task button and opens the
// task popup again.
//
// Invariants:
// - the object's and the effect's animations live on the room's skeletons and vanish with the
//   room; the sounds run on the sound player's node and the zoom on the root game layer, so they
//   play to their end when the room is replaced meanwhile; none of them holds a room pointer;
// - the closing event waits exactly as long as the show it follows: B + E + x for a build, 6.0 s
//   for a cat's arrival; its task button is looked up when the event runs;
// - room 1 (a RoomLook with baseObjects) has no cat: no jump, and no cat arrival at all.
#include "home/BackGroundState.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/SoundManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {
// The sounds of the show, and the interval each is held back by.
const char* const kObjectSetSound = "Object_Set_2";
constexpr long long kBuildSoundIntervalMs = 150;
// The closing event: its priority, and the wait between the streak and the task popup.
constexpr int kClosingEventPriority = 0;
constexpr float kTaskPopupDelay = 2.5f;
// The cat's arrival: the zoom onto the cat (scale, height, time), the hold before the cat's
// special state, the hold after it, and the whole show's length.
constexpr float kZoomScale = 2.f;
constexpr float kZoomY = 300.f;
constexpr float kZoomTime = 1.f;
constexpr float kZoomHoldBeforeSpecial = 1.f;
constexpr float kZoomHoldAfterSpecial = 3.f;
constexpr float kCatArrivalLength = kZoomTime + kZoomHoldBeforeSpecial + kZoomHoldAfterSpecial + kZoomTime;
constexpr float kGreetBalloonTime = 0.f;

// The skin room r's cat wears: "01" in room 2 ... "06" in room 7.
std::string catSkinOfRoom(int room) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", room - 1);
    return text;
}

// "Object_Set_2" on the sound player's node after `delay` seconds.
void scheduleObjectSetSound(SoundManager* sound, float delay) {
    sound->run(act::sequence({act::wait(delay), act::call([] {
                                  if (SoundManager* player = SoundManager::GetInstance()) {
                                      player->PlaySoundEffect(kObjectSetSound, kBuildSoundIntervalMs, false);
                                  }
                              })}));
}
}  // namespace

platform::Vec2 BackGroundState::visibleCentre() {
    const platform::Runtime& runtime = platform::Runtime::instance();
    const platform::Vec2 origin = runtime.visibleOrigin();
    const platform::Size size = runtime.visibleSize();
    return platform::Vec2(origin.x + size.width * 0.5f, origin.y + size.height * 0.5f);
}

platform::Vec2 BackGroundState::buildStreakStart(int level, const DataInfo::tTaskOpenTable& task) const {
    const int at = m_look.baseObjects ? task.Index : task.Unlock;
    DataInfo* cats = UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO);
    const std::vector<DataInfo::tCatPointTable> points = cats ? cats->GetCatPoint(level) : std::vector<DataInfo::tCatPointTable>{};
    if (at >= 0 && static_cast<std::size_t>(at) < points.size()) return points[static_cast<std::size_t>(at)].Position;
    // A shorter point table is never read past its end: the streak starts in the middle instead.
    const platform::Vec2 centre = visibleCentre();
    platform::log("[%s] room %d has no cat point %d (%zu points); the task streak starts at %.2f %.2f",
                  m_look.className, level, at, points.size(), centre.x, centre.y);
    return centre;
}

void BackGroundState::queueBuildClosingEvent(const platform::Vec2& start, float delay) {
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("[Room] no home event queue: the build show ends without its task streak");
        return;
    }
    EventManager::tEvent event;
    event.pSeqAction = act::sequence({
        act::call([] {
            if (UIManager* ui = UIManager::GetInstance()) ui->SetHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
        }),
        act::call([start] {
            FxManager* fx = FxManager::GetInstance();
            BaseFx* streak = fx ? fx->GetFx(FxManager::FX_TASK_PARTICLE) : nullptr;
            if (!streak) {
                platform::log("[Room] no task particle overlay: no task streak");
                return;
            }
            UIManager* ui = UIManager::GetInstance();
            UIBaseBtn* button = ui ? ui->FindUIBtn(UI_TYPE_TASK_BTN) : nullptr;
            streak->RunFxTaskParticle(start, button, button);
        }),
        act::wait(kTaskPopupDelay),
        act::call([] {
            if (UIManager* ui = UIManager::GetInstance()) ui->OpenPopup(POPUP_TASK);
        }),
    });
    event.nPriority = kClosingEventPriority;
    event.fDelayBefore = delay;
    event.fDelayAfter = 0.f;
    event.bReleaseAnyTap = false;
    event.bHold = false;
    event.bWaitPopup = false;
    events->AddEvent(std::move(event));
}

void BackGroundState::BuildAction(BackGround* home, DataInfo::tTaskOpenTable task) {
    DataInfo* tasks = taskTopic();
    const int level = tasks ? tasks->GetCurrentTaskLevel() : m_look.room;
    const int object = task.Unlock;
    const std::string name = std::to_string(object);

    // The task's sound, looked up by value when it plays.
    SoundManager* sound = SoundManager::GetInstance();
    if (sound) {
        const int row = task.Index;
        sound->run(act::sequence({act::wait(m_fBuildDelay), act::call([level, row] {
                                      SoundManager* player = SoundManager::GetInstance();
                                      DataInfo* topic = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
                                      if (!player || !topic) return;
                                      player->PlayTableSoundEffect(topic->GetCurrentTaskOpenSound(level, row),
                                                                   kBuildSoundIntervalMs, false);
                                  })}));
    }

    // The object, held at its end pose on its own track once it has played.
    float objectEnd = m_fBuildDelay;
    if (m_pSceneSpine) {
        m_pSceneSpine->addAnimation(object, name, false, m_fBuildDelay);
        objectEnd += m_pSceneSpine->animationDuration(name);
    } else {
        platform::log("[%s] no room skeleton: object %d is not built", m_look.className, object);
    }

    // The effect over the object; none after a room-complete show, which leaves no single effect
    // skeleton behind (the next way to the board makes a new one).
    float effectLength = 0.f;
    if (m_pEffectSpine) {
        m_pEffectSpine->setEmptyAnimation(object, 0.f);
        m_pEffectSpine->addAnimation(object, name, false, objectEnd);
        effectLength = m_pEffectSpine->animationDuration(name);
    } else {
        platform::log("[%s] no effect skeleton: object %d is built without its effect", m_look.className, object);
    }

    if (sound) scheduleObjectSetSound(sound, objectEnd);

    // The cat jumps onto the new object once the effect is over; a hidden cat is asked too, and
    // decides itself what it does.
    float jump = 0.f;
    if (!m_look.baseObjects && home) {
        if (Cat* cat = home->getCat()) jump = cat->ChangeStateTeleportUpByForce(object, objectEnd + effectLength);
    }

    queueBuildClosingEvent(buildStreakStart(level, task), objectEnd + effectLength + jump);
}

void BackGroundState::BuildCatAction(BackGround* home, int) {
    if (m_look.baseObjects || !home) return;

    // Held, so the call-back of the zoom never reaches a cat that is gone; it acts only on a cat
    // still in the scene.
    platform::Ref<Cat> cat(home->getCat());
    if (cat) {
        Cat::playMeowOfSkin(cat->getstrSkin());
        cat->SetSkin(catSkinOfRoom(m_look.room));
        cat->SetShow(true);
        cat->ShowBalloon(Cat::CAT_EMOTION_01, kGreetBalloonTime);
        cat->ChangeState(Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION);
    }

    GameManager* root = GameManager::PeekInstance();
    if (root) {
        const platform::Vec2 p = root->position();
        root->run(act::sequence({
            act::together({act::scaleTo(kZoomTime, kZoomScale), act::moveTo(kZoomTime, platform::Vec2(p.x, kZoomY))}),
            act::wait(kZoomHoldBeforeSpecial),
            act::call([cat] {
                if (cat && cat->parent()) cat->ChangeState(Cat::CAT_STATE_SPECIAL_01);
            }),
            act::wait(kZoomHoldAfterSpecial),
            act::together({act::scaleTo(kZoomTime, 1.f), act::moveTo(kZoomTime, p)}),
        }));
    } else {
        platform::log("[%s] no root game layer: the cat's arrival shows no zoom", m_look.className);
    }

    queueBuildClosingEvent(visibleCentre(), kCatArrivalLength);
}
