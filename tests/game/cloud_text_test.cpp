/*
 * Checks the one-line text that carries a save to and from the cloud: building it from the
 * key-value store, parsing outside text, and merging a record into the device. Items have the form
 * key!value_ and are parsed as a whole, so one bad item discards the rest. A merge goes through
 * fnFaceBookDataCompare, which compares clear counts first; its outcome is read from topics,
 * stored keys, log lines and the journal of Java calls. The second fixture boots with task tables,
 * since a record's task items must also fit those.
 */
#include <string>
#include <vector>

#include "game_fixture.h"
#include "task_tables_fixture.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// Handed to the game in SetUp. The upload test expects it as the first argument of the write call,
// and the log test searches each line for it.
const char* const kToken = "secret-login-token";

// The stored keys behind the text, in the order in which the text lists them. Removing them all
// makes the integer items go out as 0 and the others as empty text.
const char* const kCloudKeys[] = {
    "OpenInfo",         "CoinCount",        "StarCount",        "BeginnersPackRemainTimeStamp",
    "BeginnersPackReOpenTimeStamp", "BeginnersPackCondition", "CurrentRewardDay", "CanGetReward",
    "CurrentTaskLevel", "SceneLevelOfTask", "TaskOpenInfo",     "BoosterCount",
    "InGameItemCount",  "AdsSkip",          "GameClearCount",   "TaskAddAction",
    "CatOpenInfo",
};

// Boots the game with a login token set, so that a merge has something to pass along when it
// uploads.
class CloudTextTest : public velmora::test::GameFixture {
protected:
    // The journals are cleared last; otherwise Java calls made during the boot would be counted by
    // writes() and disconnects().
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        game()->setFaceBookToken(kToken);
        harness().clearJournals();
    }
    UserSaveData* save() { return UserSaveData::GetInstance(); }
    // Looks the topic up on each call instead of keeping a pointer, so a check after a merge reads
    // the object the save holds at that moment.
    DataInfo* topic(UserSaveData::eDATA_INFO t) { return save()->GetDataInfo(t); }
    // Counts the uploads since the journals were last cleared, not since the last merge. A count
    // that stays the same over a second merge therefore means that merge uploaded nothing.
    int writes() const { return static_cast<int>(javaCalls("fnFirebaseRealTimeDBWriteJNI").size()); }
    int disconnects() const { return static_cast<int>(javaCalls("fnFirebaseRealTimeDBDisconnectJNI").size()); }
};

TEST_F(CloudTextTest, TextOfAnEmptyStoreHasAllSeventeenItemsInOrder) {
    // The text is built from the store, so removing the keys is enough to get the empty form; the
    // topics need no change.
    for (const char* key : kCloudKeys) platform::store().remove(key);
    EXPECT_EQ(save()->fnCloudDataCreate(),
              "OpenInfo!_CoinCount!0_StarCount!0_BeginnersPackRemainTimeStamp!0_"
              "BeginnersPackReOpenTimeStamp!0_BeginnersPackCondition!0_CurrentRewardDay!0_"
              "CanGetReward!0_CurrentTaskLevel!0_SceneLevelOfTask!_TaskOpenInfo!_BoosterCount!_"
              "InGameItemCount!_AdsSkip!0_GameClearCount!0_TaskAddAction!_CatOpenInfo!_");
    // Read back, the seven empty stored texts are dropped.
    const auto items = UserSaveData::fnCloudDataParse(save()->fnCloudDataCreate());
    // Seventeen items less the seven texts (OpenInfo, SceneLevelOfTask, TaskOpenInfo,
    // BoosterCount, InGameItemCount, TaskAddAction, CatOpenInfo) leave ten. An integer item counts
    // even when its value is 0.
    EXPECT_EQ(items.size(), 10u);
    // A saved count outside its range goes out held to it, so the device's text reads back.
    platform::store().setInt("CoinCount", -42);
    // The value is well formed, with three stocks that each end in "#", so this item now survives
    // parsing.
    platform::store().setString("BoosterCount", "2#0#5#");
    const std::string text = save()->fnCloudDataCreate();
    // The leading and trailing "_" tie the match to one whole item: -42 must go out as exactly 0.
    EXPECT_NE(text.find("_CoinCount!0_"), std::string::npos);
    EXPECT_NE(text.find("_BoosterCount!2#0#5#_"), std::string::npos);
    // The ten integer items plus BoosterCount, which is no longer empty.
    EXPECT_EQ(UserSaveData::fnCloudDataParse(text).size(), 11u);
    EXPECT_EQ(platform::store().getInt("CoinCount"), -42);  // the store keeps what it holds
}

