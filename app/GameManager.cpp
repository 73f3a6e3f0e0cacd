// The root game layer: creation order of the managers, the title cover, the per-frame follow-ups
// of the social login and the online database, and the hard-level list.
#include "app/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sstream>

#include "board/PuzzlePlay.h"
#include "bridge/FaceBookManager.h"
#include "bridge/JniManager.h"
#include "bridge/RealTimeDataBaseManager.h"
#include "common/CSVReader.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "home/BackGround.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "platform/action.h"
#include "platform/files.h"
#include "platform/frames.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

using platform::Node;
using platform::SpriteNode;
namespace act = platform::act;

// A plain pointer that holds no reference. GetInstance sets it; DestroyInstance, a failed
// initialisation and the destructor clear it, so PeekInstance does not return a layer that has
// been destroyed.
GameManager* GameManager::m_pInstance = nullptr;

namespace {

// The sheets the layer loads into the frame cache at construction, in this order.
const char* const kSheets[] = {
    "Img/popup/popup_title", "Img/playblocks/playblocks", "Img/base/base_btn",
    "Img/base/base_ui_01",   "Img/base/base_ui_02",       "Img/ui/ui02",
    "Img/ui/ui04",           "Img/effect/effect_01",      "Img/effect/effect_02",
    "Img/effect/effect_03",  "Img/effect/effect_04",      "Img/playui/playui_01",
    "Img/playui/playui_02",
};

const char* const kLoadingCoverPicture = "Img/popup/change_a.png";
// The loading labels on the cover.
const char* const kLoadingText = "LOADING";
const char* const kLoadingDotsText = "....";
constexpr float kLoadingFontSize = 50.f;
constexpr float kLoadingFitWidth = 800.f;
constexpr float kLoadingDotsFitWidth = 100.f;
const char* const kTitleMusic = "BGM_Title";

// The low 32 bits of a pointer, for the "%d" of the creation log line.
int pointerLogValue(const void* p) {
    // Goes through an unsigned 32-bit value, so the upper half of a 64-bit address is dropped:
    // 0x7f0012345678 is logged as 305419896 (0x12345678). The number serves to tell instances
    // apart in the log and cannot be turned back into a pointer.
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)));
}

// The topic filed under a number, fetched at every use (topics are never cached).
DataInfo* topic(UserSaveData::eDATA_INFO type) {
    UserSaveData* save = UserSaveData::GetInstance();
    // Null when there is no save holder, so callers test the result before using it.
    return save ? save->GetDataInfo(type) : nullptr;
}

}  // namespace

// ---- singleton ----------------------------------------------------------------------------------

GameManager* GameManager::GetInstance() {
    // This test also ends the recursion during init: a manager that calls GetInstance while it is
    // being created gets the half-built layer from here instead of starting a second one. Such a
    // manager can rely just on the steps of init that have already run.
    if (m_pInstance) return m_pInstance;
    GameManager* layer = new (std::nothrow) GameManager();
    if (!layer) return nullptr;
    // Stored before the initialisation, so the managers it creates reach this instance.
    m_pInstance = layer;
    platform::log("m_pInstance: %d", pointerLogValue(layer));
    if (layer->init()) {
        platform::log("m_pInstance init");
        layer->autorelease();
        return layer;
    }
    platform::log("m_pInstance not init");
    // Released while m_pInstance still points at the layer. Were the pointer cleared first, a
    // manager that calls GetInstance during its teardown would start building a second layer.
    layer->release();
    m_pInstance = nullptr;
    return nullptr;
}

bool GameManager::DestroyInstance() {
    if (!m_pInstance) return false;
    GameManager* layer = m_pInstance;
    // Keeps the layer alive while it is taken out of the tree, since the parent may hold the last
    // other reference. The destructor can run at the earliest when this hold ends, which is after
    // m_pInstance has been cleared.
    platform::Ref<GameManager> hold(layer);
    layer->removeFromParentAndCleanup(true);
    m_pInstance = nullptr;
    return true;
}

// The sheets are loaded here, ahead of init, because initTitle and other creation steps may ask
// the frame cache for sprites by frame name. Each entry names a pair of files: "Img/ui/ui02" loads
// Img/ui/ui02.plist with Img/ui/ui02.png.
GameManager::GameManager() {
    platform::FrameCache& cache = platform::frameCache();
    for (const char* sheet : kSheets) {
        const std::string base(sheet);
        cache.addSheet(base + ".plist", base + ".png");
    }
}

