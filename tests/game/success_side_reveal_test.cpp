// The side reveals of the level-clear screen's go-home tap: for each table of feature states the
// features just reached are set introduced (saved), their buttons get the next free slot of their
// side, and a first-open flight then a feature popup are queued; introduced features keep their
// slots, unreached ones take none. Also the beginner pack's three-day offer, the propeller's log
// lines (its button named by HUD id 23), the popups playing before the flights at home, and the
// queued events' priorities.
//
// Clears are driven as the level-clear popup tests do: the popup is opened over level 1 with the
// clear count set, shown to its go-home button, and tapped; the queue is read straight away.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "queued_events.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::Queued;

using platform::Vec2;

constexpr int kFps = 60;
constexpr float kH = 720.f;
constexpr float kUntouchedY = -1234.f;
constexpr int kPopupPriority = 6;
constexpr int kFlightPriority = 5;
constexpr int kStarFlightPriority = 10;

struct Side {
    DataInfo::eOpenInfo feature;
    eUI_TYPE button;
    ePOPUPTYPE popup;
};
// Left then right, each in its walk order.
const Side kFeatures[] = {
    {DataInfo::OPEN_DAILY_ADS, UI_TYPE_DAILY_ADS_BTN, POPUP_ADS_EVENT},
    {DataInfo::OPEN_SPECIAL_PACK, UI_TYPE_SPECIAL_PACK_BTN, POPUP_SPECIAL_PACK},
    {DataInfo::OPEN_PIGGY_BANK, UI_TYPE_PIGGY_BANK_BTN, POPUP_PIGGY_BANK},
    {DataInfo::OPEN_BASKET, UI_TYPE_SPECIAL_BASKET_BTN, POPUP_BASKET},
    {DataInfo::OPEN_BEGINNERS_PACK, UI_TYPE_BEGINNER_PACK_BTN, POPUP_BEGINNERS_PACK},
    {DataInfo::OPEN_MAGIC_PASS, UI_TYPE_MAGIC_PASS_BTN, POPUP_MAGIC_PASS_GUIDE},
    {DataInfo::OPEN_PROPELLER, UI_TYPE_PROPELLER_BTN, POPUP_PROPELLER},
};

class SideRevealTest : public velmora::test::GameFixture {
protected:
    void SetUp() override { ASSERT_TRUE(bootLevel()); }

    bool bootLevel(const velmora::test::GameBootOptions& options = velmora::test::GameBootOptions()) {
        if (!bootGame(options)) return false;
        runToTitleEnd();
        step(kFps * 8);
        ui()->CloseAllPopup();
        step(kFps * 2);
        // The task lesson that the way home starts would hold the home events these tests watch.
        unlock()->SetFinishEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN, true);
        return !ui()->IsOpenPopup();
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static UserSaveData* save() { return UserSaveData::PeekInstance(); }
    static DataInfo* unlock() { return UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO); }
    static EventManager* events() { return EventManager::GetInstance(); }
    static UIBaseBtn* button(eUI_TYPE id) { return ui()->FindUIBtn(id); }

    // The clear count the tap sees (the won level's clear included) and which side features
    // count as introduced.
    void prepare(int clears, const std::set<DataInfo::eOpenInfo>& introduced) {
        m_clearsAtTap = clears + 1;
        save()->SetGameClearCount(clears);
        for (const Side& s : kFeatures) unlock()->SetFinishEventInfo(s.feature, introduced.count(s.feature) > 0);
    }

    // Shows the popup to its go-home button, marks every side button untouched, then taps.
    void showAndTap() {
        auto* p = dynamic_cast<UISuccessPopup*>(ui()->OpenPopup(POPUP_SUCCESS));
        ASSERT_NE(p, nullptr);
        step(static_cast<int>(5.5 * kFps));
        events()->PopAllEvent();
        for (const Side& s : kFeatures) {
            UIBaseBtn* b = button(s.button);
            ASSERT_NE(b, nullptr);
            b->setSrcPosition(Vec2(b->getSrcPosition().x, kUntouchedY));
            b->setDestPosition(Vec2(b->getDestPosition().x, kUntouchedY));
        }
        // The show books a level once: a later show of the same board level is given its count.
        save()->SetGameClearCount(m_clearsAtTap);
        m_tapMark = logMark();
        m_statesAtTap.clear();
        for (const Side& s : kFeatures) m_statesAtTap.push_back(unlock()->CheckEventInfo(s.feature));
        p->touchEvent(p->getGoHomeBtn(), platform::ui::kTouchEnded);
    }

    static std::vector<Queued> drain() { return velmora::test::drainQueuedEvents(); }

    // The slot a button took at the tap (its y read back as H - h / 2 - d), 0 when untouched.
    static float slotOf(eUI_TYPE id) {
        UIBaseBtn* b = button(id);
        const float y = b->getDestPosition().y;
        EXPECT_FLOAT_EQ(b->getSrcPosition().y, y);
        if (y == kUntouchedY) return 0.f;
        return kH - b->contentSize().height / 2.f - y;
    }

    int m_clearsAtTap = 0;
    std::size_t m_tapMark = 0;
    std::vector<int> m_statesAtTap;
};