// The clear count decides which whole side is kept. A tie goes to the device: 12 against 12 keeps
// its 3 stars and uploads, while 13 against 12 takes the record's 40 stars.
TEST_F(CloudTextTest, TheSideWithMoreClearsWins) {
    save()->SetGameClearCount(12);
    topic(UserSaveData::STAR_INFO)->SetStarCount(3);
    std::size_t mark = logMark();
    save()->fnFaceBookDataCompare("StarCount!40_GameClearCount!12_");
    EXPECT_TRUE(hasLog("Current ClearCount is Higher", mark));
    EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 3);
    EXPECT_EQ(writes(), 1);
    // Uploading the winning device text does not let go of the connection here, unlike the empty
    // record further down, which does both.
    EXPECT_EQ(disconnects(), 0);

    // A new mark, because the line logged by the first merge would otherwise still be found.
    mark = logMark();
    save()->fnFaceBookDataCompare("StarCount!40_GameClearCount!13_CanGetReward!1_");
    EXPECT_FALSE(hasLog("Current ClearCount is Higher", mark));
    EXPECT_EQ(save()->getGameClearCount(), 13);
    EXPECT_EQ(platform::store().getInt("GameClearCount"), 13);
    EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 40);
    EXPECT_TRUE(topic(UserSaveData::DAILY_REWARD_INFO)->GetCanGetReward());
    // Still the upload of the first merge: a record that wins is applied on the device and not
    // sent back.
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(disconnects(), 1);
    EXPECT_TRUE(hasLog("## Login FaceBook iTaskLevel: 1", mark));
}

// Coins have a rule of their own even when the record wins on clears. The higher amount is kept,
// unless the record has more than two hundred clears, in which case its amount is taken even if
// lower.
TEST_F(CloudTextTest, RecordCoinsWinWhenHigherOrPastTwoHundredClears) {
    struct Case {
        int deviceCoins, recordCoins, recordClears, expected;
    };
    // With 500 on the device and 300 in the record, 150 clears keep 500 and 201 clears take 300.
    // With 100 on the device, 300 is simply the higher amount.
    const Case cases[] = {{500, 300, 150, 500}, {500, 300, 201, 300}, {100, 300, 150, 300}};
    for (const Case& c : cases) {
        // Each round leaves the record's clear count behind. Without the reset the third round
        // would compare 150 with 201, the device would win and the coin rule would not be reached.
        save()->SetGameClearCount(0);
        topic(UserSaveData::COIN_INFO)->SetCoinCount(c.deviceCoins);
        save()->fnFaceBookDataCompare(("GameClearCount!" + std::to_string(c.recordClears) + "_CoinCount!" +
                                       std::to_string(c.recordCoins) + "_").c_str());
        EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), c.expected) << c.recordClears;
    }
}

// Empty text stands for an account with nothing stored yet, so the device's own text becomes the
// record. It must not be confused with a record that parses to nothing, which is refused.
TEST_F(CloudTextTest, AnEmptyRecordUploadsTheDeviceTextAndRefreshesTheHome) {
    save()->fnFaceBookDataCompare("");
    ASSERT_EQ(writes(), 1);
    const auto call = javaCalls("fnFirebaseRealTimeDBWriteJNI")[0];
    EXPECT_EQ(call.args[0], kToken);
    // The text is built again after the merge, so equality also shows that the merge left the
    // stored values as they were uploaded.
    EXPECT_EQ(call.args[1], save()->fnCloudDataCreate());
    EXPECT_EQ(disconnects(), 1);

    // A null text ends the merge at once.
    harness().clearJournals();
    // Null differs from empty text: it neither uploads nor disconnects.
    save()->fnFaceBookDataCompare(nullptr);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(disconnects(), 0);
}

