// The home cat's node: the skeleton with its shadow and mixes, skins, visibility by the current
// room's cat state, emotion balloons, the tap reaction, meows and the smoke of teleports. The
// state machine that moves the cat lives in CatStateMachine.cpp.
//
// Invariants: nothing here acts without a skeleton except the sounds; visibility is the
// skeleton's, never the node's own; a room whose cat has not joined (state 0 or 2) never shows a
// balloon; the smoke system removes itself once it has played.
#include "home/Cat.h"

#include <cstdio>

#include "app/GameManager.h"
#include "common/SoundManager.h"
#include "home/CatBalloon.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace {

constexpr const char* kSkeletonFile = "spine/cat/cat_01.skel";
constexpr const char* kAtlasFile = "spine/cat/cat_01.atlas";
constexpr float kSkeletonReadScale = 1.f;
// Must equal the starting value of m_strSkin in Cat.h: initSpine puts this skin on the skeleton
// without recording it, so if the two differed the first meow would belong to another skin.
constexpr const char* kFirstSkin = "01";
constexpr float kSkeletonScale = 0.15f;
// The room whose cat never shows.
constexpr int kRoomWithoutCat = 1;

constexpr const char* kShadowFrame = "shadow_cat.png";
// The shadow is a child of the skeleton, so the two scales multiply: 2.5 x 0.15 = 0.375 in the
// cat's own units.
constexpr float kShadowScale = 2.5f;
constexpr int kShadowZ = -1;

// Cross-fades: an animation to itself and between idle and move are short, every other pair long.
constexpr const char* kAnimations[] = {"idle", "move", "sleep", "special01", "special02"};
constexpr float kShortMix = 0.2f;
constexpr float kLongMix = 0.4f;

constexpr const char* kBalloonName = "Name_Balloon";
constexpr int kBalloonZ = 0;
constexpr float kBalloonHeight = 150.f;
constexpr float kSleepBalloonHeight = 55.f;
constexpr float kTapBalloonTime = 0.f;

// Room cat states: 1 joined; 0 and 2 keep the cat hidden.
constexpr int kCatJoined = 1;
constexpr int kCatNotJoined = 0;
constexpr int kCatJoining = 2;

constexpr float kTapWindow = 5.f;
constexpr int kTapsForBalloon3 = 5;
constexpr int kFloorPoint = 0;

constexpr long long kMeowIntervalMs = 2000;
constexpr const char* kSmokeParticle = "Particles/Cat_Teleport_Smoke.plist";
constexpr const char* kSmokeSound = "Cat_Smoke";
constexpr long long kSmokeIntervalMs = 150;

// The emotion pictures by Cat::eCatEmotion.
constexpr const char* kEmotionFrames[] = {"cat_emotion_01.png", "cat_emotion_04.png", "cat_emotion_05.png",
                                          "cat_emotion_02.png", "cat_emotion_03.png"};
// The index is the enum's value, not the digits in its name: CAT_EMOTION_02 is 3 and picks
// "cat_emotion_02.png", CAT_EMOTION_04 is 1 and picks "cat_emotion_04.png". A new emotion needs
// its picture at the matching place, and this count then lets it through the range check in
// ShowBalloon.
constexpr int kEmotionCount = static_cast<int>(sizeof kEmotionFrames / sizeof kEmotionFrames[0]);

// The meow of a skin; another skin has none.
struct SkinMeow {
    const char* skin;
    const char* meow;
};
constexpr SkinMeow kMeowBySkin[] = {
    {"01", "Meow_1"}, {"02", "Meow_4"}, {"03", "Meow_2"}, {"04", "Meow_3"}, {"05", "Meow_4"}, {"06", "Meow_3"},
};

DataInfo* tasks() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }
// The cat state of the room the home shows.
int currentRoomCatState() {
    DataInfo* t = tasks();
    // Without the task topic the room counts as not joined, so SetShow hides the skeleton and
    // ShowBalloon makes nothing.
    return t ? t->GetClearCat(t->GetCurrentTaskLevel()) : kCatNotJoined;
}


}  // namespace

std::string Cat::skinOfRoom(int room) {
    // An int takes at most 11 characters with its sign, so 16 bytes hold every result. Room 1
    // gives "00", which has no row in kMeowBySkin and therefore no meow.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", room - 1);
    return text;
}