// One clear: the clear count before it, the features already introduced, and the slot each
// feature's button must take (0: no reveal).
struct WalkCase {
    const char* name;
    int clears;
    std::set<DataInfo::eOpenInfo> introduced;
    std::vector<float> slots;  // in kFeatures order
};

TEST_F(SideRevealTest, TheWalkIntroducesJustReachedFeaturesIntoTheNextFreeSlotOfTheirSide) {
    using D = DataInfo;
    // Open levels: piggy bank and basket 2, beginner pack and magic pass 3, daily ads 4, special
    // pack 5, propeller 6.
    const std::vector<WalkCase> cases = {
        {"daily ads just reached", 3,
         {D::OPEN_BEGINNERS_PACK, D::OPEN_SPECIAL_PACK, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_MAGIC_PASS,
          D::OPEN_PROPELLER},
         {90, 0, 0, 0, 0, 0, 0}},
        {"piggy bank and basket reached at one clear", 1, {}, {0, 0, 90, 200, 0, 0, 0}},
        {"piggy bank just reached, the basket introduced before", 1, {D::OPEN_BASKET}, {0, 0, 90, 0, 0, 0, 0}},
        {"daily ads, special pack and piggy bank open, basket reached", 19,
         {D::OPEN_BEGINNERS_PACK, D::OPEN_SPECIAL_PACK, D::OPEN_DAILY_ADS, D::OPEN_PIGGY_BANK, D::OPEN_MAGIC_PASS,
          D::OPEN_PROPELLER},
         {0, 0, 0, 420, 0, 0, 0}},
        {"two features of the left at one clear", 17,
         {D::OPEN_BEGINNERS_PACK, D::OPEN_SPECIAL_PACK, D::OPEN_BASKET, D::OPEN_MAGIC_PASS, D::OPEN_PROPELLER},
         {90, 0, 310, 0, 0, 0, 0}},
        {"three features of the left at one clear", 17,
         {D::OPEN_BEGINNERS_PACK, D::OPEN_BASKET, D::OPEN_MAGIC_PASS, D::OPEN_PROPELLER}, {90, 200, 310, 0, 0, 0, 0}},
        {"the whole left side at one clear", 4, {D::OPEN_BEGINNERS_PACK, D::OPEN_MAGIC_PASS},
         {90, 200, 310, 420, 0, 0, 0}},
        {"special pack behind the daily ads", 24,
         {D::OPEN_BEGINNERS_PACK, D::OPEN_DAILY_ADS, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_MAGIC_PASS,
          D::OPEN_PROPELLER},
         {0, 200, 0, 0, 0, 0, 0}},
        {"beginner pack and magic pass at one clear", 2, {D::OPEN_PIGGY_BANK, D::OPEN_BASKET},
         {0, 0, 0, 0, 90, 200, 0}},
        {"special pack just reached", 4,
         {D::OPEN_BEGINNERS_PACK, D::OPEN_DAILY_ADS, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_MAGIC_PASS},
         {0, 200, 0, 0, 0, 0, 0}},
        {"both packs, one a side, at one clear", 9,
         {D::OPEN_DAILY_ADS, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_MAGIC_PASS, D::OPEN_PROPELLER},
         {0, 200, 0, 0, 90, 0, 0}},
        {"every feature but the propeller at one clear", 9, {D::OPEN_PROPELLER}, {90, 200, 310, 420, 90, 200, 0}},
        {"the whole right side at one clear", 5,
         {D::OPEN_DAILY_ADS, D::OPEN_PIGGY_BANK, D::OPEN_SPECIAL_PACK, D::OPEN_BASKET}, {0, 0, 0, 0, 90, 200, 310}},
        {"propeller below the beginner pack and the magic pass", 29,
         {D::OPEN_DAILY_ADS, D::OPEN_SPECIAL_PACK, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_BEGINNERS_PACK,
          D::OPEN_MAGIC_PASS},
         {0, 0, 0, 0, 0, 0, 310}},
        {"beginner pack and propeller at one clear", 29,
         {D::OPEN_DAILY_ADS, D::OPEN_SPECIAL_PACK, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_MAGIC_PASS},
         {0, 0, 0, 0, 90, 0, 310}},
        {"magic pass between two introduced features", 34,
         {D::OPEN_DAILY_ADS, D::OPEN_SPECIAL_PACK, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_BEGINNERS_PACK,
          D::OPEN_PROPELLER},
         {0, 0, 0, 0, 0, 200, 0}},
        {"everything introduced", 39,
         {D::OPEN_DAILY_ADS, D::OPEN_SPECIAL_PACK, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_BEGINNERS_PACK,
          D::OPEN_PROPELLER, D::OPEN_MAGIC_PASS},
         {0, 0, 0, 0, 0, 0, 0}},
        {"nothing reached", 0, {}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui()->CloseAllPopup();
        step(kFps);
        prepare(c.clears, c.introduced);
        showAndTap();
        const std::vector<int> before = m_statesAtTap;
        const std::vector<Queued> queued = drain();
        std::size_t revealed = 0;
        for (std::size_t i = 0; i < std::size(kFeatures); ++i) {
            const Side& s = kFeatures[i];
            SCOPED_TRACE(testing::Message() << "feature " << s.feature);
            EXPECT_FLOAT_EQ(slotOf(s.button), c.slots[i]);
            if (c.slots[i] > 0.f) {
                ++revealed;
                EXPECT_EQ(before[i], 1);
                EXPECT_EQ(unlock()->CheckEventInfo(s.feature), 2);
            } else {
                EXPECT_EQ(unlock()->CheckEventInfo(s.feature), before[i]) << "a feature not revealed keeps its state";
            }
        }
        std::size_t popups = 0, flights = 0;
        for (const Queued& q : queued) {
            if (q.priority != kPopupPriority && q.priority != kFlightPriority) continue;
            (q.priority == kPopupPriority ? popups : flights)++;
            EXPECT_TRUE(q.sequenceSlot);
            EXPECT_EQ(q.tag, -1);
            EXPECT_FLOAT_EQ(q.before, 0.f);
            EXPECT_FLOAT_EQ(q.after, q.priority == kFlightPriority ? 2.5f : 0.f);
            EXPECT_TRUE(q.waitPopup);
        }
        EXPECT_EQ(popups, revealed);
        EXPECT_EQ(flights, revealed);
    }
}

TEST_F(SideRevealTest, TheIntroducedStateIsSavedAndAnIntroducedFeatureIsNotRevealedAgain) {
    // The clear that reaches the daily ads (4), the other features reached by then introduced.
    prepare(3, {DataInfo::OPEN_BEGINNERS_PACK, DataInfo::OPEN_PIGGY_BANK, DataInfo::OPEN_BASKET,
                DataInfo::OPEN_MAGIC_PASS});
    showAndTap();
    drain();
    EXPECT_EQ(unlock()->CheckEventInfo(DataInfo::OPEN_DAILY_ADS), 2);
    ASSERT_TRUE(restartGame());
    // No daily reward on this launch: its claim's overlay would wait for a tap and hold the
    // go-home tap back.
    UserSaveData::PeekDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
    runToTitleEnd();
    step(kFps * 8);
    ui()->CloseAllPopup();
    step(kFps * 2);
    EXPECT_EQ(unlock()->CheckEventInfo(DataInfo::OPEN_DAILY_ADS), 2);
    // The next clear walks past it: it keeps slot 90 and nothing is queued for it.
    prepare(4, {DataInfo::OPEN_BEGINNERS_PACK, DataInfo::OPEN_SPECIAL_PACK, DataInfo::OPEN_DAILY_ADS,
                DataInfo::OPEN_PIGGY_BANK, DataInfo::OPEN_BASKET, DataInfo::OPEN_MAGIC_PASS});
    showAndTap();
    const std::vector<Queued> queued = drain();
    // The tap was taken (the star flight is queued), and it queued no reveal.
    auto count = [&queued](int priority) {
        return std::count_if(queued.begin(), queued.end(), [priority](const Queued& q) { return q.priority == priority; });
    };
    EXPECT_EQ(count(kStarFlightPriority), 1);
    EXPECT_EQ(count(kPopupPriority), 0);
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_DAILY_ADS_BTN), 0.f);
}

