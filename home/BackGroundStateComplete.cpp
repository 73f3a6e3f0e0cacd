// The room-complete show of a room: the dark back and the hidden HUD, the fanfare, the banner with
// its confetti, the trumpet and the sorka, every object of the room built again one after another
// with its task sound, the effect skeletons once the last object stands, the cat back, and the
// continue label of overlay 15 with the task button's bounce.
//
// Invariants:
// - every time is counted from the call (t = 0); the sequences start on the next frame and depend
//   on each other only through their delays;
// - sequences A, B and D run on the room node and end with it; sequence C runs on the sorka (on the
//   home node when there is no sorka); the task sounds and "Object_Set_2" run on the sound
//   player's node and capture values only;
// - a skeleton that cannot be loaded skips its own steps and keeps every other time;
// - the room differences come from the room's RoomLook row and the helpers the view replay uses.
#include "home/BackGroundState.h"

#include <string>

#include "common/SoundManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/skeleton.h"
#include "savedata/UserSaveData.h"
#include "tasks/UITaskButton.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {
// Sequence A: the fanfare, then the trumpet and the sorka come on; the trumpet leaves at 8.0 s.
const char* const kFanfare = "all_build_result2";
constexpr float kTrumpetDelay = 1.0f;
constexpr float kSorkaDelay = 0.5f;
constexpr float kTrumpetStay = 6.5f;
const char* const kTrumpetAnimation = "clear";
const char* const kSorkaAnimation = "01";
constexpr int kCharacterTrack = 0;
// Sequence B: the trumpet's sound.
constexpr float kTrumpetSoundDelay = 1.6f;
const char* const kTrumpetSound = "Trumpet";
// Sequence C: the dark back fades out, the banner goes and the sorka leaves.
constexpr float kSorkaStay = 7.0f;
// The object loop: object i starts at kObjectStart + kObjectStep x i; its sound comes
// kSoundStart + kObjectStep x i, then a further kSoundDelay unless the room plays it earlier.
constexpr float kObjectStart = 6.3f;
constexpr float kObjectStep = 0.8f;
constexpr float kSoundStart = 7.0f;
constexpr float kSoundDelay = 1.0f;
// Sequence D: the pause between the cat's return and the continue label.
constexpr float kLongEndPause = 2.0f;
constexpr float kShortEndPause = 1.0f;
// Every sound of the show is held back by this interval.
const char* const kObjectSetSound = "Object_Set_2";
constexpr long long kSoundIntervalMs = 150;

MainHud* mainHud() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->getMainHud() : nullptr;
}

void showBackBG(bool shown) {
    if (MainHud* hud = mainHud()) {
        hud->ShowBackBG(shown);
    } else {
        platform::log("[Room] no HUD: the room-complete show leaves the dark back as it is");
    }
}
}  // namespace

void BackGroundState::BuildAllAction(BackGround* home) {
    // 1. The dark back fades in.
    showBackBG(true);

    // 2. The room, its number of tasks and the cat.
    DataInfo* tasks = taskTopic();
    const int room = tasks ? tasks->GetCurrentTaskLevel() : m_look.room;
    const int taskCount = tasks ? tasks->GetSceneMaxLevel(room) : 0;
    Cat* cat = home ? home->getCat() : nullptr;

    // 3. Both skeletons of the room leave; the object loop uses a fresh room skeleton.
    if (m_pSceneSpine) m_pSceneSpine->removeFromParentAndCleanup(true);
    m_pSceneSpine = nullptr;
    if (m_pEffectSpine) m_pEffectSpine->removeFromParentAndCleanup(true);
    m_pEffectSpine = nullptr;

    // 4 - 7. The characters, the fanfare and the trumpet's sound.
    startCompleteCharacters(home);
    if (SoundManager* sound = SoundManager::GetInstance()) sound->StopBGM();

    // 8 - 9. An earlier replay's effect skeletons leave; fresh skeletons for this show.
    removeEffectSpines();
    initSceneSpine();
    initEffectSpines();

    // 10. Sequence C: on the sorka, so that it outlives a room change as the sorka does.
    platform::SkeletonNode* sorka = home ? home->getSorka() : nullptr;
    platform::Node* holder = sorka ? static_cast<platform::Node*>(sorka) : home ? static_cast<platform::Node*>(home) : this;
    std::vector<platform::Action*> leave = {act::wait(kSorkaStay), act::call([] { showBackBG(false); }),
                                            act::call([home] {
                                                if (home) home->RemoveRibbon();
                                            })};
    if (sorka) leave.push_back(act::removeSelf());
    holder->run(act::sequence(leave));

    // 11. The object loop, then the effects and the end.
    const float effectsAt = queueCompleteObjects(room, taskCount);
    queueCompleteEffects(effectsAt);
    queueCompleteEnd(cat, effectsAt);
}

// ---- the room-complete show's own helpers -------------------------------------------------------

