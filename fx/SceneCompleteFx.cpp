// Overlay 12, the room-complete reward box: the fly-in of the box picture, the box skeleton that
// waits under the blinking "Tap to Open", the opening that hands the counts to the reward reveal
// (overlay 1), and the two home events that hide the HUD and start the room-complete show.
//
// Invariants:
// - a show keeps exactly kRewardKinds counts, whatever the length of the vector it was given;
// - the tap acts only while touch is enabled and clears it first; a new show clears it until its
//   own box has landed, so a box still flying in is never opened and a landing never re-enables
//   a box that has already opened;
// - the opening stops the idle cycle (which moves the box picture) before it removes the
//   pictures, so no running action targets a removed picture;
// - a skeleton or picture that cannot be loaded only drops its own steps: the waits stand in for
//   them, so the timeline, the tap and the home events stay as they are;
// - the home events look the HUD and the home scene up when they run, never before.
#include "fx/SceneCompleteFx.h"

#include <cstddef>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "home/BackGround.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

// The box skeleton and its animations.
constexpr const char* kBoxSkeletonFile = "spine/reward_box/reward_box_action.skel";
constexpr const char* kBoxAtlasFile = "spine/reward_box/reward_box_action.atlas";
constexpr float kBoxReadScale = 1.f;
constexpr const char* kBoxWaitAnimation = "normal";
constexpr const char* kBoxOpenAnimation = "open";
constexpr int kBoxTrack = 0;
// Where the skeleton waits and where it sinks to when opened (fractions of the visible area; the
// opened box stands kOpenedBoxHeight above the visible bottom).
constexpr float kBoxXFraction = 0.5f;
constexpr float kBoxYFraction = 0.3f;
constexpr float kOpenedBoxHeight = 30.f;

// The box picture's fly-in: from the right edge near the top, along a curve, growing to kFlyScale.
constexpr const char* kBoxPictureFrame = "mission_imege_box.png";
constexpr float kFlyStartX = 1.f, kFlyStartY = 0.9f;
constexpr float kFlyControl1X = 0.3f, kFlyControl1Y = 0.8f;
constexpr float kFlyControl2X = 0.4f, kFlyControl2Y = 0.7f;
constexpr float kFlyEndX = 0.5f, kFlyEndY = 0.4f;
constexpr float kFlySeconds = 1.f;
constexpr float kFlyScale = 2.2f;

// The idle cycle: a wait of kIdleDelay + kIdleJitter x r, then two still sine-eased moves.
constexpr float kIdleDelay = 0.1f;
constexpr float kIdleJitter = 0.1f;
constexpr float kIdleMoveSeconds = 1.f;

// The opening: the sink, the wait after "open", and kRevealStep per kind shown before the
// room-complete show is queued.
constexpr float kSinkSeconds = 0.5f;
constexpr float kOpenWaitSeconds = 1.f;
constexpr float kRevealStep = 0.2f;

// The home events of BuildAllAction.
constexpr int kEventPriority = 0;
constexpr float kShowDelayBefore = 1.f;
// The highest room: when it is reached and complete, the HUD is not hidden.
constexpr int kLastRoom = 7;



}  // namespace

SceneCompleteFx* SceneCompleteFx::create() { return platform::create<SceneCompleteFx>(); }

// ---- the node -----------------------------------------------------------------------------------

void SceneCompleteFx::initOkLB() { initContinueLabel(); }

void SceneCompleteFx::initContinueLabel() { makeContinueLabel(kOpenText); }

void SceneCompleteFx::onEnter() {
    ContinueLabelFx::onEnter();
    installKeyListener();
}

void SceneCompleteFx::onExit() {
    removeTouchListener();
    removeKeyListener();
    BaseFx::onExit();
}

bool SceneCompleteFx::onTouchBegan(platform::Touch&) { return true; }
void SceneCompleteFx::onTouchEnded(platform::Touch&) { continueTap(); }
void SceneCompleteFx::onTouchMoved(platform::Touch&) {}
void SceneCompleteFx::onTouchCancelled(platform::Touch&) {}

void SceneCompleteFx::onKeyReleased(int code, platform::KeyEvent&) {
    if (code == platform::kKeyBack || code == platform::kKeyBackspace) continueTap();
}

// ---- the show -----------------------------------------------------------------------------------

