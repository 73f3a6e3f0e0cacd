// The root game layer: creation order, the title and the first launch, the per-frame follow-ups
// of the social login and the cloud data, leaving the scene, and the hard-level list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/JniManager.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "platform/input.h"
#include "platform/kvstore.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using platform::Node;
using platform::SpriteNode;
using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using velmora::test::LogSinkGuard;
using velmora::test::StoreEntry;

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }

// How a child of the root layer is named in the expectations: its type, or for sprites the frame
// or picture it shows.
std::string label(const Node* n) {
    if (const auto* s = dynamic_cast<const SpriteNode*>(n)) {
        return s->frameName().empty() ? s->textureKey() : s->frameName();
    }
    return n->typeName();
}

SpriteNode* childSprite(const std::string& frameOrPicture) {
    for (Node* c : GameManager::PeekInstance()->children()) {
        if (auto* s = dynamic_cast<SpriteNode*>(c); s && label(s) == frameOrPicture) return s;
    }
    return nullptr;
}

class GameManagerTest : public GameFixture {};

// ---- creation -----------------------------------------------------------------------------------

TEST_F(GameManagerTest, InitialisationMakesTheManagersInOrderAtTheirZ) {
    ASSERT_TRUE(bootGame());
    GameManager* gm = game();
    ASSERT_NE(gm, nullptr);

    std::vector<Node*> byArrival(gm->children().begin(), gm->children().end());
    std::sort(byArrival.begin(), byArrival.end(),
              [](const Node* a, const Node* b) { return a->orderOfArrival() < b->orderOfArrival(); });
    std::vector<std::pair<std::string, int>> made;
    for (const Node* c : byArrival) made.emplace_back(label(c), c->localZOrder());
    const std::vector<std::pair<std::string, int>> expected = {
        {"EventManager", 100000},   {"JniManager", -1},          {"UserSaveData", -1},
        {"SoundManager", -1},       {"TutorialManager", 3},      {"BackGround", 0},
        {"PuzzlePlay", 1},          {"UIManager", 2},            {"FxManager", 4},
        {"title_back.png", 100000}, {"title_back_a.png", 100000}, {"title_back_b.png", 100000},
        {"title_logo.png", 100000}, {"Img/popup/change_a.png", 100000}, {"PuzzleTutorialManager", 3},
    };
    EXPECT_EQ(made, expected);

    // The event queue and the covers draw and take touches above everything else.
    for (const Node* c : byArrival) {
        const std::string name = label(c);
        const bool top = c->localZOrder() == 100000;
        EXPECT_EQ(c->globalZOrder(), top ? 100000.f : 0.f) << name;
    }

    // The pointers the layer keeps are the singletons it placed.
    EXPECT_EQ(gm->getPuzzlePlay(), dynamic_cast<PuzzlePlay*>(byArrival[6]));
    EXPECT_EQ(static_cast<Node*>(gm->getBackGround()), byArrival[5]);
    EXPECT_EQ(static_cast<Node*>(UIManager::GetInstance()), byArrival[7]);
    EXPECT_EQ(static_cast<Node*>(UserSaveData::GetInstance()), byArrival[2]);

    // The level reader comes last and stays outside the tree.
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->parent(), nullptr);
    for (const Node* c : byArrival) EXPECT_LT(c->serial(), parser->serial()) << label(c);

    // The online database and the login check are asked for once, database first.
    std::vector<std::string> bridgeCalls;
    for (const auto& c : harness().javaCalls()) {
        if (c.method == "fnFirebaseRealTimeDBReadyJNI" || c.method == "fnFaceBookLoginCheck") {
            bridgeCalls.push_back(c.method);
        }
    }
    EXPECT_EQ(bridgeCalls, (std::vector<std::string>{"fnFirebaseRealTimeDBReadyJNI", "fnFaceBookLoginCheck"}));
}

TEST_F(GameManagerTest, InstanceIsReachableWhileItInitialises) {
    // Every manager announces itself with "m_pInstance: %d" while the root layer initialises; at
    // each of those moments GetInstance must hand out the layer under construction.
    std::vector<GameManager*> seen;
    std::vector<std::string> announced;
    {
        LogSinkGuard sink([&](const platform::LogLine& line) {
            if (line.text.rfind("m_pInstance: ", 0) != 0) return;
            announced.push_back(line.text);
            seen.push_back(GameManager::GetInstance());
        });
        ASSERT_TRUE(bootGame());
    }
    GameManager* gm = game();
    ASSERT_NE(gm, nullptr);
    ASSERT_GE(seen.size(), 8u);
    for (GameManager* p : seen) EXPECT_EQ(p, gm);

    // The layer's own line comes first and carries the low 32 bits of its address.
    const auto low = static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(gm)));
    EXPECT_EQ(announced.front(), "m_pInstance: " + std::to_string(low));
    int layers = 0;
    for (const auto& o : platform::registry::live()) layers += o.type == "GameManager";
    EXPECT_EQ(layers, 1);
}