void BackGroundState::startCompleteCharacters(BackGround* home) {
    platform::Ref<platform::SkeletonNode> sorka;
    platform::Ref<platform::SkeletonNode> trumpet;
    if (home) {
        home->CreateSorka();
        sorka = home->getSorka();
        if (sorka) sorka->setVisible(false);
        home->CreateTrumpet();
        trumpet = home->getTrumpet();
        if (trumpet) trumpet->setVisible(false);
    } else {
        platform::log("[%s] no home scene node: the room-complete show has no characters", m_look.className);
    }

    // Sequence A.
    run(act::sequence({act::call([] {
                           if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_HIDE_ALL);
                       }),
                       act::call([home] {
                           if (home) home->CreateRibbon();
                       }),
                       act::call([] {
                           if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(kFanfare, false);
                       }),
                       act::wait(kTrumpetDelay), act::call([trumpet] {
                           if (!trumpet) return;
                           trumpet->setVisible(true);
                           trumpet->setAnimation(kCharacterTrack, kTrumpetAnimation, false);
                       }),
                       act::wait(kSorkaDelay), act::call([sorka] {
                           if (!sorka) return;
                           sorka->setVisible(true);
                           sorka->setAnimation(kCharacterTrack, kSorkaAnimation, false);
                       }),
                       act::wait(kTrumpetStay), act::call([home] {
                           if (home) home->RemoveTrumpet();
                       })}));

    // Sequence B.
    run(act::sequence({act::wait(kTrumpetSoundDelay), act::call([] {
                           if (SoundManager* sound = SoundManager::GetInstance()) {
                               sound->PlaySoundEffect(kTrumpetSound, kSoundIntervalMs, false);
                           }
                       })}));
}

float BackGroundState::queueCompleteObjects(int room, int taskCount) {
    SoundManager* sound = SoundManager::GetInstance();
    const int first = firstViewObject();
    const int last = lastViewObject(taskCount);
    if (!m_pSceneSpine) {
        platform::log("[%s] no room skeleton: the room-complete show builds no object", m_look.className);
    }
    float lastLength = 0.f;
    for (int i = first; i <= last; ++i) {
        const float objectAt = kObjectStart + kObjectStep * static_cast<float>(i);
        const std::string name = std::to_string(i);
        if (m_pSceneSpine) {
            m_pSceneSpine->setEmptyAnimation(i, 0.f);
            platform::TrackState* entry = m_pSceneSpine->addAnimation(i, name, false, objectAt);
            lastLength = entry ? entry->duration() : 0.f;
        }

        const int row = viewSoundRow(i, taskCount);
        if (!sound || row < 0) continue;
        std::vector<platform::Action*> steps = {act::wait(kSoundStart + kObjectStep * static_cast<float>(i))};
        if (!m_look.soundAtObjectStart) steps.push_back(act::wait(kSoundDelay));
        steps.push_back(act::call([room, row] {
            SoundManager* player = SoundManager::GetInstance();
            DataInfo* topic = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
            if (!player || !topic) return;
            player->PlayTableSoundEffect(topic->GetCurrentTaskOpenSound(room, row), kSoundIntervalMs, false);
        }));
        sound->run(act::sequence(steps));
    }
    return kObjectStart + kObjectStep * static_cast<float>(last) + lastLength;
}

void BackGroundState::queueCompleteEffects(float at) {
    for (std::size_t j = 0; j < m_vecEffectSpines.size(); ++j) {
        platform::SkeletonNode* spine = m_vecEffectSpines[j];
        if (!spine) continue;
        const int track = m_iEffectTrackBase + static_cast<int>(j);
        spine->setEmptyAnimation(track, 0.f);
        spine->addAnimation(track, std::to_string(j + 1), false, at);
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->run(act::sequence({act::wait(at), act::call([] {
                                      if (SoundManager* player = SoundManager::GetInstance()) {
                                          player->PlaySoundEffect(kObjectSetSound, kSoundIntervalMs, false);
                                      }
                                  })}));
    }
}

void BackGroundState::queueCompleteEnd(Cat* cat, float effectsAt) {
    UIManager* ui = UIManager::PeekInstance();
    // Held, so that a button taken out of the HUD meanwhile is still safe to call.
    platform::Ref<UITaskButton> button(ui ? dynamic_cast<UITaskButton*>(ui->FindUIBtn(UI_TYPE_TASK_BTN)) : nullptr);
    platform::Ref<Cat> heldCat(cat);
    const float pause = m_look.longContinueWait ? kLongEndPause : kShortEndPause;
    run(act::sequence({act::wait(effectsAt + m_fViewEndDelay), act::call([heldCat] {
                           if (heldCat) heldCat->SetShow(true);
                       }),
                       act::call([this] { removeEffectSpines(); }), act::wait(pause), act::call([] {
                           FxManager* fx = FxManager::GetInstance();
                           BaseFx* label = fx ? fx->GetFx(FxManager::FX_BUILD_ALL_CONTINUE) : nullptr;
                           if (label) {
                               label->RunShowContinueLabel();
                           } else {
                               platform::log("[Room] no continue overlay: the room-complete show ends without its label");
                           }
                       }),
                       act::call([button] {
                           if (button) button->RunTaskBtnBounceAction();
                       })}));
}