TEST_F(SideRevealTest, TheBeginnerPackIntroductionStartsItsThreeDayOffer) {
    // The clear that reaches the beginner pack's open level (3).
    prepare(2, {});
    const long long now = platform::clock::nowSeconds();
    showAndTap();
    drain();
    const int end = platform::store().getInt("BeginnersPackRemainTimeStamp", 0);
    EXPECT_GE(end, now + 259200);
    EXPECT_LE(end, now + 259200 + 10);  // the show's few seconds
    // A clear that introduces nothing on the right (only features of the left) leaves the offer's
    // end alone.
    platform::clock::advanceMicros(60LL * 1000000);
    prepare(4, {DataInfo::OPEN_BEGINNERS_PACK, DataInfo::OPEN_MAGIC_PASS});
    showAndTap();
    drain();
    EXPECT_EQ(platform::store().getInt("BeginnersPackRemainTimeStamp", 0), end);
}

TEST_F(SideRevealTest, ThePropellerTurnLogsTheClearCountItsStateAndItsButtonsHudId) {
    using D = DataInfo;
    prepare(29, {D::OPEN_DAILY_ADS, D::OPEN_SPECIAL_PACK, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_BEGINNERS_PACK,
                 D::OPEN_MAGIC_PASS});
    showAndTap();
    drain();
    EXPECT_EQ(logStartingWith("[Propeller Log]", m_tapMark),
              (std::vector<std::string>{"[Propeller Log] GameClearCount: 30", "[Propeller Log] IsPropellerOpen?: 1",
                                        "[Propeller Log] IsPropellerOpen?: 2",
                                        "[Propeller Log] ProPellerBtnAdress: 23"}));
    // Once introduced: the count and the state only.
    ui()->CloseAllPopup();
    step(kFps);
    prepare(31, {D::OPEN_DAILY_ADS, D::OPEN_SPECIAL_PACK, D::OPEN_PIGGY_BANK, D::OPEN_BASKET, D::OPEN_BEGINNERS_PACK,
                 D::OPEN_PROPELLER, D::OPEN_MAGIC_PASS});
    showAndTap();
    drain();
    EXPECT_EQ(logStartingWith("[Propeller Log]", m_tapMark),
              (std::vector<std::string>{"[Propeller Log] GameClearCount: 32", "[Propeller Log] IsPropellerOpen?: 2"}));
}