void Cat::playMeowOfSkin(const std::string& skin) {
    for (const SkinMeow& row : kMeowBySkin) {
        if (skin == row.skin) {
            if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(row.meow, kMeowIntervalMs, false);
            return;
        }
    }
}

Cat::Cat() = default;
Cat::~Cat() = default;

Cat* Cat::create() { return platform::create<Cat>(); }

// The states come first because onEnter enters state 0. The skeleton must precede the shadow and
// the mixes, which both return early without it. Their results are not checked: a missing skeleton
// or shadow picture is logged and the cat is still created.
bool Cat::init() {
    if (!platform::ui::PushButton::init()) return false;
    initState();
    initSpine();
    initCatShadow();
    initSpineMix();
    addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
    ignoreContentAdaptWithSize(false);
    setContentSize(m_sizeCat);
    return true;
}

void Cat::onEnter() {
    platform::ui::PushButton::onEnter();
    scheduleUpdate();
    // Each entry into the scene restarts the cat in state 0, whatever it was doing when it left.
    ChangeState(CAT_STATE_IDLE);
}

void Cat::onExit() {
    unscheduleUpdate();
    platform::ui::PushButton::onExit();
}

bool Cat::initSpine() {
    setAnchorPoint(platform::Vec2(0.5f, 0.f));
    setContentSize(m_sizeCat);
    m_pSpine = platform::SkeletonNode::createFromFiles(kSkeletonFile, kAtlasFile, kSkeletonReadScale);
    // A missing file is no failure: m_pSpine stays null, and SetSkin, SetShow, GetShow and the
    // forced teleports test for that before they use it.
    if (!m_pSpine) {
        platform::log("[Cat] initSpine: no skeleton %s", kSkeletonFile);
        return true;
    }
    m_pSpine->setAnchorPoint(platform::Vec2(0.5f, 0.f));
    m_pSpine->setSkin(kFirstSkin);
    m_pSpine->setScale(kSkeletonScale);
    m_pSpine->setPosition(m_sizeCat.width * 0.5f, 0.f);
    addChild(m_pSpine);
    // Sets the starting visibility only; SetShow later decides by the room's cat state, not by the
    // room's number.
    if (Cat::currentRoom() == kRoomWithoutCat) m_pSpine->setVisible(false);
    return true;
}

bool Cat::initCatShadow() {
    if (!m_pSpine) return true;
    m_pShadow = platform::SpriteNode::createWithFrameName(kShadowFrame);
    if (!m_pShadow) {
        platform::log("[Cat] initCatShadow: no frame %s", kShadowFrame);
        return true;
    }
    m_pShadow->setPosition(m_pSpine->contentSize().width * 0.5f, 0.f);
    m_pShadow->setScale(kShadowScale);
    // As a child of the skeleton, the shadow is hidden and shown along with it, so SetShow needs
    // no line for it.
    m_pSpine->addChild(m_pShadow, kShadowZ);
    return true;
}

bool Cat::initSpineMix() {
    if (!m_pSpine) return true;
    for (const char* from : kAnimations) {
        for (const char* to : kAnimations) {
            // Strings, because == on the two const char* would compare addresses and not text. A
            // mix belongs to an ordered pair, so all 25 are set: 5 to itself and 2 between idle
            // and move get 0.2 s, the other 18 get 0.4 s.
            const std::string a = from, b = to;
            const bool walkPair = (a == "idle" && b == "move") || (a == "move" && b == "idle");
            m_pSpine->setMix(a, b, (a == b || walkPair) ? kShortMix : kLongMix);
        }
    }
    return true;
}

void Cat::SetSkin(const std::string& name) {
    if (!m_pSpine) return;
    m_pSpine->setSkin(name);
    // The recorded name chooses the meow in playCatSound and touchEvent, so it has to follow the
    // skeleton's skin.
    m_strSkin = name;
}

void Cat::SetShow(bool show) {
    if (!m_pSpine) return;
    const int state = currentRoomCatState();
    if (state == kCatNotJoined || state == kCatJoining) {
        m_pSpine->setVisible(false);
    } else if (state == kCatJoined) {
        m_pSpine->setVisible(show);
    }
}

bool Cat::GetShow() const { return m_pSpine && m_pSpine->isVisible(); }