GameManager::~GameManager() {
    // The board's allocation reference is this layer's; the tree holds the other one.
    if (m_pPuzzlePlay) {
        // Matches the new in initPuzzlePlay. setPuzzlePlay just copies the pointer, so whatever
        // board is stored there at this moment is the one released; a replacement must therefore
        // bring a reference for this layer to give back.
        m_pPuzzlePlay->release();
        m_pPuzzlePlay = nullptr;
    }
    if (m_pMapParser) {
        // The shared pointer is cleared just when it refers to this layer's reader; a reader
        // registered by someone else stays registered.
        if (CMapParser::_sm_SharedMapParser == m_pMapParser) CMapParser::_sm_SharedMapParser = nullptr;
        m_pMapParser->release();
        m_pMapParser = nullptr;
    }
    destroyOwnedManagers();
    // Another layer may already be the current instance when this one dies, for example when a
    // late reference kept it alive past DestroyInstance. The test keeps that newer layer's pointer
    // intact.
    if (m_pInstance == this) m_pInstance = nullptr;
}

// The member pointers record what this layer took over. A manager whose creation step was not
// reached is still null here and is skipped, and so are the UI, effects and save managers once
// onExit has destroyed them. Home is missing from the list because it is not destroyed through a
// DestroyInstance of its own here.
void GameManager::destroyOwnedManagers() {
    // Reverse creation order. Each manager is a child of this layer while its singleton pointer
    // refers to it: its own DestroyInstance removes it and clears that pointer, so no later
    // GetInstance hands out a manager freed with this layer.
    if (m_pPuzzleTutorialManager) PuzzleTutorialManager::DestroyInstance();
    if (m_pFxManager) FxManager::DestroyInstance();
    if (m_pUIManager) UIManager::DestroyInstance();
    if (m_pTutorialManager) TutorialManager::DestroyInstance();
    if (m_pSoundManager) SoundManager::DestroyInstance();
    if (m_pUserSaveData) UserSaveData::DestroyInstance();
    if (m_pJniManager) JniManager::DestroyInstance();
    if (m_pEventManager) EventManager::DestroyInstance();
    m_pPuzzleTutorialManager = nullptr;
    m_pFxManager = nullptr;
    m_pUIManager = nullptr;
    m_pTutorialManager = nullptr;
    m_pSoundManager = nullptr;
    m_pUserSaveData = nullptr;
    m_pJniManager = nullptr;
    m_pEventManager = nullptr;
}

namespace {

// Adds a manager as a child at its local z. A manager already placed elsewhere is left where it
// is (adding a node that has a parent is a fault of the engine).
bool adopt(GameManager* layer, Node* child, int localZ, const char* what) {
    // A null child is the one failure; it makes the calling step, and with it init, return false.
    if (!child) {
        platform::log("[GameManager] %s could not be made", what);
        return false;
    }
    // A manager that already has a parent counts as a success, whether that parent is this layer
    // or another node. The caller then still records its pointer, so destroyOwnedManagers covers
    // it too, but its local z is left as it was.
    if (child->parent() == layer) return true;
    if (child->parent()) {
        platform::log("[GameManager] %s already has a parent; not added", what);
        return true;
    }
    layer->addChild(child, localZ);
    return true;
}

}  // namespace

// ---- creation order -----------------------------------------------------------------------------

bool GameManager::init() {
    // Meant to run once per layer: the hard-level list is appended to and the home scene and the
    // board are created anew on each run. The order matters as well: the save holder has to come
    // before the loading labels, which take their font from its language topic.
    if (!LayerNode::init()) return false;
    // A manager that cannot be made, or a missing hard-level list, ends the initialisation here;
    // whatever was made so far goes with the discarded layer (see the destructor).
    if (!initEventManager()) return false;
    if (!initJniManager()) return false;
    if (!initUserSaveData()) return false;
    if (!initSoundManager()) return false;
    if (!initTutorialManager()) return false;
    if (!readCsvScriptInfo_Map(kHardLevelListPath)) {
        platform::log("Can't load %s", kHardLevelListPath);
        return false;
    }
    if (!initBackGround()) return false;
    if (!initPuzzlePlay()) return false;
    if (!initUIManager()) return false;
    if (!initFxManager()) return false;
    // The results of the title and loading cover steps are not tested. Both return true even when
    // their picture is missing, so missing art costs the cover and not the start of the game.
    initTitle();
    initLoadingBG();
    if (!initPuzzleTutorialManager()) return false;
    if (RealTimeDataBaseManager* db = RealTimeDataBaseManager::GetInstance()) db->fnFirebaseRealtimeDB_Ready();
    if (FaceBookManager* login = FaceBookManager::GetInstance()) login->fnFaceBookLoginCheck();
    setFirstOpen();
    // Failure here is logged but does not fail init, so m_pMapParser can be null in a layer that
    // is otherwise complete.
    m_pMapParser = new (std::nothrow) CMapParser();
    if (!m_pMapParser) platform::log("[GameManager] the level reader could not be made");
    return true;
}