// Outside text is split at "_" into items and at "!" into key and value, and each value must match
// the form of its key. An empty result covers both a refused text and a text that carries nothing.
TEST_F(CloudTextTest, OutsideTextIsParsedAllOrNothing) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;  // the items kept, in order; empty: the text is refused
    };
    // In the refused rows that start with a good StarCount, that item must vanish too.
    // "StarCount!7_CoinCount!abc_StarCount!9_" gives no items at all, rather than the first 7 or
    // the last 9.
    const Case cases[] = {
        // Well formed: kept in text order; empty stored texts and empty pieces carry nothing.
        {"BoosterCount!1#2#3#_OpenInfo!(1#2#0)(4#10#1)_", {"BoosterCount", "OpenInfo"}},
        {"__CanGetReward!true___GameClearCount!3_TaskAddAction!_", {"CanGetReward", "GameClearCount"}},
        {"SceneLevelOfTask!(0#2#1#)()()()()()()_TaskOpenInfo!1#0#0#_CatOpenInfo!(2#0)(3#2)_",
         {"SceneLevelOfTask", "TaskOpenInfo", "CatOpenInfo"}},
        {"InGameItemCount!0#0#7#1#_AdsSkip!1_BeginnersPackCondition!5_", {"InGameItemCount", "AdsSkip", "BeginnersPackCondition"}},
        // One bad item refuses the whole text, wherever it stands.
        {"StarCount!7_CoinCount!abc_StarCount!9_", {}},                 // not an integer
        {"StarCount!7_!!x_", {}},                                       // no key
        {"StarCount!7_Star!Count!9_", {}},                              // two "!"
        {"StarCount!7_NoSeparator_", {}},                               // no "!"
        {"StarCount!4_Evil!5_", {}},                                    // unknown key
        {"StarCount!4_StarCount!5_", {}},                               // repeated key
        {"StarCount!4_CoinCount!_", {}},                                // empty integer
        {"CoinCount!99999999999_", {}},                                 // out of the int range
        {"StarCount!4_CoinCount!-1_", {}},                              // negative coins
        {"GameClearCount!-3_", {}},                                     // negative count
        {"StarCount!007_", {}},                                         // leading zeros
        {"CanGetReward!2_", {}},                                        // a flag is 0 or 1
        {"AdsSkip!7_", {}},
        {"BeginnersPackCondition!6_", {}},                              // no such pack state
        {"BoosterCount!1%s#_StarCount!4_", {}},                         // foreign characters
        {"BoosterCount!1#2#_", {}},                                     // three stocks, not two
        {"BoosterCount!1#2#3#4#_", {}},
        {"BoosterCount!1#-2#3#_", {}},                                  // negative stock
        {"InGameItemCount!1#2#3#_", {}},                                // four items, not three
        {"OpenInfo!(1#2)_", {}},                                        // three numbers per item
        {"OpenInfo!(1#2#3)_", {}},                                      // the flag is 0 or 1
        {"OpenInfo!1#2#0_", {}},
        {"SceneLevelOfTask!(0#)()_", {}},                               // seven rooms
        {"TaskAddAction!(0)()()()()()()_", {}},                         // elements end with "#"
        {"TaskOpenInfo!2#_", {}},
        {"TaskOpenInfo!1#1#1#1#1#1#1#1#_", {}},                         // more than seven rooms
        {"CatOpenInfo!(3#0)(2#0)_", {}},                                // rooms ascending
        {"CatOpenInfo!(2#3)_", {}},                                     // states 0 to 2
    };
    for (const Case& c : cases) {
        std::vector<std::string> keys;
        for (const auto& item : UserSaveData::fnCloudDataParse(c.text)) keys.push_back(item.czTitle);
        // Comparing the whole key list checks the order and the number of items as well as their
        // presence.
        EXPECT_EQ(keys, c.keys) << c.text;
    }
    EXPECT_TRUE(UserSaveData::fnCloudDataParse(std::string(300 * 1024, '_')).empty());
    std::string many;
    for (int i = 0; i < 65; ++i) many += "StarCount!1_";
    EXPECT_TRUE(UserSaveData::fnCloudDataParse(many).empty());

    // The text a device builds from its own store always passes.
    save()->SetGameClearCount(4);
    // The ten integer items are there whatever the store holds; how many of the text items join
    // them depends on which are empty after the boot, hence a lower bound.
    const auto own = UserSaveData::fnCloudDataParse(save()->fnCloudDataCreate());
    EXPECT_GE(own.size(), 10u);
}