// ---- title ------------------------------------------------------------------------------------

TEST_F(GameManagerTest, TitleCoverFollowsTheVisibleArea) {
    struct Case {
        float w, h;
    };
    // The design shape, a wider and a taller screen (the visible area then loses height or width).
    for (const Case c : {Case{1560, 720}, Case{2400, 1080}, Case{1280, 800}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        GameBootOptions options;
        options.frameSize = platform::Size(c.w, c.h);
        ASSERT_TRUE(bootGame(options));
        const platform::Size vs = runtime().visibleSize();
        const platform::Vec2 vo = runtime().visibleOrigin();

        SpriteNode* back = childSprite("title_back.png");
        SpriteNode* cornerA = childSprite("title_back_a.png");
        SpriteNode* cornerB = childSprite("title_back_b.png");
        SpriteNode* logo = childSprite("title_logo.png");
        SpriteNode* cover = childSprite("Img/popup/change_a.png");
        ASSERT_TRUE(back && cornerA && cornerB && logo && cover);

        const platform::Size bs = back->contentSize();
        ASSERT_GT(bs.width, 0.f);
        // The back covers the visible area; the other three share the fitting scale.
        EXPECT_FLOAT_EQ(back->scale(), std::max(vs.width / bs.width, vs.height / bs.height));
        const float fit = std::min(vs.width / bs.width, vs.height / bs.height);
        EXPECT_LT(fit, back->scale());
        for (SpriteNode* s : {cornerA, cornerB, logo}) EXPECT_FLOAT_EQ(s->scale(), fit) << label(s);

        EXPECT_EQ(back->position(), platform::Vec2(vo.x + vs.width / 2, vo.y + vs.height / 2));
        EXPECT_TRUE(back->isCascadeOpacityEnabled());
        EXPECT_EQ(cornerA->anchorPoint(), platform::Vec2(0.5f, 0.f));
        EXPECT_EQ(cornerA->position(), platform::Vec2(vo.x + vs.width / 2, 0.f));
        EXPECT_EQ(cornerB->anchorPoint(), platform::Vec2(1.f, 1.f));
        EXPECT_EQ(cornerB->position(), platform::Vec2(vo.x + vs.width, vo.y + vs.height));
        EXPECT_EQ(logo->position(), platform::Vec2(bs.width / 2, bs.height / 2));

        // The loading cover is stretched over the visible area and starts transparent.
        EXPECT_EQ(cover->position(), platform::Vec2(vo.x + vs.width / 2, vo.y + vs.height / 2));
        EXPECT_EQ(cover->contentSize(), vs);
        EXPECT_EQ(cover->opacity(), 0);
        EXPECT_TRUE(cover->isCascadeOpacityEnabled());
        harness().teardown();
    }
}

TEST_F(GameManagerTest, FirstLaunchSpendsAHeartAndStartsLevelOne) {
    ASSERT_TRUE(bootGame());
    platform::KeyValueStore& store = platform::store();
    EXPECT_TRUE(store.getBool(GameManager::kKeyFirstOpened));
    ASSERT_EQ(storeWrites(GameManager::kKeyFirstOpened).size(), 1u);
    EXPECT_EQ(storeWrites(GameManager::kKeyFirstOpened).front().value, "true");
    ASSERT_FALSE(harness().kvFlushes().empty());
    EXPECT_GE(harness().kvFlushes().back().millis, storeWrites(GameManager::kKeyFirstOpened).front().millis);

    MainHud* hud = UIManager::GetInstance()->getMainHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->getBackBG(), nullptr);
    hud->getBackBG()->setVisible(true);
    hud->getBackBG()->setOpacity(180);
    PuzzlePlay* board = game()->getPuzzlePlay();
    const int heartsBefore = topic(UserSaveData::HEART_INFO)->GetHeartCount();

    step(GameFixture::kFramesToTitleEnd - 1);
    EXPECT_EQ(topic(UserSaveData::HEART_INFO)->GetHeartCount(), heartsBefore);
    EXPECT_EQ(board->getStartSelectStageCount(), 0);

    step(1);  // the title ends: the heart goes at once
    EXPECT_EQ(topic(UserSaveData::HEART_INFO)->GetHeartCount(), heartsBefore - 1);
    step(1);  // the title back's sequence: HUD mode, dark back, level 1, then the fade
    EXPECT_EQ(hud->getLastSetHudMode(), static_cast<int>(HUD_MODE_START_GAME));
    EXPECT_EQ(board->getStartSelectStageCount(), 1);
    step(20);
    EXPECT_FALSE(hud->getBackBG()->isVisible());
    EXPECT_EQ(hud->getBackBG()->opacity(), 0);
    for (const char* s : {"title_back.png", "title_back_a.png", "title_back_b.png", "title_logo.png"}) {
        ASSERT_NE(childSprite(s), nullptr) << s;
        EXPECT_EQ(childSprite(s)->opacity(), 0) << s;
    }
    // No home: no daily reward and no title music.
    EXPECT_TRUE(UIManager::GetInstance()->getOpenRequests().empty());
    EXPECT_TRUE(soundPlays("sound/BGM_Title.ogg").empty());
    EXPECT_EQ(topic(UserSaveData::HEART_INFO)->GetHeartCount(), heartsBefore - 1);

    // The next launch is a later one, though level 1 was never finished.
    ASSERT_TRUE(restartGame());
    EXPECT_TRUE(storeWrites(GameManager::kKeyFirstOpened).empty());
    const int heartsNext = topic(UserSaveData::HEART_INFO)->GetHeartCount();
    runToTitleEnd();
    step(20);
    EXPECT_EQ(game()->getPuzzlePlay()->getStartSelectStageCount(), 0);
    EXPECT_EQ(topic(UserSaveData::HEART_INFO)->GetHeartCount(), heartsNext);
    EXPECT_EQ(soundPlays("sound/BGM_Title.ogg").size(), 1u);
}

