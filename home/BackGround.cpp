// The home scene node: makes the room of the current task level and the cat at start-up, swaps
// rooms when the player changes or views one, copies the room's layout into the cat rule topic,
// and keeps the puzzle backdrop that covers the room while the board is shown.
//
// Invariants: a room is made only for a number 1 to 7 and is the only room child (local z 0);
// removing it always goes through the room class's DestroyInstance; every cat step is skipped
// while there is no cat; sounds go through the sound player's check of table names.
#include "home/BackGround.h"

#include <string>
#include <utility>

#include "common/SoundManager.h"
#include "home/BackGroundState.h"
#include "home/Cat.h"
#include "home/Rooms.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"

namespace {

constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 7;

constexpr int kRoomZ = 0;
constexpr int kCatZ = 1;
constexpr int kPlayBGBackZ = 2;
constexpr int kPlayBGObjectZ = 3;

// The cat stands at this share of the visible size.
constexpr float kCatXShare = 0.5f;
constexpr float kCatYShare = 0.15f;

// The effects of a room change play with the default replay interval.
constexpr long long kEffectIntervalMs = 150;
// The effect asked for after the meow has no name, so it plays nothing.
const char* const kAfterMeowSound = "";
constexpr float kGreetBalloonTime = 0.f;

// One backdrop sprite: its frame and where its centre goes, as shares of the visible size (vw,
// vh) and of the sprite's own content size (cw, ch): x = xVisible * vw + xContent * cw.
struct PlayBGSprite {
    platform::SpriteNode* BackGround::*field;
    const char* frame;
    float xVisible, xContent;
    float yVisible, yContent;
    int z;
    bool fillsVisibleSize;
};

bool isRoomNumber(int room) { return room >= kFirstRoom && room <= kLastRoom; }

DataInfo* tasks() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }
int currentTaskLevel() {
    DataInfo* t = tasks();
    return t ? t->GetCurrentTaskLevel() : 0;
}
int clearCat(int room) {
    DataInfo* t = tasks();
    return t ? t->GetClearCat(room) : 0;
}

// The sound player refuses a name that is not one of letters, digits and "_" (the empty one too).
void playEffect(const std::string& name, long long minIntervalMs) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayTableSoundEffect(name, minIntervalMs);
}

}  // namespace

BackGround::BackGround() = default;
BackGround::~BackGround() = default;

BackGround* BackGround::create() { return platform::create<BackGround>(); }

bool BackGround::init() {
    if (!platform::Node::init()) return false;
    setPosition(platform::Runtime::instance().visibleOrigin());
    initState();
    initCat();
    initPlayBG();
    return true;
}

bool BackGround::initState() {
    if (m_pBackGroundState) m_pBackGroundState->setVisible(false);
    const int room = currentTaskLevel();
    if (!isRoomNumber(room)) {
        platform::log("[BackGround] initState: no room %d", room);
        return true;
    }
    m_pBackGroundState = getRoomInstance(room);
    if (!m_pBackGroundState) return true;
    addChild(m_pBackGroundState, kRoomZ);
    copyLayoutToCatInfo();
    return true;
}

bool BackGround::initCat() {
    Cat* cat = Cat::create();
    if (!cat) {
        platform::log("[BackGround] initCat: the cat cannot be made");
        return true;
    }
    m_pCat = cat;
    const int room = currentTaskLevel();
    if (room == kFirstRoom) {
        cat->SetShow(false);
    } else {
        cat->SetSkin(Cat::skinOfRoom(room));
        const int state = clearCat(room);
        if (state == 1) {
            cat->SetShow(true);
        } else if (state == 0 || state == 2) {
            cat->SetShow(false);
        }
    }
    const platform::Size visible = platform::Runtime::instance().visibleSize();
    cat->setPosition(visible.width * kCatXShare, visible.height * kCatYShare);
    addChild(cat, kCatZ);
    return true;
}

bool BackGround::initPlayBG() {
    static const PlayBGSprite kSprites[] = {
        {&BackGround::m_pPlayBGBack, "playbg_back.png", 0.5f, 0.f, 0.5f, 0.f, kPlayBGBackZ, true},
        {&BackGround::m_pPlayBGOb1, "playbg_ob_01.png", 0.f, 0.25f, 0.f, 0.18f, kPlayBGObjectZ, false},
        {&BackGround::m_pPlayBGOb2, "playbg_ob_02.png", 1.f, -0.7f, 0.f, 0.2f, kPlayBGObjectZ, false},
        {&BackGround::m_pPlayBGOb3, "playbg_ob_03.png", 0.f, 0.5f, 1.f, -0.1f, kPlayBGObjectZ, false},
        {&BackGround::m_pPlayBGOb4, "playbg_ob_04.png", 1.f, -0.39f, 1.f, -0.15f, kPlayBGObjectZ, false},
    };
    const platform::Size visible = platform::Runtime::instance().visibleSize();
    for (const PlayBGSprite& s : kSprites) {
        platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(s.frame);
        if (!sprite) {
            platform::log("[BackGround] initPlayBG: no frame %s", s.frame);
            continue;
        }
        const platform::Size own = sprite->contentSize();
        sprite->setPosition(s.xVisible * visible.width + s.xContent * own.width,
                            s.yVisible * visible.height + s.yContent * own.height);
        if (s.fillsVisibleSize) sprite->setContentSize(visible);
        sprite->setVisible(false);
        addChild(sprite, s.z);
        this->*s.field = sprite;
    }
    return true;
}