TEST_F(SideRevealTest, TheRevealEventsRankBelowTheFlightsAndAboveTheStartButtonChange) {
    prepare(17, {DataInfo::OPEN_BEGINNERS_PACK, DataInfo::OPEN_SPECIAL_PACK, DataInfo::OPEN_BASKET,
                 DataInfo::OPEN_MAGIC_PASS, DataInfo::OPEN_PROPELLER});
    showAndTap();
    std::vector<int> order;
    for (const Queued& q : drain()) order.push_back(q.priority);
    // The review (from 18 clears), star and coin flights, two popups, two flights, the magic pass
    // point (the pass is introduced and the sample season runs), start button.
    EXPECT_EQ(order, (std::vector<int>{13, 10, 8, 6, 6, 5, 5, 3, 1}));
}

TEST_F(SideRevealTest, AtHomeBothPopupsPlayFirstThenTheButtonsFlyToTheirSlots) {
    prepare(17, {DataInfo::OPEN_BEGINNERS_PACK, DataInfo::OPEN_SPECIAL_PACK, DataInfo::OPEN_BASKET,
                 DataInfo::OPEN_MAGIC_PASS, DataInfo::OPEN_PROPELLER});
    const std::size_t mark = logMark();
    showAndTap();
    // Close every popup that opens, recording the feature popups in the order they came.
    std::vector<ePOPUPTYPE> opened;
    std::vector<std::size_t> flightLinesWhenOpened;
    for (int frame = 0; frame < kFps * 40; ++frame) {
        step();
        for (ePOPUPTYPE type : {POPUP_ADS_EVENT, POPUP_PIGGY_BANK}) {
            if (ui()->IsOpenPopup(type) && (opened.empty() || opened.back() != type)) {
                opened.push_back(type);
                flightLinesWhenOpened.push_back(logStartingWith("[Propeller Log] Seq Start", mark).size());
            }
        }
        if (ui()->IsOpenPopup() && frame % 30 == 29) ui()->ClosePopup(false);
        if (events()->GetEventCount() == 0 && !events()->IsEventRunning() && !ui()->IsOpenPopup() && opened.size() == 2)
            break;
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    // No flight had started while the popups played.
    EXPECT_EQ(flightLinesWhenOpened, (std::vector<std::size_t>{0, 0}));
    step(kFps * 10);
    EXPECT_EQ(logStartingWith("[Propeller Log] Seq Start", mark).size(), 2u);
    // Each flight ends with both columns laid out again and the side group moved.
    EXPECT_GE(logStartingWith("[Propeller Log] MovetoDestBtn Start", mark).size(), 2u);
    for (eUI_TYPE id : {UI_TYPE_DAILY_ADS_BTN, UI_TYPE_PIGGY_BANK_BTN}) {
        UIBaseBtn* b = button(id);
        EXPECT_TRUE(b->isVisible());
        EXPECT_NEAR(b->position().y, b->getDestPosition().y, 0.5f);
    }
    EXPECT_NEAR(button(UI_TYPE_DAILY_ADS_BTN)->getDestPosition().y,
                kH - button(UI_TYPE_DAILY_ADS_BTN)->contentSize().height / 2.f - 90.f, 0.01f);
    // The piggy bank below the special pack, introduced before.
    EXPECT_NEAR(button(UI_TYPE_PIGGY_BANK_BTN)->getDestPosition().y,
                kH - button(UI_TYPE_PIGGY_BANK_BTN)->contentSize().height / 2.f - 310.f, 0.01f);
}

TEST_F(SideRevealTest, WithAnEmptyOpenTableNoFeatureTakesASlotOrIsRevealed) {
    velmora::test::GameBootOptions options;
    options.assetOverrides["data/open_level/open_level.csv"] = "event_index,open_level\n";
    ASSERT_TRUE(bootLevel(options));
    EXPECT_EQ(unlock()->CheckEventInfo(DataInfo::OPEN_DAILY_ADS), 3);
    m_clearsAtTap = 40;
    showAndTap();
    const std::vector<Queued> queued = drain();
    for (const Queued& q : queued) {
        EXPECT_NE(q.priority, kPopupPriority);
        EXPECT_NE(q.priority, kFlightPriority);
    }
    for (const Side& s : kFeatures) EXPECT_FLOAT_EQ(slotOf(s.button), 0.f);
}

}  // namespace