TEST_F(GameManagerTest, AFirstLaunchWritesTheStoreFileOnce) {
    const std::size_t requests = platform::store().flushCount();
    ASSERT_TRUE(bootGame());  // the launch and the first frame
    EXPECT_GT(platform::store().flushCount(), requests + 1);  // every topic saves itself...
    // ...in one write at the launch; the first frame writes once more, as the beginner pack's
    // offer clears the launch moment it stored as its end (a first launch starts no offer) and the
    // daily ads store the day's date and count, their four keys new in that write.
    ASSERT_EQ(harness().kvFlushes().size(), 2u);
    constexpr std::size_t kDailyAdsKeys = 4;
    EXPECT_TRUE(harness().kvFlushes()[0].ok);
    EXPECT_EQ(harness().kvFlushes()[0].entries + kDailyAdsKeys, platform::store().size());
    EXPECT_TRUE(harness().kvFlushes()[1].ok);
    EXPECT_EQ(harness().kvFlushes()[1].entries, platform::store().size());
    EXPECT_EQ(platform::store().getInt("BeginnersPackRemainTimeStamp", -1), 0);
    EXPECT_FALSE(platform::store().writePending());
}

TEST_F(GameManagerTest, LaterLaunchFadesTheTitleOffersTheRewardAndPlaysMusic) {
    for (const bool claimable : {true, false}) {
        SCOPED_TRACE(claimable ? "reward waiting" : "no reward");
        GameBootOptions options;
        options.store = {StoreEntry::Bool(GameManager::kKeyFirstOpened, true)};
        ASSERT_TRUE(bootGame(options));
        topic(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(claimable);
        const int hearts = topic(UserSaveData::HEART_INFO)->GetHeartCount();
        SpriteNode* back = childSprite("title_back.png");
        ASSERT_NE(back, nullptr);

        runToTitleEnd();
        step(6);  // halfway through the 0.2 s fade: nothing offered yet
        EXPECT_GT(back->opacity(), 0);
        EXPECT_LT(back->opacity(), 255);
        EXPECT_TRUE(UIManager::GetInstance()->getOpenRequests().empty());
        EXPECT_TRUE(soundPlays("sound/BGM_Title.ogg").empty());

        step(14);
        EXPECT_EQ(back->opacity(), 0);
        const std::vector<ePOPUPTYPE> expected =
            claimable ? std::vector<ePOPUPTYPE>{POPUP_DAILY_REWARD} : std::vector<ePOPUPTYPE>{};
        EXPECT_EQ(UIManager::GetInstance()->getOpenRequests(), expected);
        const auto music = soundPlays("sound/BGM_Title.ogg");
        ASSERT_EQ(music.size(), 1u);
        EXPECT_TRUE(music.front().loop);
        for (const char* s : {"title_back_a.png", "title_back_b.png", "title_logo.png"}) {
            EXPECT_EQ(childSprite(s)->opacity(), 0) << s;
        }
        EXPECT_EQ(topic(UserSaveData::HEART_INFO)->GetHeartCount(), hearts);
        EXPECT_EQ(game()->getPuzzlePlay()->getStartSelectStageCount(), 0);
        // A later launch does not start a level: the HUD keeps its own opening mode, or the mode the
        // daily reward popup sets as it opens.
        EXPECT_EQ(UIManager::GetInstance()->getMainHud()->getLastSetHudMode(),
                  static_cast<int>(claimable ? HUD_MODE_HIDE_ALL : HUD_MODE_OPEN_APP));
        harness().teardown();
    }
}

TEST_F(GameManagerTest, SocialLoginRetryRunsWithTheTitleEndWhenTheOptionIsOn) {
    for (const bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn ? "option on" : "option off");
        ASSERT_TRUE(bootGame());
        topic(UserSaveData::OPTION_INFO)->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, loggedIn);
        step(GameFixture::kFramesToTitleEnd - 1);
        EXPECT_FALSE(hasLog("## ReStart Login ##"));
        EXPECT_TRUE(javaCalls("fnFaceBookLogInJNI").empty());
        step(1);
        EXPECT_EQ(countLog("## ReStart Login ##"), loggedIn ? 1 : 0);
        EXPECT_EQ(javaCalls("fnFaceBookLogInJNI").size(), loggedIn ? 1u : 0u);
        step(120);
        EXPECT_EQ(javaCalls("fnFaceBookLogInJNI").size(), loggedIn ? 1u : 0u);
        harness().teardown();
    }
}