void BackGround::SetVisiblePlayBG(bool shown) {
    for (platform::SpriteNode* sprite : {m_pPlayBGBack, m_pPlayBGOb1, m_pPlayBGOb2, m_pPlayBGOb3, m_pPlayBGOb4}) {
        if (sprite) sprite->setVisible(shown);
    }
}

bool BackGround::removeCurrentRoom() {
    if (!m_pBackGroundState) return false;
    BackGroundState* room = m_pBackGroundState;
    m_pBackGroundState = nullptr;
    // Read before the room goes: destroying it may free it.
    const bool wasFirstRoom = room->look().room == kFirstRoom;
    destroyRoomInstance(room);
    return wasFirstRoom;
}

void BackGround::copyLayoutToCatInfo() {
    BackGroundState* room = m_pBackGroundState;
    DataInfo* cat = UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO);
    if (!room || !cat) return;
    cat->SetScaleCurrentOffsetX(room->getSceneScaleCurrentOffsetX());
    cat->SetScaleOriginOffsetX(room->getSceneScaleOriginOffsetX());
    cat->SetScaleCurrentOffsetY(room->getSceneScaleCurrentOffsetY());
    cat->SetScaleOriginOffsetY(room->getSceneScaleOriginOffsetY());
    cat->SetSceneScale(room->getSceneScale());
    cat->SetHeightLength(room->getHeight());
    cat->SetWidthLength(room->getWidth());
}

void BackGround::greetCat() {
    Cat::playMeowOfSkin(m_pCat->getstrSkin());
    playEffect(kAfterMeowSound, kEffectIntervalMs);
    m_pCat->ChangeState(Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION);
    m_pCat->ShowBalloon(Cat::CAT_EMOTION_01, kGreetBalloonTime);
}

void BackGround::ChangeBackGround(int room) {
    if (removeCurrentRoom()) platform::log("Delete Room1");
    if (!isRoomNumber(room)) {
        platform::log("[BackGround] ChangeBackGround: no room %d", room);
        return;
    }
    const int catState = clearCat(room);
    if (room == kFirstRoom) {
        platform::log("Create Room1");
        m_pBackGroundState = getRoomInstance(room);
        if (m_pCat) m_pCat->SetShow(false);
        if (m_pBackGroundState) addChild(m_pBackGroundState, kRoomZ);
        platform::log("Create Room1");
    } else {
        m_pBackGroundState = getRoomInstance(room);
        if (m_pCat) {
            m_pCat->SetShow(catState == 1);
            m_pCat->SetSkin(Cat::skinOfRoom(room));
        }
        if (m_pBackGroundState) addChild(m_pBackGroundState, kRoomZ);
    }
    copyLayoutToCatInfo();
    if (m_pCat && m_pCat->GetShow()) greetCat();
}

void BackGround::ViewAction(int room) {
    removeCurrentRoom();
    if (!isRoomNumber(room)) {
        platform::log("[BackGround] ViewAction: no room %d", room);
        return;
    }
    const int catState = clearCat(room);
    m_pBackGroundState = getRoomInstance(room);
    if (room == kFirstRoom) {
        if (m_pCat) m_pCat->SetShow(false);
    } else if (catState == 1 && m_pCat) {
        m_pCat->SetShow(true);
        m_pCat->SetSkin(Cat::skinOfRoom(room));
    }
    if (!m_pBackGroundState) return;
    addChild(m_pBackGroundState, kRoomZ);
    m_pBackGroundState->ViewAction(this, room);
}

void BackGround::VisibleObjectAction(bool shown) {
    if (m_pBackGroundState) m_pBackGroundState->VisibleObjectAction(this, shown);
}

void BackGround::BuildAction(DataInfo::tTaskOpenTable task) {
    if (m_pBackGroundState) m_pBackGroundState->BuildAction(this, std::move(task));
}

void BackGround::BuildCatAction(int room) {
    if (m_pBackGroundState) m_pBackGroundState->BuildCatAction(this, room);
}

void BackGround::BuildAllAction() {
    if (m_pCat) m_pCat->SetShow(false);
    if (m_pBackGroundState) m_pBackGroundState->BuildAllAction(this);
}