// A record is checked in full before anything is applied, and it must carry a valid clear count,
// since without one the sides cannot be compared. A refused record must not trigger an upload
// either, or the device text would replace it in the cloud.
TEST_F(CloudTextTest, AnInvalidRecordAppliesNothingAndUploadsNothing) {
    // "___" is not empty text but holds no items. It is refused like the others, whereas "" would
    // upload the device's save.
    const char* const records[] = {
        "StarCount!40_CoinCount!900_",                                  // no clear count
        "StarCount!40_GameClearCount!abc_",                             // clear count not an integer
        "StarCount!40_GameClearCount!_",
        "StarCount!40_CoinCount!900_GameClearCount!50_CurrentRewardDay!-2_",  // bad item after good ones
        "GameClearCount!50_StarCount!40_Evil!1_",
        "GameClearCount!50_StarCount!40_BoosterCount!9#9#_",
        "___",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        // The baseline is set again for each record, so that a partial merge in one round cannot
        // hide in the next.
        save()->SetGameClearCount(10);
        topic(UserSaveData::STAR_INFO)->SetStarCount(3);
        topic(UserSaveData::COIN_INFO)->SetCoinCount(100);
        // Cleared after the baseline, because SetStarCount itself writes the StarCount key and the
        // check for no writes below would see it.
        harness().clearJournals();
        const std::size_t mark = logMark();
        save()->fnFaceBookDataCompare(record);
        EXPECT_EQ(save()->getGameClearCount(), 10);
        EXPECT_EQ(platform::store().getInt("GameClearCount"), 10);
        EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 3);
        EXPECT_EQ(platform::store().getInt("StarCount"), 3);
        EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), 100);
        // An equal value would not reveal a write of 40 followed by a write of 3; the journal
        // would.
        EXPECT_TRUE(storeWrites("StarCount").empty());
        EXPECT_FALSE(platform::store().has("Evil"));
        EXPECT_EQ(writes(), 0);
        // Neither outcome of the clear count comparison may be logged, which shows that the merge
        // stopped before taking a side.
        EXPECT_FALSE(hasLog("Current ClearCount is Higher", mark));
        EXPECT_FALSE(hasLog("## Login FaceBook iTaskLevel: 1", mark));
        EXPECT_TRUE(hasLog("fnFaceBookDataCompare: invalid cloud record, nothing applied", mark));
        // The connection is still let go.
        EXPECT_EQ(disconnects(), 1);
    }
}

// Merged stocks must reach the store as text and not only the topics in memory, or a restart would
// bring the old ones back.
TEST_F(CloudTextTest, MergedBoostersAndItemsAreWrittenAndSurviveARestart) {
    save()->SetGameClearCount(1);
    save()->fnFaceBookDataCompare("GameClearCount!50_BoosterCount!2#0#5#_InGameItemCount!1#2#3#4#_");
    // "2#0#5#" is indexed from 0, so booster 2 has 5; in the same way item 3 of "1#2#3#4#" has 4.
    EXPECT_EQ(topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(2), 5);
    EXPECT_EQ(topic(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(3), 4);
    EXPECT_EQ(platform::store().getString("BoosterCount"), "2#0#5#");
    EXPECT_EQ(platform::store().getString("InGameItemCount"), "1#2#3#4#");

    // A restart that loses every write not flushed keeps them.
    ASSERT_TRUE(restartGame(false));
    EXPECT_EQ(platform::store().getString("BoosterCount"), "2#0#5#");
    EXPECT_EQ(platform::store().getString("InGameItemCount"), "1#2#3#4#");
    // The topics are fetched after the restart, so the counts below come from the save as it was
    // loaded again.
    DataInfo* boosters = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::BOOSTER_INFO);
    DataInfo* items = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::INGAME_ITEM_INFO);
    EXPECT_EQ(boosters->GetBoosterCount(0), 2);
    EXPECT_EQ(boosters->GetBoosterCount(2), 5);
    EXPECT_EQ(items->GetInGameItemCount(0), 1);
    EXPECT_EQ(items->GetInGameItemCount(3), 4);
    EXPECT_EQ(UserSaveData::GetInstance()->getGameClearCount(), 50);
}