void SceneCompleteFx::initBoxSpine() {
    platform::SkeletonNode* box = platform::SkeletonNode::createFromFiles(kBoxSkeletonFile, kBoxAtlasFile, kBoxReadScale);
    m_pSkeletonSpine = box;
    if (!box) {
        platform::log("[SceneCompleteFx] box skeleton %s cannot be made; the box shows without it", kBoxSkeletonFile);
        return;
    }
    box->setAnimation(kBoxTrack, kBoxWaitAnimation, true);
    box->setVisible(false);
    box->setPosition(platform::Vec2(m_posVisibleOrigin.x + kBoxXFraction * m_sizeVisible.width,
                                    m_posVisibleOrigin.y + kBoxYFraction * m_sizeVisible.height));
    addChild(box);
}

void SceneCompleteFx::RunSceneCompleteFx(const std::vector<int>& rewards) {
    const float ox = m_posVisibleOrigin.x;
    const float oy = m_posVisibleOrigin.y;
    const float w = m_sizeVisible.width;
    const float h = m_sizeVisible.height;

    // Until this show's box has landed, no tap opens anything.
    setEnableTouch(false);
    showContinueLabel(false);

    initBoxSpine();
    platform::SkeletonNode* box = m_pSkeletonSpine;

    if (m_pContinueLabel) {
        m_pContinueLabel->setPosition(m_posContinueLabel);
        if (platform::Action* blink = makeBlink()) {
            blink->setTag(kBusyTag);
            m_pContinueLabel->run(blink);
        }
    }

    // What the landing does, with or without the picture. It holds the skeleton, which the reward
    // reveal may take off the overlay meanwhile.
    platform::Action* landing = act::sequence({
        act::call([box = platform::Ref<platform::SkeletonNode>(box)] {
            if (box) box->setVisible(true);
        }),
        act::call([this] { setEnableTouch(true); }),
        act::call([this] { showContinueLabel(true); }),
    });
    // An earlier picture that is still on the overlay goes when the box is opened.
    if (m_pBoxPicture) m_vecEarlierPictures.push_back(m_pBoxPicture);
    m_pBoxPicture = platform::SpriteNode::createWithFrameName(kBoxPictureFrame);
    platform::Action* flyIn = nullptr;
    if (m_pBoxPicture) {
        m_pBoxPicture->setPosition(platform::Vec2(ox + kFlyStartX * w, oy + kFlyStartY * h));
        addChild(m_pBoxPicture);
        flyIn = m_pBoxPicture->run(act::sequence({
            act::together({act::bezierTo(kFlySeconds, platform::Vec2(ox + kFlyControl1X * w, oy + kFlyControl1Y * h),
                                         platform::Vec2(ox + kFlyControl2X * w, oy + kFlyControl2Y * h),
                                         platform::Vec2(ox + kFlyEndX * w, oy + kFlyEndY * h)),
                           act::scaleTo(kFlySeconds, kFlyScale)}),
            act::fadeOut(0.f),
            landing,
        }));
    } else {
        // Without the picture the box lands when the picture would have.
        platform::log("[SceneCompleteFx] box picture %s cannot be made; the box lands without it", kBoxPictureFrame);
        flyIn = run(act::sequence({act::wait(kFlySeconds), landing}));
    }
    if (flyIn) flyIn->setTag(kBusyTag);

    m_vecRewardCount.assign(static_cast<std::size_t>(kRewardKinds), 0);
    const std::size_t given = rewards.size() < m_vecRewardCount.size() ? rewards.size() : m_vecRewardCount.size();
    if (given < m_vecRewardCount.size())
        platform::log("[SceneCompleteFx] %d reward counts given; the missing kinds count 0", static_cast<int>(given));
    for (std::size_t k = 0; k < given; ++k) m_vecRewardCount[k] = rewards[k];

    showBackBG(true);

    // The idle cycle changes nothing on screen; it holds the home event queue until the tap.
    const float jitter = kIdleDelay + kIdleJitter * platform::random::randReal01();
    platform::SpriteNode* picture = m_pBoxPicture;
    auto idleMove = [picture]() -> platform::Action* {
        if (!picture) return act::wait(kIdleMoveSeconds);
        return act::onTarget(picture, act::ease(act::EaseKind::SineInOut, act::moveBy(kIdleMoveSeconds, platform::Vec2(0.f, 0.f))));
    };
    if (platform::Action* idle = run(act::forever(act::sequence({act::wait(jitter), idleMove(), idleMove()}))))
        idle->setTag(kBusyTag);
}

