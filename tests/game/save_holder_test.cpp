// The save holder and the data-topic interface: loading order, topic look-up, failed start-up,
// the loose keys and their writers, the first launch, the map-clear text and the timer text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "empty_scene_app.h"
#include "game_fixture.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// The shipped assets, read in place.
platform::BootOptions shippedAssets() {
    platform::BootOptions options;
    options.assetRoot = VELMORA_ASSETS_DIR;
    return options;
}

// The holder alone on the shipped assets, in an empty scene.
class SaveHolderTest : public ::testing::Test {
protected:
    explicit SaveHolderTest(platform::BootOptions options = shippedAssets()) : h(std::move(options)) {}

    void SetUp() override { ASSERT_TRUE(h.boot([] { return std::make_unique<velmora::test::EmptySceneApp>(); })); }
    void TearDown() override {
        UserSaveData::DestroyInstance();
        h.teardown();
    }

    // Builds the holder and hands it to the scene, as the root layer does.
    UserSaveData* makeHolder() {
        UserSaveData* save = UserSaveData::GetInstance();
        if (save) platform::Runtime::instance().runningScene()->addChild(save);
        return save;
    }
    // Drops the holder and restarts the process on the same save dir, unflushed writes lost.
    void restart() {
        UserSaveData::DestroyInstance();
        ASSERT_TRUE(h.reboot());
    }
    bool hasLog(const std::string& text) const {
        for (const platform::LogLine& l : h.logLines()) {
            if (l.text == text) return true;
        }
        return false;
    }
    int writesOf(const std::string& key) const {
        int n = 0;
        for (const auto& w : platform::store().writes()) n += (w.key == key);
        return n;
    }
    static DataInfo* topic(UserSaveData* save, int n) {
        return save->GetDataInfo(static_cast<UserSaveData::eDATA_INFO>(n));
    }

    platform::test::Harness h;
};

TEST_F(SaveHolderTest, TopicsLoadInOrderAndOutOfRangeNumbersAreNull) {
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(hasLog("m_pInstance init"));

    // Each loader adds its topic as the holder's next child, so the children show the order.
    const int order[] = {5, 12, 0, 1, 4, 6, 7, 8, 9, 10, 11, 2, 3, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    const auto& children = save->children();
    ASSERT_EQ(children.size(), 23u);
    for (std::size_t i = 0; i < 23; ++i) {
        DataInfo* t = topic(save, order[i]);
        ASSERT_NE(t, nullptr) << "topic " << order[i];
        EXPECT_EQ(children[i], t) << "position " << i << " should hold topic " << order[i];
    }

    const struct {
        int number;
        const char* type;
    } classes[] = {
        {0, "HeartInfo"},       {5, "LanguageInfo"},     {6, "BeginnersPackInfo"}, {9, "TaskInfo"},
        {10, "CatInfo"},        {13, "DataInfo"},        {15, "SpecialPackInfo"},  {16, "BasketInfo"},
        {17, "AdsEventInfo"},   {18, "PiggyBankInfo"},   {19, "PropellerInfo"},    {20, "MagicPassInfo"},
        {21, "AdsSkipInfo"},    {22, "CeilingInfo"},
    };
    for (const auto& c : classes) EXPECT_STREQ(topic(save, c.number)->typeName(), c.type) << c.number;

    for (int n : {-1, 23, 100}) EXPECT_EQ(topic(save, n), nullptr) << n;
}

TEST_F(SaveHolderTest, OperationsOfAnotherGroupAnswerTheirDefaults) {
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    DataInfo* coins = topic(save, UserSaveData::COIN_INFO);
    DataInfo* hearts = topic(save, UserSaveData::HEART_INFO);
    DataInfo* bare = topic(save, UserSaveData::DATA_INFO);
    EXPECT_EQ(coins->GetHeartCount(), 0);
    EXPECT_EQ(hearts->GetStringCoinCount(), "");
    EXPECT_EQ(bare->GetOptionInfo(DataInfo::OPTION_MUSIC), false);
    EXPECT_EQ(bare->fnCurrentCeilingRewardData(), nullptr);
    EXPECT_TRUE(bare->GetInAppShopItems().empty());
    EXPECT_TRUE(bare->GetCatBtnInfo(2).Dst.empty());

    const int stamp = DataInfo::m_FirstLoginTimeStamp;
    for (int n = 0; n <= 22; ++n) {
        // Only the ceiling topic says its tutorial is pending (every run starts with it unseen).
        if (n != UserSaveData::CEILING_INFO) {
            EXPECT_TRUE(topic(save, n)->fnCeilingSystemTutorialCheck()) << n;
        } else {
            EXPECT_FALSE(topic(save, n)->fnCeilingSystemTutorialCheck());
        }
        EXPECT_EQ(topic(save, n)->GetFirstLoginTimeStamp(), stamp) << n;
    }
}

TEST_F(SaveHolderTest, ConvertTimerToFormat) {
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    DataInfo* hearts = topic(save, UserSaveData::HEART_INFO);
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {-5, ""},    {0, ""},     {1, ""},     {59, ""},     {60, "1m"},     {3599, "59m"},
        {3600, "1h"}, {7199, "1h"}, {86400, "24h"}, {90000, "25h"},
    };
    for (const auto& c : cases) EXPECT_EQ(hearts->ConvertTimerToFormat(c.seconds), c.text) << c.seconds;
}

