// The behaviour the seven rooms of the home share: loading and measuring the room skeleton, the
// single effect skeleton and the view replay's effect skeletons, setting the objects of the done
// tasks, the way home and to the board, and the view replay. A room's RoomLook row decides every
// difference between rooms.
//
// Invariants:
// - an object is one animation of the room skeleton, named by its number and played on the track
//   of the same number;
// - every skeleton of the room is scaled by m_fSceneScale and stands at the middle of the visible
//   area, a child of the room at local z 0;
// - sounds of the view replay run on the sound player's node and capture only values, so they
//   play even when the room is replaced; the continue label runs on the room node and is dropped
//   with it.
#include "home/BackGroundState.h"

#include <map>
#include <string>
#include <vector>

#include "common/SoundManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {
// The design width and height the origin offsets are measured against.
constexpr float kDesignWidth = 1560.f;
constexpr float kDesignHeight = 720.f;
// The measured width loses this much before the current x offset is taken.
constexpr float kMeasureWidthTrim = 5.f;
// Skeleton files are read at this scale.
constexpr float kSkeletonScale = 1.f;
// On the way home every done object is advanced this far, so it holds its end pose at once.
constexpr float kEndPoseTime = 100.f;
// Room 1's object shown whenever one of its tasks is done.
constexpr int kBaseObject = 1;
// The pose the single and the replay effect skeletons are set in before their tracks are cleared.
const char* const kEffectSpinePose = "1";
const char* const kViewEffectSpinePose = "0";
// The view replay: object k starts at k x this, its sound a further second later (unless the
// room plays it at the start); then the waits before the continue label.
constexpr float kViewObjectStep = 0.8f;
constexpr float kViewSoundDelay = 1.0f;
constexpr float kContinueWait = 0.5f;
constexpr float kLongContinueWait = 2.0f;
// The sound of the replay's effects, and the interval every replay sound is held back by.
const char* const kObjectSetSound = "Object_Set_2";
constexpr long long kViewSoundIntervalMs = 150;

const char* const kSkeletonExtension = ".skel";
const char* const kAtlasExtension = ".atlas";

std::string atlasFileOf(const std::string& skeletonFile) {
    const std::string ext = kSkeletonExtension;
    if (skeletonFile.size() >= ext.size() && skeletonFile.compare(skeletonFile.size() - ext.size(), ext.size(), ext) == 0) {
        return skeletonFile.substr(0, skeletonFile.size() - ext.size()) + kAtlasExtension;
    }
    return skeletonFile + kAtlasExtension;
}

platform::Vec2 visibleMiddle() {
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    return platform::Vec2(vs.width * 0.5f, vs.height * 0.5f);
}
}  // namespace

BackGroundState::BackGroundState(const RoomLook& look) : m_iEffectTrackBase(look.effectTrackBase), m_look(look) {}
BackGroundState::~BackGroundState() = default;

bool BackGroundState::init() {
    if (!platform::Node::init()) return false;
    return initSceneSpine() && initEffectSpine() && LoadSceneSpine();
}

void BackGroundState::onEnter() {
    if (m_look.logsLifecycle) platform::log("start onEnter");
    platform::Node::onEnter();
}

void BackGroundState::onExit() {
    if (m_look.logsLifecycle) platform::log("start onExit");
    platform::Node::onExit();
}

DataInfo* BackGroundState::taskTopic() {
    DataInfo* topic = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    if (!topic) platform::log("[Room] no task topic: the room shows no done task");
    return topic;
}

platform::SkeletonNode* BackGroundState::loadSkeleton(const char* skeletonFile) const {
    platform::SkeletonNode* spine =
        platform::SkeletonNode::createFromFiles(skeletonFile, atlasFileOf(skeletonFile), kSkeletonScale);
    if (!spine) {
        platform::log("[%s] skeleton %s cannot be loaded", m_look.className, skeletonFile);
        return nullptr;
    }
    spine->setPosition(visibleMiddle());
    return spine;
}

// ---- the skeletons ------------------------------------------------------------------------------