TEST_F(GameManagerTest, ShowLoadingTitleShowsTheCoverAgainAndRestartsTheMusic) {
    GameBootOptions options;
    options.store = {StoreEntry::Bool(GameManager::kKeyFirstOpened, true)};
    ASSERT_TRUE(bootGame(options));
    runToTitleEnd();
    step(30);
    ASSERT_EQ(soundPlays("sound/BGM_Title.ogg").size(), 1u);
    harness().clearJournals();

    game()->ShowLoadingTitle();
    for (const char* s : {"title_back.png", "title_back_a.png", "title_back_b.png", "title_logo.png"}) {
        EXPECT_EQ(childSprite(s)->opacity(), 255) << s;
    }
    step(1);
    ASSERT_FALSE(harness().sounds().empty());
    EXPECT_EQ(harness().sounds().front().op, "stop");
    step(59);  // one second shown in full
    EXPECT_EQ(childSprite("title_back.png")->opacity(), 255);
    EXPECT_EQ(childSprite("title_logo.png")->opacity(), 255);
    step(20);
    for (const char* s : {"title_back.png", "title_back_a.png", "title_back_b.png", "title_logo.png"}) {
        EXPECT_EQ(childSprite(s)->opacity(), 0) << s;
    }
    const auto music = soundPlays("sound/BGM_Title.ogg");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music.front().loop);
}

// ---- per-frame follow-ups -----------------------------------------------------------------------

TEST_F(GameManagerTest, LoginCountdownReadsTheRecordOnItsLastFrame) {
    struct Case {
        int start;
        int fireFrame;  // frames after the posted work's frame began; 0 = never
    };
    const Case cases[] = {{1, 1}, {2, 2}, {5, 5}, {0, 0}, {-3, 0}};
    ASSERT_TRUE(bootGame());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "countdown " << c.start);
        harness().clearJournals();
        game()->setFaceBookToken("token-42");
        // Set from another thread through the engine's queue, as the login entry points do.
        std::thread([start = c.start] {
            platform::Runtime::instance().post([start] { GameManager::PeekInstance()->setFaceBookPopupUpdate(start); });
        }).join();
        int firedAt = 0;
        for (int frame = 1; frame <= 8; ++frame) {
            step(1);
            if (firedAt == 0 && hasLog("fnFirebaseRealTimeDBRead !!!!!!!!!!!")) firedAt = frame;
        }
        EXPECT_EQ(firedAt, c.fireFrame);
        EXPECT_EQ(countLog("fnFirebaseRealTimeDBRead !!!!!!!!!!!"), c.fireFrame ? 1 : 0);
        const auto reads = javaCalls("fnFirebaseRealTimeDBReadJNI");
        ASSERT_EQ(reads.size(), c.fireFrame ? 1u : 0u);
        if (!reads.empty()) {
            EXPECT_EQ(reads.front().args, std::vector<std::string>{"token-42"});
        }
        EXPECT_EQ(game()->getFaceBookPopupUpdate(), c.start > 0 ? 0 : c.start);
    }
}