void Cat::ShowBalloon(eCatEmotion emotion, float time) {
    const int state = currentRoomCatState();
    if (state == kCatNotJoined || state == kCatJoining) return;
    const int e = static_cast<int>(emotion);
    if (e < 0 || e >= kEmotionCount) {
        platform::log("[Cat] ShowBalloon: no emotion %d", e);
        return;
    }
    // The fallback is the spot initSpine gives the skeleton, (50, 0), so a balloon sits at the
    // same place with or without one: y 150 normally, 55 for CAT_EMOTION_03.
    const platform::Vec2 base = m_pSpine ? m_pSpine->position() : platform::Vec2(m_sizeCat.width * 0.5f, 0.f);
    const float height = emotion == CAT_EMOTION_03 ? kSleepBalloonHeight : kBalloonHeight;
    // The cat's x scale goes along because the balloon becomes its child and is mirrored with it;
    // `time` does not change how long the balloon stays.
    CatBalloon* balloon = CatBalloon::create(kEmotionFrames[e], platform::Vec2(base.x, base.y + height), scaleX(), time);
    if (!balloon) {
        platform::log("[Cat] ShowBalloon: the balloon cannot be made");
        return;
    }
    // An earlier balloon is not looked for here. The name lets touchEvent find one that is still
    // up, and it becomes free when the balloon removes itself.
    addChild(balloon, kBalloonZ, kBalloonName);
}

void Cat::playCatSound() {
    GameManager* game = GameManager::GetInstance();
    // isVisible() is the node's own flag, which SetShow leaves alone.
    if (!game || !game->getBackGround() || !isVisible()) return;
    Cat::playMeowOfSkin(m_strSkin);
}

void Cat::showCatSmoke() {
    if (Cat::currentRoom() == kRoomWithoutCat) return;
    platform::Node* home = parent();
    // The smoke goes on the parent, in whose coordinates position() is given. As a child of the
    // cat it would shrink to nothing with it and jump along when a teleport places the cat
    // elsewhere.
    if (home) {
        if (platform::ParticleNode* smoke = platform::ParticleNode::createFromFile(kSmokeParticle)) {
            smoke->setPosition(position());
            smoke->setAutoRemoveOnFinish(true);
            home->addChild(smoke);
        }
    }
    // The forced teleports call this twice with only the placing between, so both requests fall
    // within the 150 ms interval.
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(kSmokeSound, kSmokeIntervalMs, false);
}

void Cat::touchEvent(platform::Node*, platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded) return;
    // GetShow is false without a skeleton, so m_pSpine can be used below.
    if (!GetShow()) return;
    // Only a tap at 0 opens the 5 s window; later taps do not extend it.
    if (m_fTouchTime == 0.f) m_fTouchTime = kTapWindow;
    // Counted before the event and track checks, so taps that get no reaction still add to the
    // count.
    ++m_nTouchCount;
    EventManager* events = EventManager::GetInstance();
    if (events && events->IsEventRunning()) return;
    platform::TrackState* track = m_pSpine->current(0);
    if (!track) return;
    // A copy taken before ChangeState, so the sleep test further down judges the animation that
    // was playing at the tap, not the one the new state starts.
    const std::string animation = track->name();
    if (animation != "special01" && animation != "special02" && animation != "sleep") {
        // On the floor the next state is drawn from 5 to 6; on any other point it is always 6.
        const eCatState next = m_nCatPointIndex == kFloorPoint
                                   ? static_cast<eCatState>(platform::random::randInt(CAT_STATE_SPECIAL_01, CAT_STATE_SPECIAL_02))
                                   : CAT_STATE_SPECIAL_02;
        if (!childByName(kBalloonName)) ShowBalloon(CAT_EMOTION_01, kTapBalloonTime);
        ChangeState(next);
    }
    if (animation == "sleep" && !childByName(kBalloonName)) ShowBalloon(CAT_EMOTION_03, kTapBalloonTime);
    // A balloon made above already blocks this one, so CAT_EMOTION_02 normally appears from the
    // fifth tap on while a special animation plays and no balloon is up.
    if (!childByName(kBalloonName) && m_nTouchCount >= kTapsForBalloon3) ShowBalloon(CAT_EMOTION_02, kTapBalloonTime);
    Cat::playMeowOfSkin(m_strSkin);
}