bool BackGroundState::initSceneSpine() {
    m_pSceneSpine = nullptr;
    platform::SkeletonNode* spine = loadSkeleton(m_look.sceneSkeleton);
    if (!spine) return false;
    const platform::Size vs = platform::Runtime::instance().visibleSize();

    // Measured unscaled, in the pose of the room's measuring animation.
    spine->setPosition(platform::Vec2());
    spine->setAnimation(0, m_look.measureAnimation, false);
    spine->update(m_look.measureTime);
    const platform::Size box = spine->boundingBox().size;
    if (box.width <= kMeasureWidthTrim || box.height <= 0.f) {
        platform::log("[%s] skeleton %s measures %.2f x %.2f and cannot cover the screen", m_look.className,
                      m_look.sceneSkeleton, box.width, box.height);
        return false;
    }
    m_fSceneScaleCurrentOffsetX = vs.width / (box.width - kMeasureWidthTrim);
    m_fSceneScaleCurrentOffsetY = vs.height / box.height;
    m_fSceneScaleOriginOffsetX = kDesignWidth / box.width;
    m_fSceneScaleOriginOffsetY = kDesignHeight / box.height;
    // The larger one covers the screen; x wins a tie.
    m_fSceneScale = m_fSceneScaleCurrentOffsetY > m_fSceneScaleCurrentOffsetX ? m_fSceneScaleCurrentOffsetY
                                                                              : m_fSceneScaleCurrentOffsetX;
    spine->setScale(m_fSceneScale);
    const platform::Size scaled = spine->boundingBox().size;
    m_fHeight = scaled.height - vs.height;
    m_fWidth = scaled.width - vs.width;

    spine->setPosition(visibleMiddle());
    addChild(spine, 0);
    spine->clearTracks();
    m_pSceneSpine = spine;
    return true;
}

bool BackGroundState::initEffectSpine() {
    m_pEffectSpine = nullptr;
    platform::SkeletonNode* spine = loadSkeleton(m_look.effectSkeleton);
    if (!spine) return false;
    spine->setAnimation(0, kEffectSpinePose, false);
    spine->update(0.f);
    spine->setScale(m_fSceneScale);
    addChild(spine, 0);
    spine->clearTracks();
    m_pEffectSpine = spine;
    return true;
}

bool BackGroundState::initEffectSpines() {
    DataInfo* tasks = taskTopic();
    const int m = tasks ? tasks->GetSceneMaxLevel(tasks->GetCurrentTaskLevel()) : 0;
    const int count = viewEffectSpineCount(m);
    for (int i = 0; i < count; ++i) {
        platform::SkeletonNode* spine = loadSkeleton(m_look.effectSkeleton);
        if (!spine) continue;
        spine->setAnimation(0, kViewEffectSpinePose, false);
        spine->update(0.f);
        spine->setScale(m_fSceneScale);
        addChild(spine, 0);
        spine->clearTracks();
        m_vecEffectSpines.push_back(spine);
    }
    return true;
}

void BackGroundState::removeEffectSpines() {
    for (platform::SkeletonNode* spine : m_vecEffectSpines) {
        if (spine) spine->removeFromParentAndCleanup(true);
    }
    m_vecEffectSpines.clear();
}

// ---- the done objects ---------------------------------------------------------------------------

bool BackGroundState::LoadSceneSpine() {
    if (m_look.logsLifecycle) platform::log("Start LoadSceneSpine");
    DataInfo* tasks = taskTopic();
    if (!tasks || !m_pSceneSpine) return true;
    // The current task level decides, whichever room is being made.
    const int level = tasks->GetCurrentTaskLevel();
    if (m_look.logsLifecycle) platform::log("iTaskLevel: %d", level);
    const std::vector<int> done = tasks->GetOpenedSceneindices(level);
    const std::map<int, std::vector<DataInfo::tTaskOpenTable>> table = tasks->GetTaskInfo();
    const auto found = table.find(level);
    const std::vector<DataInfo::tTaskOpenTable> none;
    const std::vector<DataInfo::tTaskOpenTable>& rows = found == table.end() ? none : found->second;
    for (int d : done) {
        if (m_look.logsLifecycle) platform::log("vScenes: %d", d);
        if (d < 0 || d >= static_cast<int>(rows.size())) {
            platform::log("[%s] done task %d of room %d has no row; no object set", m_look.className, d, level);
            continue;
        }
        const int object = rows[static_cast<std::size_t>(d)].Unlock;
        m_pSceneSpine->setAnimation(object, std::to_string(object), false);
    }
    return true;
}

void BackGroundState::VisibleObjectAction(BackGround*, bool shown) {
    if (!shown) {
        // The way to the board: both skeletons rebuilt bare; the replay's list stays as it is.
        if (m_pSceneSpine) m_pSceneSpine->removeFromParentAndCleanup(true);
        initSceneSpine();
        if (m_pEffectSpine) m_pEffectSpine->removeFromParentAndCleanup(true);
        initEffectSpine();
        return;
    }
    DataInfo* tasks = taskTopic();
    if (!tasks || !m_pSceneSpine) return;
    const std::vector<int> done = tasks->GetOpenedSceneindices(tasks->GetCurrentTaskLevel());
    if (done.empty()) return;
    if (m_look.baseObjects) {
        m_pSceneSpine->setAnimation(kBaseObject, std::to_string(kBaseObject), false);
        m_pSceneSpine->update(kEndPoseTime);
    }
    for (int d : done) {
        const int object = d + m_look.objectOffset;
        m_pSceneSpine->setAnimation(object, std::to_string(object), false);
        m_pSceneSpine->update(kEndPoseTime);
    }
}