bool GameManager::initEventManager() {
    EventManager* events = EventManager::GetInstance();
    if (!adopt(this, events, kZEventManager, "EventManager")) return false;
    // Above everything, for drawing and for touches.
    events->setGlobalZOrder(kGlobalZTop);
    m_pEventManager = events;
    return true;
}

bool GameManager::initJniManager() {
    JniManager* jni = JniManager::GetInstance();
    if (!adopt(this, jni, kZJniManager, "JniManager")) return false;
    m_pJniManager = jni;
    return true;
}

bool GameManager::initUserSaveData() {
    UserSaveData* save = UserSaveData::GetInstance();
    if (!adopt(this, save, kZUserSaveData, "UserSaveData")) return false;
    m_pUserSaveData = save;
    return true;
}

bool GameManager::initSoundManager() {
    SoundManager* sound = SoundManager::GetInstance();
    if (!adopt(this, sound, kZSoundManager, "SoundManager")) return false;
    m_pSoundManager = sound;
    return true;
}

bool GameManager::initTutorialManager() {
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (!adopt(this, tutorial, kZTutorialManager, "TutorialManager")) return false;
    m_pTutorialManager = tutorial;
    return true;
}

bool GameManager::initLocale() { return true; }

bool GameManager::initDebugManager() { return true; }

bool GameManager::initBackGround() {
    BackGround* home = BackGround::create();
    if (!adopt(this, home, kZBackGround, "BackGround")) return false;
    // A plain pointer without a reference: unlike the board, home is not released in the
    // destructor and lives as long as the tree holds it.
    setBackGround(home);
    return true;
}

bool GameManager::initPuzzlePlay() {
    // The reference from new is kept on purpose and not handed to autorelease. Together with the
    // one addChild takes there are two, so m_pPuzzlePlay stays valid even if the board is taken
    // out of the tree.
    PuzzlePlay* board = new (std::nothrow) PuzzlePlay();
    if (!board) {
        platform::log("[GameManager] PuzzlePlay could not be made");
        return false;
    }
    // Runs before the board has a parent and before setPuzzlePlay, so getPuzzlePlay still returns
    // null to anything that asks during this call.
    board->initPuzzle();
    addChild(board, kZPuzzlePlay);
    setPuzzlePlay(board);
    return true;
}

bool GameManager::initUIManager() {
    UIManager* ui = UIManager::GetInstance();
    if (!adopt(this, ui, kZUIManager, "UIManager")) return false;
    m_pUIManager = ui;
    return true;
}

bool GameManager::initFxManager() {
    FxManager* fx = FxManager::GetInstance();
    if (!adopt(this, fx, kZFxManager, "FxManager")) return false;
    m_pFxManager = fx;
    return true;
}

bool GameManager::initPuzzleTutorialManager() {
    PuzzleTutorialManager* tutorial = PuzzleTutorialManager::GetInstance();
    if (!adopt(this, tutorial, kZPuzzleTutorialManager, "PuzzleTutorialManager")) return false;
    m_pPuzzleTutorialManager = tutorial;
    return true;
}

platform::Size GameManager::visibleSize() const { return platform::Runtime::instance().visibleSize(); }

platform::Vec2 GameManager::visibleOrigin() const { return platform::Runtime::instance().visibleOrigin(); }

