// A cloud merge with the magic pass introduced makes the pass topic again from the merged save.
// The stage records the old topic handed out stay readable for the run, and a magic pass popup
// that is not open is dropped, so its next opening builds on the new topic.
#include <string>

#include "game_fixture.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

class CloudMagicPassTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(60 * 4);
        ui()->CloseAllPopup();
        step(60);
    }
    static UserSaveData* save() { return UserSaveData::GetInstance(); }
    static UIManager* ui() { return UIManager::GetInstance(); }
    static DataInfo* pass() { return save()->GetDataInfo(UserSaveData::MAGIC_PASS_INFO); }
};

TEST_F(CloudMagicPassTest, TheOldStagesOutliveTheRebuildAndAClosedPassPopupIsMadeAgain) {
    save()->SetGameClearCount(5);
    save()->GetDataInfo(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
    ASSERT_EQ(save()->GetDataInfo(UserSaveData::OPEN_INFO)->CheckEventInfo(DataInfo::OPEN_MAGIC_PASS), 2);
    DataInfo* before = pass();
    ASSERT_NE(before, nullptr);
    DataInfo::tagMAGIC_PASS_REWARD* stage = before->fnGetMagicPassInfo(1);
    ASSERT_NE(stage, nullptr);
    // The popup is made once and kept closed in the cache.
    ASSERT_NE(ui()->OpenPopup(POPUP_MAGIC_PASS), nullptr);
    step(60);
    ui()->CloseAllPopup();
    step(60);
    ASSERT_EQ(ui()->GetPopupContainer().count(POPUP_MAGIC_PASS), 1u);

    save()->fnFaceBookDataCompare("GameClearCount!9_");
    ASSERT_EQ(save()->getGameClearCount(), 9);
    DataInfo* after = pass();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_NE(after->fnGetMagicPassInfo(1), stage);
    // Reading a record of the replaced topic is still sound (the sanitizer build checks it).
    EXPECT_EQ(stage->nOrder, 1);
    EXPECT_EQ(ui()->GetPopupContainer().count(POPUP_MAGIC_PASS), 0u);
    step(60);
    ASSERT_NE(ui()->OpenPopup(POPUP_MAGIC_PASS), nullptr);
    step(60);
    EXPECT_EQ(ui()->GetPopupContainer().count(POPUP_MAGIC_PASS), 1u);
}

}  // namespace
