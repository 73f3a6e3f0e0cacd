/*
 * Boots the game and checks two parts of the save data: the noon reminders and the tutorial table
 * read from a CSV asset. The reminder tests call the save data and then compare the Java calls
 * recorded in the journals, setting the wall clock first where the hour matters. The tutorial
 * tests choose the asset through the boot options, which have to be filled before bootGame, and
 * then look cells up by stage.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/clock.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::test::GameBootOptions;

// 2024-01-01 00:00:00 UTC; the zone stays UTC.
const std::int64_t kMidnight = platform::kDefaultClockStartSeconds;

// Has no SetUp, so each test boots for itself and can hand its own options to the boot.
class NotificationsTest : public velmora::test::GameFixture {
protected:
    UserSaveData* save() { return UserSaveData::GetInstance(); }
};

TEST_F(NotificationsTest, RemindersAreSetAtNoonForTheComingWeek) {
    struct Case {
        int hour, minute;
        int firstDay;
    };
    // Noon itself counts as past: 11:59 still gets a reminder for day 0, while 12:00 starts at day
    // 1.
    const Case cases[] = {{9, 30, 0}, {11, 59, 0}, {12, 0, 1}, {15, 45, 1}};
    ASSERT_TRUE(bootGame());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        const std::int64_t now = kMidnight + c.hour * 3600 + c.minute * 60;
        harness().setWall(now);
        // Drops what the boot and the earlier cases recorded, since the count below is for this
        // case alone.
        harness().clearJournals();
        save()->fnNotificationSetting();
        const auto calls = javaCalls("fnNotificationSettingJNI");
        // The last id is 7 whatever the hour, so 9:30 gives eight calls, 0 to 7, and 12:00 gives
        // seven, 1 to 7.
        ASSERT_EQ(static_cast<int>(calls.size()), 8 - c.firstDay);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const int day = c.firstDay + static_cast<int>(i);
            EXPECT_EQ(calls[i].args[0], "Velmora");
            EXPECT_FALSE(calls[i].args[1].empty());
            EXPECT_EQ(calls[i].args[2], std::to_string(day));
            // Counted from midnight and not from the current time: day 1 is kMidnight + 86400 +
            // 43200, whether it was set at 12:00 or at 15:45.
            EXPECT_EQ(calls[i].args[3], std::to_string(kMidnight + day * 86400 + 12 * 3600));
        }
    }
}

TEST_F(NotificationsTest, MessagesAreDrawnFromTheFiveTexts) {
    ASSERT_TRUE(bootGame());
    DataInfo* language = save()->GetDataInfo(UserSaveData::LANGUAGE_INFO);
    std::vector<std::string> texts;
    for (int i = 402; i <= 406; ++i) texts.push_back(language->FindLanguageByIndex(i));
    // Four rounds give more draws to look at; which text a reminder gets is left open, only that
    // it is one of the five.
    for (int round = 0; round < 4; ++round) save()->fnNotificationSetting();
    for (const auto& call : javaCalls("fnNotificationSettingJNI")) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), call.args[1]), texts.end()) << call.args[1];
    }
}

TEST_F(NotificationsTest, CancelCoversEveryReminderIdAndOffSendsNoReminder) {
    ASSERT_TRUE(bootGame());
    // Every id the reminders were set under ("0" to "7", day 0 included) is cancelled, up to
    // "28"; the hearts' own "98" and "99" are not touched.
    harness().setWall(kMidnight + 9 * 3600);
    harness().clearJournals();
    save()->fnNotificationSetting();
    // The ids are copied out now because the journal is cleared again before the cancel.
    std::vector<std::string> set;
    for (const auto& call : javaCalls("fnNotificationSettingJNI")) set.push_back(call.args[2]);
    ASSERT_EQ(set.front(), "0");
    harness().clearJournals();
    save()->fnNotificationCancel();
    std::vector<std::string> ids;
    for (const auto& call : javaCalls("fnNotificationCancelJNI")) ids.push_back(call.args[0]);
    std::vector<std::string> expected;
    for (int id = 0; id <= 28; ++id) expected.push_back(std::to_string(id));
    EXPECT_EQ(ids, expected);
    for (const std::string& id : set) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

    // With the option off the call still writes its first log line, but it stops before the second
    // and makes no Java call. The journal was last cleared before the cancel, so no earlier
    // reminder is left in it.
    save()->GetDataInfo(UserSaveData::OPTION_INFO)->SetOptionInfo(DataInfo::OPTION_NOTIFICATION, false);
    const std::size_t mark = logMark();
    save()->fnNotificationSetting();
    EXPECT_TRUE(hasLog("fnNotificationSetting", mark));
    EXPECT_FALSE(hasLog("fnNotificationSetting 2", mark));
    EXPECT_TRUE(javaCalls("fnNotificationSettingJNI").empty());
}

// ---- tutorial table ----------------------------------------------------------------------------

const char* const kTable =
    "stage,shape,shape_type,hand_action,step,use_hand,hand_start_mappos_x,hand_start_mappos_y,"
    "hand_end_mappos_x,hand_end_mappos_y,shape_pos_x,shape_pos_y,shape_size_w,shape_size_h,"
    "shape_rotation,shape_achor_x,shape_achor_y,ballon_pos_y,ballon_text\r\n"
    "3,rect,1,2,1,1,3,4,4,4,380,460,160,80,15,0.5,0.25,620,901\r\n"
    "5,circle,2,0,1,0,-1,-1,-1,-1,420,420,120,120,45,0.5,0.5,600,902\r\n"
    "3.7,-1,4,1,2,1,2.5,3,4,5,99,99,99,99,99,99,99,99,903\r\n";

TEST_F(NotificationsTest, TutorialTableGroupsRowsByStageInFileOrder) {
    GameBootOptions o;
    o.assetOverrides["data/tutorial/tutorial_info.csv"] = kTable;
    ASSERT_TRUE(bootGame(o));
    DataInfo::tagTUTORIALDATA* three = save()->fnGetTutorialDataAtStage(3);
    // Stage 3.7 in the third row is read as 3, so that row joins the first one although the row
    // for stage 5 lies between them.
    ASSERT_NE(three, nullptr);
    // A second lookup has to return the same object, and the cell count after it shows that no row
    // was added twice.
    EXPECT_EQ(save()->fnGetTutorialDataAtStage(3), three);
    ASSERT_EQ(three->vecCells.size(), 2u);
    EXPECT_EQ(save()->fnGetTutorialDataAtStage(4), nullptr);
    ASSERT_NE(save()->fnGetTutorialDataAtStage(5), nullptr);
    EXPECT_EQ(save()->fnGetTutorialDataAtStage(5)->vecCells.size(), 1u);

    const DataInfo::tagTUTORIALDATACELL* first = three->vecCells[0];
    EXPECT_EQ(first->strShape, "rect");
    EXPECT_EQ(first->nShapeType, 1);
    EXPECT_EQ(first->nHandAction, 2);
    EXPECT_TRUE(first->bUseHand);
    EXPECT_FLOAT_EQ(first->fShapePosX, 380.f);
    EXPECT_FLOAT_EQ(first->fShapeSizeH, 80.f);
    EXPECT_FLOAT_EQ(first->fShapeRotation, 15.f);
    EXPECT_FLOAT_EQ(first->fShapeAnchorY, 0.25f);
    EXPECT_FLOAT_EQ(first->fBalloonPosY, 620.f);
    EXPECT_EQ(first->nBalloonText, 901);

    // No shape: the shape fields keep the new cell's values, the hand fields are read.
    const DataInfo::tagTUTORIALDATACELL* second = three->vecCells[1];
    // The -1 in the shape column becomes an empty string, and the 99s after it are not taken over,
    // the balloon's y among them.
    EXPECT_EQ(second->strShape, "");
    EXPECT_FLOAT_EQ(second->fShapePosX, 0.f);
    EXPECT_FLOAT_EQ(second->fShapeSizeW, 0.f);
    EXPECT_FLOAT_EQ(second->fShapeRotation, 0.f);
    EXPECT_FLOAT_EQ(second->fShapeAnchorX, 0.f);
    EXPECT_FLOAT_EQ(second->fBalloonPosY, 0.f);
    EXPECT_EQ(second->nStep, 2);
    EXPECT_FLOAT_EQ(second->fHandStartMapPosX, 2.5f);
    EXPECT_FLOAT_EQ(second->fHandEndMapPosY, 5.f);
    EXPECT_EQ(second->nBalloonText, 903);
}

TEST_F(NotificationsTest, AMissingTutorialTableYieldsNull) {
    GameBootOptions o;
    o.omitAssets = {"data/tutorial/tutorial_info.csv"};
    ASSERT_TRUE(bootGame(o));
    EXPECT_EQ(save()->fnGetTutorialDataAtStage(1), nullptr);
    // Asked twice, so that a failed first read cannot leave something behind for a later lookup to
    // return.
    EXPECT_EQ(save()->fnGetTutorialDataAtStage(1), nullptr);
}

TEST_F(NotificationsTest, TheShippedTutorialTableReads) {
    ASSERT_TRUE(bootGame());
    ASSERT_NE(save()->fnGetTutorialDataAtStage(1), nullptr);
    EXPECT_EQ(save()->fnGetTutorialDataAtStage(1)->vecCells.size(), 2u);
}

}  // namespace