bool GameManager::initTitle() {
    const platform::Size vs = visibleSize();
    const platform::Vec2 vo = visibleOrigin();

    // Without this sprite the remaining title sprites are not made either, and
    // titleLoadingPlayPush later does nothing.
    m_pTitleBack = SpriteNode::createWithFrameName("title_back.png");
    if (!m_pTitleBack) {
        platform::log("[GameManager] title_back.png is missing; no title cover");
        return true;
    }
    const platform::Size backSize = m_pTitleBack->contentSize();
    // The larger ratio makes the picture cover the visible area, the smaller one below makes a
    // sprite scaled by it fit. For a 1280 x 720 picture on a 1560 x 720 area the ratios are
    // 1.21875 and 1: the back grows to 1560 x 877.5 and overflows in height, while the corners and
    // the logo keep scale 1. An empty picture size gives 1 and avoids a division by zero.
    const float coverScale = (backSize.width > 0.f && backSize.height > 0.f)
                                 ? std::max(vs.width / backSize.width, vs.height / backSize.height)
                                 : 1.f;
    const float cornerScale = (backSize.width > 0.f && backSize.height > 0.f)
                                  ? std::min(vs.width / backSize.width, vs.height / backSize.height)
                                  : 1.f;
    // The visible area need not start at (0, 0) under the no-border policy, so its origin is
    // added. With an area 960 wide that starts at x 300, the centre is at 780.
    m_pTitleBack->setPosition(vo.x + vs.width / 2.f, vo.y + vs.height / 2.f);
    m_pTitleBack->setScale(coverScale);
    m_pTitleBack->setCascadeOpacityEnabled(true);
    addChild(m_pTitleBack, kZTitle);
    m_pTitleBack->setGlobalZOrder(kGlobalZTop);

    m_pTitleCornerA = SpriteNode::createWithFrameName("title_back_a.png");
    if (m_pTitleCornerA) {
        m_pTitleCornerA->setAnchorPoint(platform::Vec2(0.5f, 0.f));
        m_pTitleCornerA->setPosition(vo.x + vs.width / 2.f, 0.f);
        m_pTitleCornerA->setScale(cornerScale);
        // Added to the layer and not to the title back, as are the other corner and the logo. The
        // back's opacity therefore does not reach them, and titleLoadingPlayPush and
        // ShowLoadingTitle have to fade them separately.
        addChild(m_pTitleCornerA, kZTitle);
        m_pTitleCornerA->setGlobalZOrder(kGlobalZTop);
    }

    m_pTitleCornerB = SpriteNode::createWithFrameName("title_back_b.png");
    if (m_pTitleCornerB) {
        // Anchored at its own top right corner, so that scaling leaves this corner fixed in the
        // corner of the visible area.
        m_pTitleCornerB->setAnchorPoint(platform::Vec2(1.f, 1.f));
        m_pTitleCornerB->setPosition(vo.x + vs.width, vo.y + vs.height);
        m_pTitleCornerB->setScale(cornerScale);
        addChild(m_pTitleCornerB, kZTitle);
        m_pTitleCornerB->setGlobalZOrder(kGlobalZTop);
    }

    m_pTitleLogo = SpriteNode::createWithFrameName("title_logo.png");
    if (m_pTitleLogo) {
        m_pTitleLogo->setPosition(backSize.width / 2.f, backSize.height / 2.f);
        m_pTitleLogo->setScale(cornerScale);
        addChild(m_pTitleLogo, kZTitle);
        m_pTitleLogo->setGlobalZOrder(kGlobalZTop);
    }
    return true;
}

bool GameManager::initLoadingBG() {
    const platform::Size vs = visibleSize();
    const platform::Vec2 vo = visibleOrigin();
    m_pLoadingBG = SpriteNode::createWithFile(kLoadingCoverPicture);
    if (!m_pLoadingBG) {
        platform::log("[GameManager] %s is missing; no loading cover", kLoadingCoverPicture);
        return true;
    }
    m_pLoadingBG->setPosition(vo.x + vs.width / 2.f, vo.y + vs.height / 2.f);
    // Stretched over the visible area.
    m_pLoadingBG->setContentSize(vs);
    // The cover stays in the tree from the start but is invisible until its opacity is raised.
    // Cascading passes the opacity on to the labels, which would otherwise show over the game all
    // the time.
    m_pLoadingBG->setOpacity(0);
    m_pLoadingBG->setCascadeOpacityEnabled(true);
    addChild(m_pLoadingBG, kZLoadingBG);
    m_pLoadingBG->setGlobalZOrder(kGlobalZTop);
    // Has to follow the creation of the cover, because the labels are added to m_pLoadingBG
    // without a null test.
    initLoadingLabels();
    return true;
}

