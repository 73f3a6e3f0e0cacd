// The one-pass reveal of the side features (the HUD's and the level-clear screen's checkOpenHud):
// only features just reached are set introduced, their buttons shown and their introductions
// queued (priority 1, waiting for popups; the special pack at the clear screen gets the side
// reveal's flight and popup instead); the beginner pack starts its offer; a second pass finds
// nothing left to introduce.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/kvstore.h"
#include "popups/level/UISuccessPopup.h"
#include "queued_events.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::Queued;
constexpr int kFps = 60;
constexpr int kIntroductionPriority = 1;
constexpr int kSidePopupPriority = 6;
constexpr int kSideFlightPriority = 5;

struct Feature {
    DataInfo::eOpenInfo feature;
    eUI_TYPE button;
};
const Feature kWalked[] = {
    {DataInfo::OPEN_SPECIAL_PACK, UI_TYPE_SPECIAL_PACK_BTN}, {DataInfo::OPEN_BEGINNERS_PACK, UI_TYPE_BEGINNER_PACK_BTN},
    {DataInfo::OPEN_BASKET, UI_TYPE_SPECIAL_BASKET_BTN},     {DataInfo::OPEN_DAILY_ADS, UI_TYPE_DAILY_ADS_BTN},
    {DataInfo::OPEN_PIGGY_BANK, UI_TYPE_PIGGY_BANK_BTN},
};

class FeatureRevealTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(kFps * 8);
        UIManager::GetInstance()->CloseAllPopup();
        step(kFps * 2);
        velmora::test::drainQueuedEvents();
    }
    static DataInfo* unlock() { return UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO); }

    // Clears and introduced features; every walked button hidden first.
    void prepare(int clears, const std::set<DataInfo::eOpenInfo>& introduced) {
        UserSaveData::PeekInstance()->SetGameClearCount(clears);
        for (const Feature& f : kWalked) {
            unlock()->SetFinishEventInfo(f.feature, introduced.count(f.feature) > 0);
            if (UIBaseBtn* b = UIManager::GetInstance()->FindUIBtn(f.button)) b->setVisible(false);
        }
    }
};

struct RevealCase {
    const char* name;
    int clears;
    std::set<DataInfo::eOpenInfo> introduced;
    std::set<DataInfo::eOpenInfo> revealed;
};

// Open levels: piggy bank and basket 2, beginner pack 3, daily ads 4, special pack 5.
const std::vector<RevealCase> kCases = {
    {"nothing reached", 0, {}, {}},
    {"basket and piggy bank reached", 2, {}, {DataInfo::OPEN_BASKET, DataInfo::OPEN_PIGGY_BANK}},
    {"beginner pack reached, the others of level 2 introduced", 3, {DataInfo::OPEN_BASKET, DataInfo::OPEN_PIGGY_BANK},
     {DataInfo::OPEN_BEGINNERS_PACK}},
    {"all five reached", 5, {},
     {DataInfo::OPEN_SPECIAL_PACK, DataInfo::OPEN_BEGINNERS_PACK, DataInfo::OPEN_BASKET, DataInfo::OPEN_DAILY_ADS,
      DataInfo::OPEN_PIGGY_BANK}},
};

void expectRevealed(const RevealCase& c, const std::vector<int>& before) {
    for (std::size_t i = 0; i < std::size(kWalked); ++i) {
        const Feature& f = kWalked[i];
        SCOPED_TRACE(testing::Message() << "feature " << f.feature);
        const bool revealed = c.revealed.count(f.feature) > 0;
        EXPECT_EQ(UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO)->CheckEventInfo(f.feature), revealed ? 2 : before[i]);
        UIBaseBtn* b = UIManager::GetInstance()->FindUIBtn(f.button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isVisible(), revealed);
    }
}

TEST_F(FeatureRevealTest, TheHudRevealIntroducesOnlyReachedFeaturesEachWithOneWaitingEvent) {
    MainHud* hud = UIManager::GetInstance()->getMainHud();
    ASSERT_NE(hud, nullptr);
    for (const RevealCase& c : kCases) {
        SCOPED_TRACE(c.name);
        prepare(c.clears, c.introduced);
        std::vector<int> before;
        for (const Feature& f : kWalked) before.push_back(unlock()->CheckEventInfo(f.feature));
        hud->checkOpenHud();
        expectRevealed(c, before);
        const std::vector<Queued> queued = velmora::test::drainQueuedEvents();
        ASSERT_EQ(queued.size(), c.revealed.size());
        for (const Queued& q : queued) {
            EXPECT_EQ(q.priority, kIntroductionPriority);
            EXPECT_TRUE(q.waitPopup);
        }
        // A second pass finds every feature introduced or not reached.
        hud->checkOpenHud();
        EXPECT_TRUE(velmora::test::drainQueuedEvents().empty());
    }
}

TEST_F(FeatureRevealTest, TheClearScreenRevealGivesTheSpecialPackTheSideRevealEvents) {
    auto* popup = dynamic_cast<UISuccessPopup*>(UIManager::GetInstance()->OpenPopup(POPUP_SUCCESS));
    ASSERT_NE(popup, nullptr);
    step(kFps);
    velmora::test::drainQueuedEvents();
    const RevealCase& all = kCases.back();
    prepare(all.clears, all.introduced);
    std::vector<int> before;
    for (const Feature& f : kWalked) before.push_back(unlock()->CheckEventInfo(f.feature));
    popup->checkOpenHud();
    expectRevealed(all, before);
    std::multiset<int> priorities;
    for (const Queued& q : velmora::test::drainQueuedEvents()) priorities.insert(q.priority);
    // Four introductions and the special pack's flight and popup.
    EXPECT_EQ(priorities, (std::multiset<int>{kIntroductionPriority, kIntroductionPriority, kIntroductionPriority,
                                              kIntroductionPriority, kSideFlightPriority, kSidePopupPriority}));
    // The beginner pack's introduction starts its offer clock.
    EXPECT_GT(platform::store().getInt("BeginnersPackRemainTimeStamp", 0), 0);
}

}  // namespace