TEST_F(SaveHolderTest, FirstLaunchIsRecordedOnceAndItsMomentKept) {
    h.setWall(1700000000);
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(DataInfo::m_NotFirstLogin);
    EXPECT_EQ(DataInfo::m_FirstLoginTimeStamp, 1700000000);
    EXPECT_EQ(platform::store().getInt("FirstLoginTimeStamp"), 1700000000);
    EXPECT_TRUE(platform::store().getBool("NotFirstLogin"));
    // The first launch wrote the hearts' starting value and flushed it.
    EXPECT_EQ(topic(save, UserSaveData::HEART_INFO)->GetHeartCount(), 5);
    // Both first-launch keys reach the file with the next flushed write.
    topic(save, UserSaveData::HEART_INFO)->SetHeartCount(4);

    restart();
    h.setWall(1700005000);
    platform::store().clearJournals();
    save = makeHolder();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(DataInfo::m_NotFirstLogin);
    EXPECT_EQ(DataInfo::m_FirstLoginTimeStamp, 1700000000);
    EXPECT_EQ(topic(save, UserSaveData::HEART_INFO)->GetHeartCount(), 4);
    EXPECT_EQ(topic(save, UserSaveData::HEART_INFO)->GetFirstLoginTimeStamp(), 1700000000);
    // A later launch neither rewrites the moment nor the flag nor the first-launch hearts.
    EXPECT_EQ(writesOf("FirstLoginTimeStamp"), 0);
    EXPECT_EQ(writesOf("NotFirstLogin"), 0);
    EXPECT_EQ(writesOf("HeartCount"), 0);
}

TEST_F(SaveHolderTest, LooseKeysAreReadAtStartAndOnlyWritersStoreThem) {
    platform::KeyValueStore& store = platform::store();
    store.setBool("IsNotiOff", true);
    store.setBool("IsUsedStartItem1", true);
    store.setBool("IsUsedStartItem3", true);
    store.setInt("GameClearCount", 42);
    store.setBool("ReservationUser", true);
    store.setInt("StageRetryCount", 3);
    store.setInt("BeforeStage", 41);
    store.setBool("FirstFaceBookLogin", true);
    store.setBool("Review", false);
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->getIsNotiOff());
    EXPECT_TRUE(save->getIsUsedStartItem_1());
    EXPECT_FALSE(save->getIsUsedStartItem_2());
    EXPECT_TRUE(save->getIsUsedStartItem_3());
    EXPECT_EQ(save->getGameClearCount(), 42);
    EXPECT_EQ(save->getReservationUser(), 1);
    EXPECT_EQ(save->getStageRetryCount(), 3);
    EXPECT_EQ(save->getBeforeStage(), 41);
    EXPECT_TRUE(save->getFirstFaceBookLogin());
    EXPECT_FALSE(save->getReview());

    // The in-memory setters leave the store alone.
    store.clearJournals();
    save->setReview(true);
    save->setGameClearCount(7);
    save->setReservationUser(0);
    save->setIsUsedStartItem_2(true);
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(store.getInt("GameClearCount"), 42);
    EXPECT_FALSE(store.getBool("Review"));
}

TEST_F(SaveHolderTest, GameClearCountWritersFlush) {
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    save->SetGameClearCount(10);
    save->AddGameClearCount(1);
    EXPECT_EQ(save->getGameClearCount(), 11);

    restart();
    save = makeHolder();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->getGameClearCount(), 11);
    EXPECT_EQ(platform::store().getInt("GameClearCount"), 11);
}

TEST_F(SaveHolderTest, LoginResultWithTheFoldOutClosedChangesOptionAndKeyOnly) {
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    DataInfo* options = topic(save, UserSaveData::OPTION_INFO);
    save->fnFaceBookLoginResult(true);
    EXPECT_TRUE(save->getFirstFaceBookLogin());
    EXPECT_TRUE(options->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));
    save->fnFaceBookLoginResult(false);
    EXPECT_TRUE(hasLog("## fnFaceBookLoginResult ## :1"));
    EXPECT_TRUE(hasLog("## fnFaceBookLoginResult ## :0"));
    EXPECT_FALSE(save->getFirstFaceBookLogin());
    EXPECT_FALSE(options->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));

    restart();
    EXPECT_TRUE(platform::store().has("FirstFaceBookLogin"));
    EXPECT_FALSE(platform::store().getBool("FirstFaceBookLogin", true));
}