// ---- the opening --------------------------------------------------------------------------------

void SceneCompleteFx::continueTap() {
    if (!m_bEnableTouch) return;
    setEnableTouch(false);
    showContinueLabel(false);
    // The idle cycle goes first: it targets the box picture until now.
    stopActions();
    removeBoxPictures();

    int kinds = 0;
    for (int count : m_vecRewardCount) kinds += count != 0 ? 1 : 0;
    const float d = kRevealStep * static_cast<float>(kinds);
    const std::vector<int> counts = m_vecRewardCount;

    platform::SkeletonNode* box = m_pSkeletonSpine;
    const platform::Vec2 opened(m_posVisibleOrigin.x + kBoxXFraction * m_sizeVisible.width,
                                m_posVisibleOrigin.y + kOpenedBoxHeight);
    platform::Action* sink = box ? act::moveTo(kSinkSeconds, opened) : act::wait(kSinkSeconds);
    platform::Action* opening = act::sequence({
        sink,
        act::call([box] {
            if (box) box->setAnimation(kBoxTrack, kBoxOpenAnimation, false);
        }),
        act::wait(kOpenWaitSeconds),
        act::call([counts] {
            FxManager* fx = FxManager::PeekInstance();
            BaseFx* reveal = fx ? fx->GetFx(FxManager::FX_REWARD) : nullptr;
            if (reveal) {
                reveal->RunShowRewardFx(counts);
            } else {
                platform::log("[SceneCompleteFx] no reward reveal overlay; the rewards are not shown");
            }
        }),
        act::call([this] { stopOpenLabelAction(); }),
        act::wait(d),
        act::call([this] { BuildAllAction(); }),
    });
    // Without the skeleton the same timeline runs on the overlay.
    if (box) {
        box->run(opening);
    } else {
        run(opening);
    }
}

void SceneCompleteFx::removeBoxPictures() {
    for (platform::SpriteNode* earlier : m_vecEarlierPictures) earlier->removeFromParent();
    m_vecEarlierPictures.clear();
    if (m_pBoxPicture) m_pBoxPicture->removeFromParent();
    m_pBoxPicture = nullptr;
}

void SceneCompleteFx::showContinueLabel(bool shown) {
    if (m_pContinueLabel) m_pContinueLabel->setVisible(shown);
}

void SceneCompleteFx::stopOpenLabelAction() {
    if (m_pContinueLabel) m_pContinueLabel->stopActions();
}

void SceneCompleteFx::BuildAllAction() {
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("[SceneCompleteFx] no home event queue; the room-complete show is not queued");
        return;
    }
    DataInfo* task = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    const bool lastRoomDone = task && task->GetLastTaskLevel() == kLastRoom && task->IsClearTask(task->GetCurrentTaskLevel());
    if (!lastRoomDone) {
        EventManager::tEvent hideHud;
        hideHud.pCallbackAction = act::call([] {
            if (MainHud* hud = BaseFx::mainHud()) hud->SetHudMode(HUD_MODE_HIDE_ALL);
        });
        hideHud.nPriority = kEventPriority;
        hideHud.bWaitPopup = false;
        events->AddEvent(std::move(hideHud));
    }
    EventManager::tEvent show;
    show.pCallbackAction = act::call([] {
        GameManager* game = GameManager::PeekInstance();
        if (BackGround* home = game ? game->getBackGround() : nullptr) {
            home->BuildAllAction();
        } else {
            platform::log("[SceneCompleteFx] no home scene; the room-complete show does not start");
        }
    });
    show.nPriority = kEventPriority;
    show.fDelayBefore = kShowDelayBefore;
    show.bWaitPopup = false;
    events->AddEvent(std::move(show));
}

// ---- members no flow calls ------------------------------------------------------------------------

void SceneCompleteFx::RunFxCompleteTaskLevel() { showBackBG(true); }

void SceneCompleteFx::showBackBG(bool shown) {
    if (MainHud* hud = BaseFx::mainHud()) hud->ShowBackBG(shown);
}