void GameManager::initLoadingLabels() {
    const platform::Size vs = visibleSize();
    const platform::Vec2 vo = visibleOrigin();
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    // Without a language topic the font name is empty and the labels are still requested.
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* loading =
        CustomLabel::create(kLoadingText, font, kLoadingFontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                            platform::TextVAlign::Center, kLoadingFitWidth, false, false);
    // The dots are placed relative to this label and added to it, so without it they are not made
    // either.
    if (!loading) {
        platform::log("[GameManager] the loading label could not be made");
        return;
    }
    loading->setPosition(vo.x + vs.width / 2.f, vo.y + vs.height / 10.f);
    // Needed on this level too: the dots are children of the label, and the cover's opacity
    // reaches them through it.
    loading->setCascadeOpacityEnabled(true);
    m_pLoadingBG->addChild(loading);
    loading->setGlobalZOrder(kGlobalZTop);
    m_pLoadingLabel = loading;

    CustomLabel* dots =
        CustomLabel::create(kLoadingDotsText, font, kLoadingFontSize, platform::Size(0.f, 0.f),
                            platform::TextHAlign::Center, platform::TextVAlign::Center, kLoadingDotsFitWidth, false, false);
    if (!dots) {
        platform::log("[GameManager] the loading dots label could not be made");
        return;
    }
    const platform::Size labelSize = loading->contentSize();
    // Anchored at the middle of the left edge, so the text grows to the right and its start stays
    // put when the number of dots changes. For a label of 200 x 60 the dots start at (210, 30), in
    // the label's own coordinates.
    dots->setAnchorPoint(platform::Vec2(0.f, 0.5f));
    dots->setPosition(labelSize.width + 10.f, labelSize.height / 2.f);
    loading->addChild(dots);
    dots->setGlobalZOrder(kGlobalZTop);
    m_pLoadingDotsLabel = dots;
}

bool GameManager::setFirstOpen() {
    platform::KeyValueStore& store = platform::store();
    // Read before the key is written, so m_bOpenedBefore stays false for the whole first run
    // although the store already says true. A missing key counts as a first launch.
    m_bOpenedBefore = store.getBool(kKeyFirstOpened, false);
    if (!m_bOpenedBefore) {
        // Recorded during init, not after level 1 has begun: a first run that ends during the
        // title still counts as opened. If the flush fails, the next start may be treated as a
        // first launch again.
        store.setBool(kKeyFirstOpened, true);
        if (!store.flush()) platform::log("[GameManager] %s could not be saved", kKeyFirstOpened);
    }
    return true;
}

// ---- scene life cycle ---------------------------------------------------------------------------

void GameManager::onEnter() {
    LayerNode::onEnter();
    platform::InputRouter& input = platform::Runtime::instance().input();
    // Listeners are created just when the pointer is null, so a repeated onEnter does not register
    // them twice; onExit resets the pointers. The callbacks capture this layer, which is why
    // onExit has to take the listeners away before the layer can be freed.
    if (!m_pTouchListener) {
        m_pTouchListener = platform::TouchListener::create();
        m_pTouchListener->setDebugName("GameManager");
        m_pTouchListener->onBegan = [this](platform::Touch& t) { return onTouchBegan(t); };
        m_pTouchListener->onMoved = [this](platform::Touch& t) { onTouchMoved(t); };
        m_pTouchListener->onEnded = [this](platform::Touch& t) { onTouchEnded(t); };
        m_pTouchListener->onCancelled = [this](platform::Touch& t) { onTouchCancelled(t); };
        input.addListener(m_pTouchListener, this);
    }
    if (!m_pKeyListener) {
        m_pKeyListener = platform::KeyListener::create();
        m_pKeyListener->setDebugName("GameManager");
        m_pKeyListener->onPressed = [this](int code, platform::KeyEvent& e) { onKeyPressed(code, e); };
        m_pKeyListener->onReleased = [this](int code, platform::KeyEvent& e) { onKeyReleased(code, e); };
        input.addListener(m_pKeyListener, this);
    }
    scheduleUpdate();
    // Both calls come two seconds after entering, one after the other: the title ends first, then
    // the social login is retried.
    run(act::sequence({
        act::wait(kTitleShowTime),
        act::call([this] { titleLoadingEnd(); }),
        act::call([this] { loginFaceBook(); }),
    }));
}

