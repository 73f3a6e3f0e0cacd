/*
 * Exercises the game's manager singletons on a booted platform harness. A test calls a manager,
 * then checks node state or what the harness recorded: Java calls, sounds and log lines. Managers
 * that are nodes need an owner, so the tests add them to the running scene, while the ads,
 * Facebook and database managers stay outside the tree and are destroyed by the fixture. The
 * journals are shared by all managers and keep call order, so they must be cleared before any step
 * whose records are compared as a whole list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "empty_scene_app.h"
#include "bridge/ADSManager.h"
#include "bridge/FaceBookManager.h"
#include "bridge/JniManager.h"
#include "bridge/RealTimeDataBaseManager.h"
#include "common/DebugManager.h"
#include "common/LabelManager.h"
#include "common/LayerSingleton.h"
#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "platform/testing/harness.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

class ManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion here keeps the test body from running, so no test touches the runtime
        // after a failed boot.
        ASSERT_TRUE(h.boot([] { return std::make_unique<velmora::test::EmptySceneApp>(); }));
        // Drops whatever booting recorded, so that tests comparing a whole journal with an exact
        // list see only their own calls.
        h.clearJournals();
    }
    void TearDown() override {
        // No test adds these three to the scene, so they are destroyed by hand while the harness
        // still runs. Left alone, state such as the last ads type could reach the next test.
        ADSManager::DestroyInstance();
        FaceBookManager::DestroyInstance();
        RealTimeDataBaseManager::DestroyInstance();
        h.teardown();
    }

    // Adds a manager to the running scene, as the root layer does, so the node tree keeps it.
    template <class T>
    T* keep(T* node) {
        // Null is passed through rather than added, so the caller's ASSERT_NE reports a failed
        // creation instead of addChild receiving null.
        if (node) platform::Runtime::instance().runningScene()->addChild(node);
        return node;
    }

    // Renders each recorded call as text holding method, signature and arguments, such as "java
    // ShowADs (I)V 7". The strings are copies, so a result stays valid after the journals are
    // cleared.
    std::vector<std::string> javaLines() const {
        std::vector<std::string> lines;
        for (const platform::JavaCall& c : h.javaCalls()) lines.push_back(platform::describe(c));
        return lines;
    }
    // The text names the action and the file, with "loop" added for looping sounds. The 150 given
    // to PlaySoundEffect below does not show in it, so these lines do not cover that value.
    std::vector<std::string> soundLines() const {
        std::vector<std::string> lines;
        for (const platform::SoundRecord& r : h.sounds()) lines.push_back(platform::describe(r));
        return lines;
    }
    std::vector<std::string> logTexts() const {
        std::vector<std::string> lines;
        for (const platform::LogLine& l : h.logLines()) lines.push_back(l.text);
        return lines;
    }

    // The shipped tables: the save holder's topics do not load without them.
    static platform::BootOptions shippedAssets() {
        platform::BootOptions o;
        o.assetRoot = VELMORA_ASSETS_DIR;
        return o;
    }
    // Built with the fixture, before SetUp boots it; shippedAssets() is static because it runs
    // while the fixture is still being constructed.
    platform::test::Harness h{shippedAssets()};
};


}  // namespace

// Takes each singleton through one life cycle: create, fetch again, destroy, then create without
// an owner. Each round ends with a destroy, so no instance is left behind for later tests.
TEST_F(ManagersTest, LayerSingletonsLogCreateOnceAndSurviveTheirOwner) {
    // The function wrappers let one loop serve unrelated classes: each GetInstance result converts
    // to a plain Node pointer.
    struct Case {
        const char* name;
        std::function<platform::Node*()> get;
        std::function<bool()> destroy;
    };
    const std::vector<Case> cases = {
        {"EventManager", [] { return EventManager::GetInstance(); }, [] { return EventManager::DestroyInstance(); }},
        {"JniManager", [] { return JniManager::GetInstance(); }, [] { return JniManager::DestroyInstance(); }},
        {"SoundManager", [] { return SoundManager::GetInstance(); }, [] { return SoundManager::DestroyInstance(); }},
        {"UIManager", [] { return UIManager::GetInstance(); }, [] { return UIManager::DestroyInstance(); }},
        {"UserSaveData", [] { return UserSaveData::GetInstance(); }, [] { return UserSaveData::DestroyInstance(); }},
        {"DebugManager", [] { return DebugManager::GetInstance(); }, [] { return DebugManager::DestroyInstance(); }},
        {"LabelManager", [] { return LabelManager::GetInstance(); }, [] { return LabelManager::DestroyInstance(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the creation, so that the logs copied below belong to this manager and
        // not to the previous round.
        platform::logging::clearJournal();
        const int madeBefore = layerCreationCount();
        // The node gets its parent before any step runs, because one that nothing keeps can be
        // freed by a step, as the orphan part below relies on.
        platform::Node* first = keep(c.get());
        ASSERT_NE(first, nullptr);
        const std::vector<std::string> logs = logTexts();
        // The creation line carries the next creation count, not the instance's address (the
        // layer is numbered before what its initialisation makes).
        EXPECT_GT(layerCreationCount(), madeBefore);
        // With a count of 4 before the call, the line must read "m_pInstance: 5". Initialisation
        // may make more layers and push the count past 5, which is why the count itself is only
        // checked to have grown.
        const auto made = std::find(logs.begin(), logs.end(), "m_pInstance: " + std::to_string(madeBefore + 1));
        ASSERT_NE(made, logs.end());
        // The search starts at the creation line, so an init line logged before it would not pass.
        EXPECT_NE(std::find(made, logs.end(), "m_pInstance init"), logs.end());

        // Later calls return the same instance without making another.
        platform::logging::clearJournal();
        EXPECT_EQ(c.get(), first);
        EXPECT_TRUE(logTexts().empty());
        // A step passes between the two lookups to show that the scene's ownership carries the
        // instance over a frame.
        h.step();
        EXPECT_EQ(c.get(), first);

        // DestroyInstance takes it out of the tree; then there is none to destroy.
        EXPECT_EQ(first->parent(), platform::Runtime::instance().runningScene());
        EXPECT_TRUE(c.destroy());
        EXPECT_FALSE(c.destroy());
        // The release is judged only after a step. From here on the old pointer serves as a lookup
        // key and must not be dereferenced.
        h.step();
        EXPECT_FALSE(platform::registry::isAlive(first));

        // An instance whose owner let it go (nothing kept it) is not handed out after it is
        // freed: the next call makes a live one.
        platform::Node* orphan = c.get();
        ASSERT_NE(orphan, nullptr);
        h.step();
        // The new pointer is not compared with the orphan's, since an allocator may reuse the
        // freed address; being alive is what matters.
        platform::Node* again = c.get();
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(platform::registry::isAlive(again));
        keep(again);
        EXPECT_TRUE(c.destroy());
    }
}

// The Java argument separates only the kind of ad here, 7 for rewarded and 6 for interstitial. The
// purpose, such as continue or heart refill, is held by the manager and read back through
// getAdsType().
TEST_F(ManagersTest, InterstitialCallsTheActivityUnlessAdsAreRemoved) {
    UserSaveData* save = keep(UserSaveData::GetInstance());
    ASSERT_NE(save, nullptr);
    ADSManager* ads = ADSManager::GetInstance();
    EXPECT_EQ(ADSManager::GetInstance(), ads);

    ads->ShowAds_Reward(ADS_TYPE_CONTINUE);
    ads->ShowAds_Interstitial(ADS_TYPE_INTERSTITIAL);
    EXPECT_EQ(ads->getAdsType(), ADS_TYPE_INTERSTITIAL);
    ads->ShowAds_Reward(ADS_TYPE_HEART_REFILL);
    std::vector<std::string> adCalls;
    for (const std::string& line : javaLines()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It leaves out other Java calls recorded since SetUp.
        if (line.rfind("java ShowADs ", 0) == 0) adCalls.push_back(line);
    }
    EXPECT_EQ(adCalls, (std::vector<std::string>{"java ShowADs (I)V 7", "java ShowADs (I)V 6",
                                                 "java ShowADs (I)V 7"}));
    EXPECT_EQ(ads->getAdsType(), ADS_TYPE_HEART_REFILL);

    // Removed ads: no interstitial and the purpose stays; rewarded videos still go.
    save->GetDataInfo(UserSaveData::ADS_SKIP_INFO)->SetAdsSkip(true);
    // Cleared after the flag is set, so that nothing recorded by that change counts against the
    // empty list expected next.
    h.clearJournals();
    ads->ShowAds_Interstitial(ADS_TYPE_INTERSTITIAL);
    EXPECT_TRUE(javaLines().empty());
    // Still the purpose of the last rewarded call, so a suppressed interstitial must return before
    // it stores its own type.
    EXPECT_EQ(ads->getAdsType(), ADS_TYPE_HEART_REFILL);
    ads->ShowAds_Reward(ADS_TYPE_START_BOOSTER);
    EXPECT_EQ(javaLines(), (std::vector<std::string>{"java ShowADs (I)V 7"}));
    EXPECT_EQ(ads->getAdsType(), ADS_TYPE_START_BOOSTER);
    EXPECT_TRUE(h.javaMismatches().empty());
}

TEST_F(ManagersTest, SocialLoginAndDatabaseCallsReachTheActivity) {
    RealTimeDataBaseManager::GetInstance()->fnFirebaseRealtimeDB_Ready();
    FaceBookManager::GetInstance()->fnFaceBookLoginCheck();
    FaceBookManager::GetInstance()->fnFaceBookLogin();
    RealTimeDataBaseManager::GetInstance()->fnFirebaseRealTimeDBRead("");  // no token: no read
    RealTimeDataBaseManager::GetInstance()->fnFirebaseRealTimeDBRead("token-1");
    EXPECT_EQ(javaLines(), (std::vector<std::string>{
                               "java fnFirebaseRealTimeDBReadyJNI ()V",
                               "java fnFaceBookLoginCheck ()V",
                               "java fnFaceBookLogInJNI ()V",
                               "java fnFirebaseRealTimeDBReadJNI (Ljava/lang/String;)V \"token-1\"",
                           }));
    const std::vector<std::string> logs = logTexts();
    // Whole lines are compared, so the "(token)" line is not counted here. The empty token
    // therefore logs its attempt although it makes no Java call: five calls, four Java lines.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "fnFirebaseRealTimeDBRead: "), 1);
    // The key is the login token: the log names it without showing it.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "fnFirebaseRealTimeDBRead: (token)"), 1);
    for (const std::string& line : logs) EXPECT_EQ(line.find("token-1"), std::string::npos) << line;

    JniManager* jni = keep(JniManager::GetInstance());
    EXPECT_EQ(jni->GetCurrentCountry(), "US");
    // With the Java method gone, the country lookup must fall back to an empty string rather than
    // fail.
    ASSERT_TRUE(h.removeJava("getLocaleInfo"));
    EXPECT_EQ(jni->GetCurrentCountry(), "");
}

TEST_F(ManagersTest, SoundPathsAndMusicRules) {
    SoundManager* sound = keep(SoundManager::GetInstance());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->changeSoundFileName("Coin"), "sound/Coin.ogg");

    sound->PlayBGM("BGM_Title", true);
    sound->PlayBGM("BGM_Play", true);  // music already plays: nothing
    // An effect neither needs the music to stop nor counts as music: the next StopBGM still stops
    // the title track.
    sound->PlaySoundEffect("Coin", 150, false);
    sound->StopBGM();
    sound->StopBGM();  // no music: nothing
    sound->PlayBGM("BGM_Play", true);
    // Six calls leave four records, because the second PlayBGM and the second StopBGM are ignored.
    // Stopping also frees the music slot, so the last PlayBGM is accepted.
    EXPECT_EQ(soundLines(), (std::vector<std::string>{
                                "sound play sound/BGM_Title.ogg loop",
                                "sound play sound/Coin.ogg",
                                "sound stop sound/BGM_Title.ogg",
                                "sound play sound/BGM_Play.ogg loop",
                            }));
    const std::vector<platform::SoundRecord>& records = h.sounds();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_TRUE(records[0].loop);
    EXPECT_FALSE(records[1].loop);
    // The stop names the id handed out when the title music started, not that of the effect played
    // in between.
    EXPECT_EQ(records[2].id, records[0].id);
    EXPECT_EQ(sound->getBGMId(), records[3].id);
}

TEST_F(ManagersTest, SaveHolderFilesEveryTopic) {
    // Stored before the holder exists, so the value is there whenever the holder reads it.
    platform::store().setInt("GameClearCount", 12);
    UserSaveData* save = keep(UserSaveData::GetInstance());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->getGameClearCount(), 12);

    std::vector<DataInfo*> topics;
    // Topics run from 0 to 22, 23 in all, so 23 and -1 below are the nearest values outside the
    // range and must give null.
    for (int n = 0; n <= 22; ++n) {
        DataInfo* topic = save->GetDataInfo(static_cast<UserSaveData::eDATA_INFO>(n));
        ASSERT_NE(topic, nullptr) << "topic " << n;
        EXPECT_EQ(topic->parent(), save) << "topic " << n;
        topics.push_back(topic);
    }
    // Sorting puts equal pointers side by side, so unique() reaches the end only if all 23 are
    // different objects. Afterwards an index no longer matches its topic number.
    std::sort(topics.begin(), topics.end());
    EXPECT_EQ(std::unique(topics.begin(), topics.end()), topics.end());
    EXPECT_EQ(save->GetDataInfo(static_cast<UserSaveData::eDATA_INFO>(23)), nullptr);
    EXPECT_EQ(save->GetDataInfo(static_cast<UserSaveData::eDATA_INFO>(-1)), nullptr);

    // Hearts start at 5; the first launch spends one.
    DataInfo* hearts = save->GetDataInfo(UserSaveData::HEART_INFO);
    EXPECT_EQ(hearts->GetHeartCount(), 5);
    platform::logging::clearJournal();
    // The argument is a signed change, not a new total: 5 + (-1) = 4.
    hearts->AddHeartCount(-1);
    EXPECT_EQ(hearts->GetHeartCount(), 4);
    EXPECT_FALSE(logTexts().empty());

    // Options: all on but the social login.
    DataInfo* options = save->GetDataInfo(UserSaveData::OPTION_INFO);
    EXPECT_FALSE(options->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));
    EXPECT_TRUE(options->GetOptionInfo(DataInfo::OPTION_NOTIFICATION));
    EXPECT_TRUE(options->GetOptionInfo(DataInfo::OPTION_MUSIC));
    EXPECT_TRUE(options->GetOptionInfo(DataInfo::OPTION_SOUND_EFFECT));
    EXPECT_FLOAT_EQ(options->GetPositionOffsetForNotchDesign(), 35.0f);

    // An operation of another group answers its empty default.
    DataInfo* bare = save->GetDataInfo(UserSaveData::DATA_INFO);
    // Every topic has the same static type, so the compiler cannot catch a call on the wrong one.
    // The caller just gets 0 or false, as with the music option below, which is on in its own
    // topic.
    EXPECT_EQ(bare->GetHeartCount(), 0);
    EXPECT_FALSE(hearts->GetOptionInfo(DataInfo::OPTION_MUSIC));
    EXPECT_FALSE(bare->GetAdsSkip());
    EXPECT_TRUE(platform::store().has("HeartCount"));  // the first launch wrote its defaults
}

TEST_F(ManagersTest, ClearCountDefaultsToZero) {
    UserSaveData* save = keep(UserSaveData::GetInstance());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->getGameClearCount(), 0);
}

TEST_F(ManagersTest, PopupManagerOwnsTheHudAndForwardsToIt) {
    UIManager* ui = keep(UIManager::GetInstance());
    ASSERT_NE(ui, nullptr);
    MainHud* hud = ui->getMainHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->parent(), ui);
    // Among the manager's children, the HUD draws above those with a z order under 100.
    EXPECT_EQ(hud->localZOrder(), 100);

    ui->SetHudMode(HUD_MODE_START_GAME);
    EXPECT_EQ(hud->getLastSetHudMode(), static_cast<int>(HUD_MODE_START_GAME));
    EXPECT_EQ(ui->FindUIBtn(UI_TYPE_HOME_OPTION_BTN), hud->FindUIBtn(UI_TYPE_HOME_OPTION_BTN));

    EXPECT_NE(ui->OpenPopup(POPUP_DAILY_REWARD), nullptr);
    EXPECT_TRUE(ui->IsOpenPopup());
    EXPECT_EQ(ui->getOpenRequests(), (std::vector<ePOPUPTYPE>{POPUP_DAILY_REWARD}));

    // The popup's show sets its HUD mode through the manager.
    EXPECT_EQ(hud->getLastSetHudMode(), static_cast<int>(HUD_MODE_HIDE_ALL));

    // Without a HUD the forwarders do nothing.
    ui->setMainHud(nullptr);
    ui->SetHudMode(HUD_MODE_GO_TO_HOME);
    EXPECT_EQ(ui->FindUIBtn(UI_TYPE_HOME_OPTION_BTN), nullptr);
    // Detaching only drops the manager's pointer; the HUD remains its child and can still be read
    // here. Its mode has not moved to HUD_MODE_GO_TO_HOME.
    EXPECT_EQ(hud->getLastSetHudMode(), static_cast<int>(HUD_MODE_HIDE_ALL));
    ui->setMainHud(hud);
}

// The constructor publishes the object in the static pointer, and the release that drops its only
// reference clears it again. The local pointer is dangling after that.
TEST_F(ManagersTest, MapParserSharesItself) {
    EXPECT_EQ(CMapParser::_sm_SharedMapParser, nullptr);
    CMapParser* parser = new CMapParser();
    EXPECT_EQ(CMapParser::_sm_SharedMapParser, parser);
    parser->release();
    EXPECT_EQ(CMapParser::_sm_SharedMapParser, nullptr);
}