// Runs four outcomes in turn, an empty record, a winning one, an invalid one and a losing one,
// because each can log lines of its own.
TEST_F(CloudTextTest, NeitherTheLoginTokenNorTheRecordIsLogged) {
    const std::string record = "GameClearCount!77_StarCount!123456_BoosterCount!31#41#59#_";
    const std::string bad = "GameClearCount!78_StarCount!654321_Evil!271828_";
    save()->fnFaceBookDataCompare("");
    save()->fnFaceBookDataCompare(record.c_str());
    save()->fnFaceBookDataCompare(bad.c_str());
    // 0 clears against the 77 just merged: the device wins, which is the last of the four
    // outcomes.
    save()->fnFaceBookDataCompare("GameClearCount!0_");
    EXPECT_EQ(save()->getGameClearCount(), 77);
    for (const auto& line : logSince()) {
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        // Values taken from the good and the bad record, long enough not to turn up in a log line
        // by chance.
        for (const char* value : {"123456", "31#41#59#", "654321", "271828"}) {
            EXPECT_EQ(line.find(value), std::string::npos) << line;
        }
    }
}

// Boots with known task tables, because whether a task or room number is valid depends on them and
// not on the text alone.
class CloudTaskMergeTest : public velmora::test::GameFixture {
protected:
    void SetUp() override { ASSERT_TRUE(bootGame(velmora::test::withTaskTables())); }
};

// These items are well formed for the parser; what is tested is whether their numbers exist in the
// tables. One misfit refuses the record, including its clear and star counts.
TEST_F(CloudTaskMergeTest, TaskItemsMustFitTheTaskTables) {
    struct Case {
        const char* items;  // task items of a record that wins on clears
        bool applied;
    };
    // The seven groups of SceneLevelOfTask stand for rooms 1 to 7, and a CatOpenInfo pair is
    // room#state. In the last row the cats are fine, but task 5 does not belong to room 1, so the
    // whole record goes.
    const Case cases[] = {
        {"CurrentTaskLevel!3_SceneLevelOfTask!(1#0#)(2#)()()()()(7#)_CatOpenInfo!(2#1)(3#0)(4#0)(5#0)(6#0)(7#2)_", true},
        {"TaskAddAction!(0#1#)()()()()()()_", true},
        {"CurrentTaskLevel!0_", false},                                   // rooms are 1 to 7
        {"CurrentTaskLevel!8_", false},
        {"SceneLevelOfTask!(2#)()()()()()()_", false},                    // room 1 holds tasks 0 and 1
        {"SceneLevelOfTask!()()()()()()(8#)_", false},
        {"TaskAddAction!(0#0#)()()()()()()_", false},                     // a task twice in a room
        {"CatOpenInfo!(2#1)(3#0)_", false},                               // six rooms, 2 to 7
        {"CatOpenInfo!(1#0)(2#0)(3#0)(4#0)(5#0)(6#0)_", false},
        {"CatOpenInfo!(2#0)(3#0)(4#0)(5#0)(6#0)(7#0)_SceneLevelOfTask!(5#)()()()()()()_", false},
    };
    // Rises by 100 a round while each record carries 50 more than the device: 100 meets 150, then
    // 200 meets 250. The record thus wins on clears every time, and only its task items can stop
    // it.
    int clears = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        UserSaveData* save = UserSaveData::GetInstance();
        save->SetGameClearCount(clears);
        // The star count is set in the store as well as in the topic, since the text compared
        // below is built from the store.
        platform::store().setInt("StarCount", 3);
        save->GetDataInfo(UserSaveData::STAR_INFO)->SetStarCount(3);
        const std::string before = save->fnCloudDataCreate();
        const std::size_t mark = logMark();
        // The stars stand before the task items, so a merge that applied items while reading them
        // would leave 40 in the store and change the text.
        const std::string record = "GameClearCount!" + std::to_string(clears + 50) + "_StarCount!40_" + c.items;
        save->fnFaceBookDataCompare(record.c_str());
        EXPECT_EQ(hasLog("fnFaceBookDataCompare: invalid cloud record, nothing applied", mark), !c.applied);
        if (c.applied) {
            EXPECT_EQ(save->getGameClearCount(), clears + 50);
        } else {
            EXPECT_EQ(save->fnCloudDataCreate(), before);  // nothing of the record was applied
        }
        clears += 100;
    }
    // Checked after all the rounds: the later record without SceneLevelOfTask and the refused ones
    // with a different value have left the first row's tasks in place, still in the order 1, 0.
    DataInfo* tasks = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::TASK_INFO);
    EXPECT_EQ(platform::store().getString("SceneLevelOfTask"), "(1#0#)(2#)()()()()(7#)");
    EXPECT_EQ(tasks->GetClearCat(7), 2);
}

}  // namespace