void GameManager::onExit() {
    unscheduleUpdate();
    // Every one-by-one touch and keyboard listener goes, not only this layer's: the scene leaves
    // only when the engine shuts down.
    platform::InputRouter& input = platform::Runtime::instance().input();
    input.removeListenersOfType(platform::ListenerType::TouchOneByOne);
    input.removeListenersOfType(platform::ListenerType::Keyboard);
    // Cleared so that a later onEnter creates and registers new listeners instead of trusting
    // removed ones.
    m_pTouchListener = nullptr;
    m_pKeyListener = nullptr;
    // These three managers go while the layer is still leaving the scene; the others wait for the
    // destructor. Clearing each member tells destroyOwnedManagers to skip it. onEnter does not
    // make them again, which is fine as long as the layer leaves just at shutdown.
    UIManager::DestroyInstance();
    m_pUIManager = nullptr;
    FxManager::DestroyInstance();
    m_pFxManager = nullptr;
    UserSaveData::DestroyInstance();
    m_pUserSaveData = nullptr;
    LayerNode::onExit();
}

void GameManager::update(float dt) {
    (void)dt;
    // Login follow-up: the record of the token is read when the countdown passes from 1 to 0.
    if (m_nFaceBookPopupUpdate == 1) {
        // Reset before the read, so one countdown gives one read and a new value set during the
        // call is kept. Starting from 3, two frames count down to 2 and 1 and the third frame
        // reads; 0 and negative values are idle.
        m_nFaceBookPopupUpdate = 0;
        platform::log("fnFirebaseRealTimeDBRead !!!!!!!!!!!");
        if (RealTimeDataBaseManager* db = RealTimeDataBaseManager::GetInstance()) {
            db->fnFirebaseRealTimeDBRead(m_strFaceBookToken);
        }
    } else if (m_nFaceBookPopupUpdate >= 2) {
        --m_nFaceBookPopupUpdate;
    }

    // Cloud-data follow-up: the arrived text is merged when its countdown reaches 0.
    if (m_bFaceBookDataComplete && m_nFaceBookDataCoundDown > 0) {
        // Both the flag and a positive countdown are required; with the flag alone nothing is
        // merged. Set to 3, the countdown reaches 0 in the third frame and the merge runs in that
        // same frame.
        --m_nFaceBookDataCoundDown;
        if (m_nFaceBookDataCoundDown == 0) {
            platform::log("fnFaceBookDataCompare !!!!!!!!!!!");
            if (UserSaveData* save = UserSaveData::GetInstance()) {
                save->fnFaceBookDataCompare(m_strFaceBookData.c_str());
            }
            // Dropped even when there was no save holder to merge into, so the same arrival is not
            // tried again. The text itself stays in m_strFaceBookData.
            m_bFaceBookDataComplete = false;
        }
    }
}

// ---- input (the touch and key routing is in GameManagerScreen.cpp) ----------------------------

void GameManager::onMouseMove(const platform::Vec2& location) { (void)location; }

// ---- title --------------------------------------------------------------------------------------

void GameManager::titleLoadingEnd() {
    // The whole follow-up hangs on the title back: without it there is no daily reward offer, no
    // title music and no automatic start of level 1 from here.
    if (m_pTitleBack) titleLoadingPlayPush();
}

void GameManager::titleLoadingPlayPush() {
    if (!m_pTitleBack) return;
    if (m_bOpenedBefore) {
        // The steps run in sequence, so the popup and the music wait until the back has faded out.
        // The sprite is faded and not removed, which lets ShowLoadingTitle use it again.
        m_pTitleBack->run(act::sequence({
            act::fadeOut(kTitleFadeTime),
            act::call([this] { openDailyRewardPopup(); }),
            act::call([] {
                if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(kTitleMusic, true);
            }),
        }));
    } else {
        // The very first launch goes straight into level 1 and spends its heart.
        if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) {
            // Spent at once, before the sequence below starts. If the topic is missing, level 1 is
            // started all the same.
            hearts->AddHeartCount(-1);
        } else {
            platform::log("[GameManager] no heart topic; no heart spent");
        }
        // The fade comes last here, the reverse of a later launch: the HUD change, the hidden
        // background and the start of level 1 all happen while the title still covers the screen.
        // This path neither offers the daily reward nor starts the title music.
        m_pTitleBack->run(act::sequence({
            act::call([] {
                if (UIManager* ui = UIManager::GetInstance()) ui->SetHudMode(HUD_MODE_START_GAME);
            }),
            act::call([] {
                UIManager* ui = UIManager::GetInstance();
                if (MainHud* hud = ui ? ui->getMainHud() : nullptr) hud->ShowBackBG(false);
            }),
            act::call([this] {
                // Tested when the step runs, not when the sequence is built, since the board could
                // have changed in between.
                if (m_pPuzzlePlay) m_pPuzzlePlay->Start_SelectStage(1);
            }),
            act::fadeOut(kTitleFadeTime),
        }));
    }
    // Any of these sprites can be null when its frame was missing, while the back exists.
    for (SpriteNode* sprite : {m_pTitleCornerA, m_pTitleCornerB, m_pTitleLogo}) {
        if (sprite) sprite->run(act::fadeOut(kTitleFadeTime));
    }
}