// ---- the view replay ----------------------------------------------------------------------------

int BackGroundState::firstViewObject() const { return m_look.baseObjects ? 0 : 1; }

int BackGroundState::lastViewObject(int taskCount) const {
    return m_look.baseObjects ? taskCount + 1 : taskCount;
}

int BackGroundState::viewSoundRow(int object, int taskCount) const {
    if (!m_look.baseObjects) return object - 1;
    // Room 1: object 0 sounds like the first row and the last object like the last row.
    if (object == taskCount + 1) return taskCount - 1;
    if (object == 0) return 0;
    return object - 1;
}

int BackGroundState::viewEffectSpineCount(int taskCount) const {
    return taskCount + (m_look.baseObjects ? 2 : 1);
}

int BackGroundState::playedViewEffectSpines(int taskCount) const {
    return m_look.baseObjects ? viewEffectSpineCount(taskCount) : taskCount;
}

void BackGroundState::ViewAction(BackGround*, int room) {
    DataInfo* tasks = taskTopic();
    const int m = tasks ? tasks->GetSceneMaxLevel(room) : 0;

    if (m_pSceneSpine) m_pSceneSpine->removeFromParentAndCleanup(true);
    m_pSceneSpine = nullptr;
    removeEffectSpines();
    initSceneSpine();
    initEffectSpines();

    SoundManager* sound = SoundManager::GetInstance();
    const int first = firstViewObject();
    const int last = lastViewObject(m);
    float endOfLast = 0.f;
    bool anyObject = false;
    for (int k = first; k <= last; ++k) {
        const float t = kViewObjectStep * static_cast<float>(k);
        const std::string name = std::to_string(k);
        if (m_pSceneSpine) {
            m_pSceneSpine->setEmptyAnimation(k, 0.f);
            m_pSceneSpine->addAnimation(k, name, false, t);
            endOfLast = t + m_pSceneSpine->animationDuration(name);
        } else {
            endOfLast = t;
        }
        anyObject = true;

        const int row = viewSoundRow(k, m);
        if (sound && row >= 0) {
            const float at = m_look.soundAtObjectStart ? t : t + kViewSoundDelay;
            sound->run(act::sequence({act::wait(at), act::call([room, row] {
                                          SoundManager* player = SoundManager::GetInstance();
                                          DataInfo* topic = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
                                          if (!player || !topic) return;
                                          player->PlayTableSoundEffect(topic->GetCurrentTaskOpenSound(room, row),
                                                                       kViewSoundIntervalMs, false);
                                      })}));
        }
    }

    float s = 0.f;
    if (anyObject) {
        const float T = endOfLast;
        const int played = playedViewEffectSpines(m);
        for (int j = 0; j < played && j < static_cast<int>(m_vecEffectSpines.size()); ++j) {
            platform::SkeletonNode* spine = m_vecEffectSpines[static_cast<std::size_t>(j)];
            const int track = m_iEffectTrackBase + j;
            spine->setEmptyAnimation(track, 0.f);
            spine->addAnimation(track, std::to_string(j), false, T);
        }
        if (sound) {
            sound->run(act::sequence({act::wait(T), act::call([] {
                                          if (SoundManager* player = SoundManager::GetInstance()) {
                                              player->PlaySoundEffect(kObjectSetSound, kViewSoundIntervalMs, false);
                                          }
                                      })}));
        }
        s = T + m_fViewEndDelay;
    }

    // On the room node: a room removed before then shows no label.
    auto showLabel = act::call([] {
        FxManager* fx = FxManager::GetInstance();
        BaseFx* area = fx ? fx->GetFx(FxManager::FX_AREA) : nullptr;
        if (area) {
            area->RunShowContinueLabel();
        } else {
            platform::log("[Room] no area overlay: the view replay ends without its continue label");
        }
    });
    if (m_look.longContinueWait) {
        run(act::sequence({act::wait(s + kContinueWait), act::wait(kLongContinueWait), showLabel}));
    } else {
        run(act::sequence({act::wait(s + kContinueWait), showLabel}));
    }
}

// ---- the operations of the other shows ----------------------------------------------------------

void BackGroundState::Change(BackGround*) {}
