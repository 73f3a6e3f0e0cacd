#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

const char* const kToken = "secret-login-token";

const char* const kCloudKeys[] = {
    "OpenInfo",         "CoinCount",        "StarCount",        "BeginnersPackRemainTimeStamp",
    "BeginnersPackReOpenTimeStamp", "BeginnersPackCondition", "CurrentRewardDay", "CanGetReward",
    "CurrentTaskLevel", "SceneLevelOfTask", "TaskOpenInfo",     "BoosterCount",
    "InGameItemCount",  "AdsSkip",          "GameClearCount",   "TaskAddAction",
    "CatOpenInfo",
};

class CloudTextTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        game()->setFaceBookToken(kToken);
        harness().clearJournals();
    }
    UserSaveData* save() { return UserSaveData::GetInstance(); }
    DataInfo* topic(UserSaveData::eDATA_INFO t) { return save()->GetDataInfo(t); }
    int writes() const { return static_cast<int>(javaCalls("fnFirebaseRealTimeDBWriteJNI").size()); }
    int disconnects() const { return static_cast<int>(javaCalls("fnFirebaseRealTimeDBDisconnectJNI").size()); }
};

TEST_F(CloudTextTest, TextOfAnEmptyStoreHasAllSeventeenItemsInOrder) {
    for (const char* key : kCloudKeys) platform::store().remove(key);
    EXPECT_EQ(save()->fnCloudDataCreate(),
              "OpenInfo!_CoinCount!0_StarCount!0_BeginnersPackRemainTimeStamp!0_"
              "BeginnersPackReOpenTimeStamp!0_BeginnersPackCondition!0_CurrentRewardDay!0_"
              "CanGetReward!0_CurrentTaskLevel!0_SceneLevelOfTask!_TaskOpenInfo!_BoosterCount!_"
              "InGameItemCount!_AdsSkip!0_GameClearCount!0_TaskAddAction!_CatOpenInfo!_");
    // Read back, the seven empty stored texts are dropped.
    const auto items = UserSaveData::fnCloudDataParse(save()->fnCloudDataCreate());
    EXPECT_EQ(items.size(), 10u);
    platform::store().setInt("CoinCount", -42);
    platform::store().setString("BoosterCount", "2#0#5#");
    const std::string text = save()->fnCloudDataCreate();
    EXPECT_NE(text.find("_CoinCount!-42_"), std::string::npos);
    EXPECT_NE(text.find("_BoosterCount!2#0#5#_"), std::string::npos);
}

TEST_F(CloudTextTest, TheSideWithMoreClearsWins) {
    save()->SetGameClearCount(12);
    topic(UserSaveData::STAR_INFO)->SetStarCount(3);
    std::size_t mark = logMark();
    save()->fnFaceBookDataCompare("StarCount!40_GameClearCount!12_");
    EXPECT_TRUE(hasLog("Current ClearCount is Higher", mark));
    EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 3);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(disconnects(), 0);

    mark = logMark();
    save()->fnFaceBookDataCompare("StarCount!40_GameClearCount!13_CanGetReward!1_");
    EXPECT_FALSE(hasLog("Current ClearCount is Higher", mark));
    EXPECT_EQ(save()->getGameClearCount(), 13);
    EXPECT_EQ(platform::store().getInt("GameClearCount"), 13);
    EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 40);
    EXPECT_TRUE(topic(UserSaveData::DAILY_REWARD_INFO)->GetCanGetReward());
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(disconnects(), 1);
    EXPECT_TRUE(hasLog("## Login FaceBook iTaskLevel: 0", mark));
}

TEST_F(CloudTextTest, RecordCoinsWinWhenHigherOrPastTwoHundredClears) {
    struct Case {
        int deviceCoins, recordCoins, recordClears, expected;
    };
    const Case cases[] = {{500, 300, 150, 500}, {500, 300, 201, 300}, {100, 300, 150, 300}};
    for (const Case& c : cases) {
        save()->SetGameClearCount(0);
        topic(UserSaveData::COIN_INFO)->SetCoinCount(c.deviceCoins);
        save()->fnFaceBookDataCompare(("GameClearCount!" + std::to_string(c.recordClears) + "_CoinCount!" +
                                       std::to_string(c.recordCoins) + "_").c_str());
        EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), c.expected) << c.recordClears;
    }
}

TEST_F(CloudTextTest, AnEmptyRecordUploadsTheDeviceTextAndRefreshesTheHome) {
    save()->fnFaceBookDataCompare("");
    ASSERT_EQ(writes(), 1);
    const auto call = javaCalls("fnFirebaseRealTimeDBWriteJNI")[0];
    EXPECT_EQ(call.args[0], kToken);
    EXPECT_EQ(call.args[1], save()->fnCloudDataCreate());
    EXPECT_EQ(disconnects(), 1);

    // A null text ends the merge at once.
    harness().clearJournals();
    save()->fnFaceBookDataCompare(nullptr);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(disconnects(), 0);
}

TEST_F(CloudTextTest, OutsideTextIsParsedStrictly) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;  // the items kept, in order
    };
    const Case cases[] = {
        {"StarCount!7_CoinCount!abc_StarCount!9_", {"StarCount"}},          // bad integer stops
        {"StarCount!7_!!x_StarCount!9_", {"StarCount"}},                    // no key stops
        {"StarCount!7_Star!Count!9_CoinCount!1_", {"StarCount"}},           // two "!" stop
        {"StarCount!7_NoSeparator_CoinCount!1_", {"StarCount"}},            // no "!" stops
        {"Evil!5_StarCount!4_", {"StarCount"}},                             // unknown key skipped
        {"BoosterCount!1#2#3#_OpenInfo!(1#2#0)_", {"BoosterCount", "OpenInfo"}},
        {"BoosterCount!1%s#_StarCount!4_", {}},                             // bad stored text stops
        {"CoinCount!99999999999_", {}},                                     // out of range
        {"__CanGetReward!true___GameClearCount!-3_", {"CanGetReward", "GameClearCount"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> keys;
        for (const auto& item : UserSaveData::fnCloudDataParse(c.text)) keys.push_back(item.czTitle);
        EXPECT_EQ(keys, c.keys) << c.text;
    }
    EXPECT_TRUE(UserSaveData::fnCloudDataParse(std::string(300 * 1024, '_')).empty());

    // Merging a text with a foreign key writes nothing under it.
    save()->fnFaceBookDataCompare("Evil!5_GameClearCount!50_StarCount!4_");
    EXPECT_FALSE(platform::store().has("Evil"));
    EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 4);
}

TEST_F(CloudTextTest, TheLoginTokenIsNeverLogged) {
    save()->fnFaceBookDataCompare("");
    save()->fnFaceBookDataCompare("GameClearCount!0_");
    for (const auto& line : logSince()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

}  // namespace