void GameManager::openDailyRewardPopup() {
    DataInfo* daily = topic(UserSaveData::DAILY_REWARD_INFO);
    // No popup without the topic or when no reward can be claimed, so the title simply gives way
    // to the home screen.
    if (!daily || !daily->GetCanGetReward()) return;
    if (UIManager* ui = UIManager::GetInstance()) ui->OpenPopup(POPUP_DAILY_REWARD);
}

void GameManager::loginFaceBook() {
    DataInfo* options = topic(UserSaveData::OPTION_INFO);
    // A missing option topic is treated like a player who was not logged in: no attempt is made.
    if (!options || !options->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN)) return;
    platform::log("## ReStart Login ##");
    if (FaceBookManager* login = FaceBookManager::GetInstance()) login->fnFaceBookLogin();
}

void GameManager::ShowLoadingTitle() {
    if (!m_pTitleBack) return;
    for (SpriteNode* sprite : {m_pTitleBack, m_pTitleCornerA, m_pTitleCornerB, m_pTitleLogo}) {
        // The earlier fade left the sprites at opacity 0, so they are made opaque before the wait
        // begins.
        if (sprite) sprite->setOpacity(255);
    }
    // The cover stands for 1 second and fades for 0.2, so the title music starts again after about
    // 1.2 seconds. It is stopped first, so this time is without background music from here.
    m_pTitleBack->run(act::sequence({
        act::call([] {
            if (SoundManager* sound = SoundManager::GetInstance()) sound->StopBGM();
        }),
        act::wait(1.f),
        act::fadeOut(kTitleFadeTime),
        act::call([] {
            if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(kTitleMusic, true);
        }),
    }));
    for (SpriteNode* sprite : {m_pTitleCornerA, m_pTitleCornerB, m_pTitleLogo}) {
        // The same wait and fade times as the back, so that all title sprites disappear together.
        // A change to one sequence has to be made in the other.
        if (sprite) sprite->run(act::sequence({act::wait(1.f), act::fadeOut(kTitleFadeTime)}));
    }
}

void GameManager::App_Resume_Login() {}

// ---- hard levels --------------------------------------------------------------------------------

bool GameManager::readCsvScriptInfo_Map(const char* path) {
    if (!path || !*path) {
        platform::log("[GameManager] readCsvScriptInfo_Map: no path");
        return false;
    }
    platform::AssetFiles& files = platform::files();
    const std::string fullPath = files.fullPath(path);
    // An empty path means the file was not found, and no bytes means it is empty or could not be
    // read. In both cases false makes init fail and GetInstance return null.
    if (fullPath.empty()) return false;
    const std::vector<std::uint8_t> bytes = files.readBytes(fullPath);
    if (bytes.empty()) return false;

    // The reader takes a NUL-terminated text.
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    // The reader's constructor wants a stream, but this one stays empty; the content goes in
    // through CSVRead.
    std::istringstream unused;
    CCSVReader reader(unused, ",");
    reader.CSVRead(text.data());
    // Row 0 holds the column names and is skipped, so row n ends up at index n - 1: the flag of
    // row 1 is at index 0, that of row 18 at index 17. A list with nothing but its heading adds no
    // flags and still returns true.
    for (int row = 1; row < reader.getRowCount(); ++row) {
        // Appended without clearing first, so a second call would put its flags behind the
        // existing ones and leave the earlier indices unchanged.
        m_vecHardLevelFlags.push_back(reader.getDataVal(row, "IsHard") != 0.0);
    }
    return true;
}