TEST_F(GameManagerTest, CloudDataIsMergedOnTheFifthFrameAfterItArrives) {
    ASSERT_TRUE(bootGame());
    postToEngine([] {
        GameManager* gm = GameManager::PeekInstance();
        gm->setFaceBookData("CurrentTaskLevel!2_");
        gm->setFaceBookDataComplete(true);
        gm->setFaceBookDataCoundDown(5);
    });
    const std::size_t mark = logMark();
    step(4);
    EXPECT_FALSE(hasLog("fnFaceBookDataCompare !!!!!!!!!!!", mark));
    EXPECT_TRUE(game()->getFaceBookDataComplete());
    step(1);
    EXPECT_EQ(countLog("fnFaceBookDataCompare !!!!!!!!!!!", mark), 1);
    EXPECT_FALSE(game()->getFaceBookDataComplete());
    step(10);
    EXPECT_EQ(countLog("fnFaceBookDataCompare !!!!!!!!!!!", mark), 1);

    // Data that arrived with no countdown waits until the countdown is set again.
    postToEngine([] {
        GameManager::PeekInstance()->setFaceBookDataComplete(true);
        GameManager::PeekInstance()->setFaceBookDataCoundDown(0);
    });
    step(10);
    EXPECT_EQ(countLog("fnFaceBookDataCompare !!!!!!!!!!!", mark), 1);
    EXPECT_TRUE(game()->getFaceBookDataComplete());
    EXPECT_EQ(game()->getFaceBookDataCoundDown(), 0);
    game()->setFaceBookDataCoundDown(1);
    step(1);
    EXPECT_EQ(countLog("fnFaceBookDataCompare !!!!!!!!!!!", mark), 2);
    EXPECT_FALSE(game()->getFaceBookDataComplete());
}

// ---- leaving the scene --------------------------------------------------------------------------

TEST_F(GameManagerTest, LeavingTheSceneDropsInputListenersAndThreeManagers) {
    ASSERT_TRUE(bootGame());
    step(5);
    auto& input = runtime().input();
    // Listeners of others: a touch listener on another node, a fixed key listener, and a custom
    // listener, which is neither kind and stays.
    Node* other = Node::create();
    runtime().runningScene()->addChild(other);
    platform::Ref<platform::TouchListener> touch(platform::TouchListener::create());
    touch->onBegan = [](platform::Touch&) { return false; };
    input.addListener(touch.get(), other);
    platform::Ref<platform::KeyListener> key(platform::KeyListener::create());
    input.addListenerFixed(key.get(), -5);
    platform::Ref<platform::CustomListener> custom(platform::CustomListener::create("probe", [] {}));
    input.addListenerFixed(custom.get(), 3);

    platform::Ref<GameManager> layer(game());
    ASSERT_TRUE(layer->isUpdateScheduled());
    ASSERT_TRUE(GameManager::DestroyInstance());
    EXPECT_EQ(game(), nullptr);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_FALSE(layer->isUpdateScheduled());
    EXPECT_TRUE(input.orderedListeners(platform::ListenerType::TouchOneByOne).empty());
    EXPECT_TRUE(input.orderedListeners(platform::ListenerType::Keyboard).empty());
    EXPECT_FALSE(touch->isRegistered());
    EXPECT_FALSE(key->isRegistered());
    EXPECT_TRUE(custom->isRegistered());

    // The popup manager, the overlay manager and the save holder are gone; the rest stays with
    // the layer until the layer itself goes.
    std::vector<std::string> left;
    for (const Node* c : layer->children()) left.push_back(label(c));
    for (const char* gone : {"UIManager", "FxManager", "UserSaveData"}) {
        EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0) << gone;
    }
    for (const char* kept : {"EventManager", "SoundManager", "PuzzlePlay", "BackGround"}) {
        EXPECT_EQ(std::count(left.begin(), left.end(), kept), 1) << kept;
    }

    // Once the layer is freed no singleton hands out a manager that went with it.
    layer.reset();
    EventManager* events = EventManager::GetInstance();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->parent(), nullptr);
    EventManager::DestroyInstance();
    UIManager* ui = UIManager::GetInstance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->parent(), nullptr);
    UIManager::DestroyInstance();
    EXPECT_EQ(CMapParser::_sm_SharedMapParser, nullptr);
    EXPECT_FALSE(GameManager::DestroyInstance());

    touch.reset();
    key.reset();
    custom.reset();
    const auto leaks = harness().leakReport();
    EXPECT_TRUE(leaks.empty()) << leaks.text();
}