TEST_F(SaveHolderTest, MapClearText) {
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    const struct {
        int index;
        int cleared;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {119, 1}, {120, 0}, {1600, 0}, {1601, 0}};
    for (const auto& c : cases) EXPECT_EQ(save->getMapClearData_at_MapIndex(c.index), c.cleared) << c.index;
    EXPECT_EQ(save->Find_Now_MapIndex(), 119);

    // A short text is padded with "0"; anything that is not a digit counts as not cleared.
    save->setting_Userdata("11x1");
    EXPECT_EQ(save->getMapClearData_at_MapIndex(2), 1);
    EXPECT_EQ(save->getMapClearData_at_MapIndex(3), 0);
    EXPECT_EQ(save->getMapClearData_at_MapIndex(1602), 0);
    EXPECT_EQ(save->Find_Now_MapIndex(), 2);
    save->setting_Userdata(std::string(1600, '1'));
    EXPECT_EQ(save->Find_Now_MapIndex(), 1599);
    EXPECT_EQ(save->getMapClearData_at_MapIndex(1600), 1);
}

TEST_F(SaveHolderTest, NotificationsAreSetWhileTheOptionIsOn) {
    UserSaveData* save = makeHolder();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(topic(save, UserSaveData::OPTION_INFO)->GetOptionInfo(DataInfo::OPTION_NOTIFICATION));
    EXPECT_TRUE(hasLog("fnNotificationSetting"));
    EXPECT_FALSE(hasLog("fnNotificationCancel"));
}

// An empty asset root: without the language table the first topic cannot be made.
class SaveHolderWithoutLanguageTest : public SaveHolderTest {
protected:
    SaveHolderWithoutLanguageTest() : SaveHolderTest(platform::BootOptions()) {}
};

TEST_F(SaveHolderWithoutLanguageTest, AMissingTopicStopsStartUpAndKeepsTheFirstLaunchOpen) {
    EXPECT_EQ(UserSaveData::GetInstance(), nullptr);
    EXPECT_TRUE(hasLog("m_pInstance not init"));
    // No later topic was made: nothing wrote its first-launch value, and the first launch is not
    // recorded as over, so the next start writes them all.
    EXPECT_FALSE(platform::store().has("HeartCount"));
    EXPECT_FALSE(platform::store().has("NotFirstLogin"));
    EXPECT_FALSE(DataInfo::m_NotFirstLogin);
    EXPECT_FALSE(hasLog("fnNotificationSetting"));
    // A second call tries again rather than handing out the failed holder.
    EXPECT_EQ(UserSaveData::GetInstance(), nullptr);
}

TEST_F(SaveHolderWithoutLanguageTest, LoadingStopsAtTheFirstTopicThatCannotBeMade) {
    // With the language table alone, the unlock levels (loaded second) lack their table.
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/data/language/Language.csv", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(h.writeAsset("data/language/Language.csv", table));

    EXPECT_EQ(UserSaveData::GetInstance(), nullptr);
    EXPECT_TRUE(hasLog("m_pInstance not init"));
    EXPECT_TRUE(hasLog("UserSaveData: no topic 12"));
    EXPECT_FALSE(platform::store().has("HeartCount"));
    EXPECT_FALSE(platform::store().has("NotFirstLogin"));
}

// The whole game: what a first start leaves in the store survives a restart that loses every
// write that was not flushed.
class SaveHolderGameTest : public velmora::test::GameFixture {};

TEST_F(SaveHolderGameTest, FirstStartValuesSurviveARestartWithoutFlush) {
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    ASSERT_TRUE(restartGame(false));
    platform::KeyValueStore& store = platform::store();
    EXPECT_TRUE(store.getBool("NotFirstLogin"));
    EXPECT_TRUE(store.has("FirstLoginTimeStamp"));
    // The first start spends one of the five first-launch hearts.
    EXPECT_EQ(store.getInt("HeartCount", -1), 4);
    EXPECT_EQ(store.getInt("CoinCount", -1), 300);
    EXPECT_TRUE(store.has("StarCount"));
    EXPECT_EQ(store.getInt("StarCount", -1), 0);
    EXPECT_EQ(store.getString("BoosterCount"), "0#0#0#");
    EXPECT_EQ(store.getString("InGameItemCount"), "0#0#0#0#");
    EXPECT_EQ(store.getString("OptionInfo"), "0#1#1#1#");

    // "OpenInfo": one "(" feature "#" level "#" flag ")" group per table row, no flag set yet.
    const std::string open = store.getString("OpenInfo");
    ASSERT_FALSE(open.empty());
    int groups = 0;
    std::size_t at = 0;
    while (at < open.size()) {
        ASSERT_EQ(open[at], '(') << open;
        const std::size_t close = open.find(')', at);
        ASSERT_NE(close, std::string::npos) << open;
        const std::string group = open.substr(at + 1, close - at - 1);
        const std::size_t last = group.rfind('#');
        ASSERT_NE(last, std::string::npos) << group;
        EXPECT_EQ(group.substr(last + 1), "0") << group;
        ++groups;
        at = close + 1;
    }
    EXPECT_GT(groups, 0);
}

}  // namespace