TEST_F(GameManagerTest, ARunAndARestartLeaveNothingBehind) {
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    step(60);
    ASSERT_TRUE(restartGame());
    runToTitleEnd();
    step(60);
    const auto leaks = harness().leakReport();
    EXPECT_TRUE(leaks.empty()) << leaks.text();
}

// ---- hard-level list ----------------------------------------------------------------------------

// A layer made outside the singleton, to read lists into its flags.
class HardLevelProbe : public GameManager {
public:
    using GameManager::m_vecHardLevelFlags;
};

struct ProbeHolder {
    HardLevelProbe* probe = new HardLevelProbe();
    ~ProbeHolder() { probe->release(); }
};

TEST_F(GameManagerTest, HardLevelListReadsOneFlagPerRow) {
    GameBootOptions options;
    options.assetOverrides = {
        {"map/t_header.csv", "Index,IsHard\r\n"},
        // -1 and any other non-zero number are hard; a missing cell or a non-number is not.
        {"map/t_mixed.csv", "Index,IsHard\r\n1,0\r\n2,-1\r\n3,2\r\n4\r\n5,abc\r\n6,0.5\r\n"},
        {"map/t_no_column.csv", "Index,Move\r\n1,20\r\n2,30\r\n"},
        {"map/t_bom.csv", "\xEF\xBB\xBFIsHard,Index\r\n1,1\r\n0,2\r\n"},
        {"map/t_empty.csv", ""},
    };
    ASSERT_TRUE(bootGame(options));

    struct Case {
        const char* path;
        bool ok;
        std::vector<bool> flags;
    };
    const Case cases[] = {
        {"map/t_header.csv", true, {}},
        {"map/t_mixed.csv", true, {false, true, true, false, false, true}},
        {"map/t_no_column.csv", true, {false, false}},
        {"map/t_bom.csv", true, {true, false}},
        {"map/t_empty.csv", false, {}},
        {"map/t_absent.csv", false, {}},
        {"../escape.csv", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ProbeHolder h;
        EXPECT_EQ(h.probe->readCsvScriptInfo_Map(c.path), c.ok);
        EXPECT_EQ(h.probe->m_vecHardLevelFlags, c.flags);
    }
    {
        ProbeHolder h;
        EXPECT_FALSE(h.probe->readCsvScriptInfo_Map(nullptr));
        EXPECT_TRUE(h.probe->m_vecHardLevelFlags.empty());
    }

    // The list is appended to, never cleared.
    ProbeHolder twice;
    ASSERT_TRUE(twice.probe->readCsvScriptInfo_Map("map/t_bom.csv"));
    ASSERT_TRUE(twice.probe->readCsvScriptInfo_Map("map/t_bom.csv"));
    EXPECT_EQ(twice.probe->m_vecHardLevelFlags, (std::vector<bool>{true, false, true, false}));

    // A list with only its header makes no level hard, and start-up goes on.
    harness().teardown();
    GameBootOptions headerOnly;
    headerOnly.assetOverrides = {{"map/AllMap_MoveInfo.csv", "Index,Move,IsHard\r\n"}};
    ASSERT_TRUE(bootGame(headerOnly));
    EXPECT_NE(game(), nullptr);
}

TEST_F(GameManagerTest, ShippedHardLevelListCoversLevelsOneToThirty) {
    ASSERT_TRUE(bootGame());
    ProbeHolder h;
    ASSERT_TRUE(h.probe->readCsvScriptInfo_Map(GameManager::kHardLevelListPath));
    ASSERT_EQ(h.probe->m_vecHardLevelFlags.size(), 30u);
    std::vector<int> hard;
    for (std::size_t i = 0; i < h.probe->m_vecHardLevelFlags.size(); ++i) {
        if (h.probe->m_vecHardLevelFlags[i]) hard.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(hard, (std::vector<int>{4, 9, 13, 17, 20}));
}

}  // namespace
