// The side gauges: the basket and daily-ads bars follow their count every frame while visible; the
// magic-pass and propeller rings queue their fills as home events (priority 3 and 4, waiting while
// a popup is open), level the pass up or hand out the propeller reward when full, and count a zero
// condition or need as full, logged once; a tap on any gauge only clicks.
//
// Every test starts at a quiet home after a launch with saved clears. The event topics are driven
// through a stand-in topic that each gauge under test reads in place of the save holder's, so the
// cases set the exact counts, stages and seasons they need.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/runner_save.h"
#include "common/CustomLabel.h"
#include "events/UIPropellerPopup.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UISideGauges.h"
#include "platform/object.h"
#include "platform/progress.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using platform::ui::TextureSource;

constexpr int kClears = 40;
// Long enough for the launch to play out. SetUp asserts that no popup is open and no event runs
// after these frames, so too small a number fails there and not inside a case.
constexpr int kFramesToQuietHome = 60 * 6;
// Enough frames for a queued 1-second fill to start and end.
constexpr int kFillFrames = 60 * 2;
// Frames stepped before a tap whose click is counted, so that an earlier play of the same sound
// does not hide the new one.
constexpr int kPastSoundInterval = 10;

// One topic that answers every event operation the gauges use from the values a case sets.
class StandInTopic : public DataInfo {
public:
    // The constructor is private, so a topic is made here. The fixture keeps the result in a Ref;
    // the gauges hold a plain pointer to it.
    static StandInTopic* make() { return static_cast<StandInTopic*>(finishCreate(new StandInTopic())); }
    const char* typeName() const override { return "StandInTopic"; }

    // Bars.
    int basketStack = 0;
    int adsCount = 0;
    int GetBasketStack() override { return basketStack; }
    int GetAdsCount() override { return adsCount; }

    // Magic pass.
    std::optional<tagMAGIC_PASS_REWARD> stage;
    std::optional<tagMAGIC_PASS_PERIOD> season;
    // The pass levels up when this number equals the index of the current season.
    int fewTimes = 0;
    bool rewardPass = false;
    // Each stage update as (order, state), in call order, so a case can check the sequence as well
    // as the values.
    std::vector<std::pair<int, int>> stageUpdates;
    int passSaves = 0;
    // Hands out the address of the stored stage, so a state written later is seen at the next
    // read. An empty optional answers null, which stands for having no current stage.
    tagMAGIC_PASS_REWARD* fnCurrentMagicPassInfo() override { return stage ? &*stage : nullptr; }
    tagMAGIC_PASS_PERIOD* fnGetMagicPassCurrentTermInfo(bool) override { return season ? &*season : nullptr; }
    int GetMagicPassFewTimes() override { return fewTimes; }
    void SetRewardPass(bool reward) override { rewardPass = reward; }
    // Records the call and also applies it when the order is that of the stored stage. With stage
    // 4 stored, (4, 3) changes its state to 3, while (5, 1) is recorded and leaves the stored
    // stage alone.
    void fnMagicPassRewardStageUpdate(int order, eMAGIC_PASS_REWARD_TYPE state) override {
        stageUpdates.emplace_back(order, static_cast<int>(state));
        if (stage && stage->nOrder == order) stage->eState = state;
    }
    void fnMagicPassSave() override { ++passSaves; }

    // Propeller.
    bool allClear = false;
    std::optional<tagPROPELLEREVENTPERIOD> period;
    std::optional<tagPROPELLEREVENTREWARDINFO> reached;  // GetPropellerEventRewardInfo(1)
    std::optional<tagPROPELLEREVENTREWARDINFO> working;  // GetPropellerEventRewardInfo(0)
    bool PropellerEventAllClear() override { return allClear; }
    // The pointer leads into the optional itself, so the counts a gauge writes through it are the
    // ones a case reads back from the period afterwards.
    tagPROPELLEREVENTPERIOD* GetPropellerEventInfo() override { return period ? &*period : nullptr; }
    // 1 asks for the last stage reached and 0 for the stage being worked on. Either may be absent,
    // and another number answers null.
    tagPROPELLEREVENTREWARDINFO* GetPropellerEventRewardInfo(int n) override {
        if (n == 1) return reached ? &*reached : nullptr;
        if (n == 0) return working ? &*working : nullptr;
        return nullptr;
    }

private:
    StandInTopic() = default;
};

// A gauge class that reads the stand-in topic.
template <class Gauge>
class StandInGauge : public Gauge {
public:
    // The same image serves all three button states and no show strategy is given. The topic is
    // set after creation, so topic() answers null until then.
    static StandInGauge* make(const char* image, StandInTopic* topic) {
        StandInGauge* g = UIBaseBtn::createWidget<StandInGauge>(image, image, image, nullptr, TextureSource::Frame);
        if (g) g->m_pTopic = topic;
        return g;
    }

protected:
    // The one place where the gauge's source is swapped; the bar and ring logic under test stays
    // that of the Gauge class.
    DataInfo* topic() const override { return m_pTopic; }

private:
    // Not owned. The fixture's Ref keeps the topic alive while the test steps frames, in which a
    // visible bar reads it.
    StandInTopic* m_pTopic = nullptr;
};

// Lets the case tables give stage states as plain numbers: 1 current, 2 filled, 3 done.
eMAGIC_PASS_REWARD_TYPE passState(int s) { return static_cast<eMAGIC_PASS_REWARD_TYPE>(s); }

class HudSideGaugesTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        velmora::test::GameBootOptions options;
        // The clears go into the save before the launch, so the game starts up with them already
        // in place.
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        hud = UIManager::GetInstance()->getMainHud();
        ASSERT_NE(hud, nullptr);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
        // A new topic for each test, so values set by one test do not reach the next. Cases within
        // a test share it and must reset what they depend on.
        topic = StandInTopic::make();
        ASSERT_NE(topic.get(), nullptr);
    }

    // A stand-in gauge in the scene (on the HUD).
    template <class Gauge>
    StandInGauge<Gauge>* addGauge(const char* image) {
        // Added to the HUD but not registered under an id, so FindUIBtn still answers the HUD's
        // own gauge. A failure is reported with EXPECT because a gtest ASSERT cannot be used in a
        // function that returns a value; the callers assert on the result.
        auto* g = StandInGauge<Gauge>::make(image, topic.get());
        EXPECT_NE(g, nullptr);
        if (g) hud->addChild(g);
        return g;
    }

    static EventManager& events() { return *EventManager::GetInstance(); }
    static UIManager& ui() { return *UIManager::GetInstance(); }
    // Null when the popup has not been made or has been removed; the cases that use its reward
    // flag assert on it first.
    UIPropellerPopup* propellerPopup() { return dynamic_cast<UIPropellerPopup*>(ui().FindPopup(POPUP_PROPELLER)); }
    // Counts over the whole list of requests, which keeps those of earlier cases. Callers
    // therefore take the count before acting and compare the difference.
    int openRequestsOf(ePOPUPTYPE type) const {
        int n = 0;
        for (ePOPUPTYPE t : UIManager::GetInstance()->getOpenRequests()) n += t == type;
        return n;
    }
    void closePopups() {
        ui().CloseAllPopup();
        // Waits for the closing actions to end, at most 120 frames, so an action that does not
        // finish cannot hang the test. A case that starts too early would find its ring fill held
        // back in the queue.
        for (int i = 0; i < 120 && events().IsPopupActionEventRunning(); ++i) step();
        step(kPastSoundInterval);
    }

    MainHud* hud = nullptr;
    platform::Ref<StandInTopic> topic;
};

// ---- construction -------------------------------------------------------------------------------

TEST_F(HudSideGaugesTest, RegisteredGaugesCarryTheirBarRingAndLabel) {
    struct Registered {
        eUI_TYPE id;
        platform::ProgressType type;
        bool label;
    };
    const Registered cases[] = {
        {UI_TYPE_SPECIAL_BASKET_GAUGE, platform::ProgressType::Bar, true},
        {UI_TYPE_DAILY_ADS_GAUGE, platform::ProgressType::Bar, true},
        {UI_TYPE_MAGIC_PASS_GAUGE, platform::ProgressType::Radial, false},
        {UI_TYPE_PROPELLER_GAUGE, platform::ProgressType::Radial, false},
    };
    for (const Registered& c : cases) {
        SCOPED_TRACE(c.id);
        // These are the HUD's own gauges, which read the saved topics. That is why fixed
        // properties are checked here and no count or label text.
        auto* gauge = dynamic_cast<UISideGauge*>(hud->FindUIBtn(c.id));
        ASSERT_NE(gauge, nullptr);
        platform::ProgressNode* progress = gauge->getProgress();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->parent(), gauge);
        EXPECT_EQ(progress->type(), c.type);
        EXPECT_FALSE(gauge->isPressedZoom());
        // The label tells the two families apart: bars have one, rings do not. The cast to the bar
        // class must also succeed, since getLabel is reached through it.
        if (c.label) {
            auto* bar = dynamic_cast<UISideBarGauge*>(gauge);
            ASSERT_NE(bar, nullptr);
            ASSERT_NE(bar->getLabel(), nullptr);
            EXPECT_EQ(progress->sprite()->frameName(), "home_sub_gage01.png");
            EXPECT_EQ(progress->midpoint(), platform::Vec2(0.f, 0.f));
            EXPECT_FLOAT_EQ(gauge->getOriginalScale(), 1.05f);
        } else {
            EXPECT_EQ(progress->sprite()->frameName(), "home_sub_icon_gage01.png");
            EXPECT_FLOAT_EQ(progress->rotation(), 180.f);
            EXPECT_FLOAT_EQ(progress->percentage(), 0.f);
        }
    }
}

// ---- bars ---------------------------------------------------------------------------------------

struct BarCase {
    int count;
    const char* text;
    // Count divided by three, as a percentage: 2 of 3 gives 66.6667, compared with a tolerance of
    // 0.01.
    float percent;
};
const BarCase kBarCases[] = {
    {0, "0/3", 0.f},
    {1, "1/3", 33.3333f},
    {2, "2/3", 66.6667f},
    {3, "3/3", 100.f},
};

// Both bars run side by side on the same topic, with their counts set to the same value, so one
// table serves the two.
TEST_F(HudSideGaugesTest, BarsShowTheirCountOfThreeAtOnceEveryFrameWhileVisible) {
    auto* basket = addGauge<UISpecialBasketGauge>("home_sub_gage02.png");
    auto* ads = addGauge<UIDailyAdsGauge>("home_sub_gage02.png");
    ASSERT_TRUE(basket && ads);
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(c.text);
        topic->basketStack = c.count;
        topic->adsCount = c.count;
        // A single frame is enough, because a visible bar reads its count anew each frame and no
        // event has to be queued.
        step();
        for (UISideBarGauge* bar : {static_cast<UISideBarGauge*>(basket), static_cast<UISideBarGauge*>(ads)}) {
            SCOPED_TRACE(bar->typeName());
            EXPECT_EQ(bar->getLabel()->string(), c.text);
            EXPECT_NEAR(bar->getProgress()->percentage(), c.percent, 0.01f);
            // Set at once, never animated.
            EXPECT_EQ(bar->getProgress()->runningActionCount(), 0);
        }
    }

    // Hidden by its own flag: the count is not read.
    basket->setVisible(false);
    // The last table case left the bar at 3/3. Changing the stack to 1 while the bar is hidden
    // makes a stale label differ from a fresh one.
    topic->basketStack = 1;
    step();
    EXPECT_EQ(basket->getLabel()->string(), "3/3");
    EXPECT_FLOAT_EQ(basket->getProgress()->percentage(), 100.f);
    basket->setVisible(true);
    // One frame after being shown again the bar has caught up, without any call to refresh it.
    step();
    EXPECT_EQ(basket->getLabel()->string(), "1/3");
}

TEST_F(HudSideGaugesTest, TheRegisteredBasketBarFollowsTheSavedStack) {
    auto* gauge = dynamic_cast<UISideBarGauge*>(hud->FindUIBtn(UI_TYPE_SPECIAL_BASKET_GAUGE));
    ASSERT_NE(gauge, nullptr);
    DataInfo* basket = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::BASKET_INFO);
    ASSERT_NE(basket, nullptr);
    // The call with true clears the stack and each call with false adds one, so the saved stack is
    // 2 whatever the launch left: 2 / 3 is 66.67 percent.
    basket->UpdateBasketStack(true);
    basket->UpdateBasketStack(false);
    basket->UpdateBasketStack(false);
    // A hidden bar does not read its count, so the bar is made visible before the frame that
    // should update it.
    gauge->setVisible(true);
    step();
    EXPECT_EQ(gauge->getLabel()->string(), "2/3");
    EXPECT_NEAR(gauge->getProgress()->percentage(), 66.67f, 0.01f);
}

// ---- taps ---------------------------------------------------------------------------------------

TEST_F(HudSideGaugesTest, ATapOnAnyGaugeOnlyClicks) {
    const eUI_TYPE ids[] = {UI_TYPE_SPECIAL_BASKET_GAUGE, UI_TYPE_DAILY_ADS_GAUGE, UI_TYPE_MAGIC_PASS_GAUGE,
                            UI_TYPE_PROPELLER_GAUGE};
    for (eUI_TYPE id : ids) {
        SCOPED_TRACE(id);
        UIBaseBtn* gauge = hud->FindUIBtn(id);
        ASSERT_NE(gauge, nullptr);
        step(kPastSoundInterval);
        const std::size_t sounds = soundPlays("sound/OK_Btn.ogg").size();
        const std::size_t requests = ui().getOpenRequests().size();
        // These phases are accepted, hence the true answer, but play no click. The sound count is
        // compared before the ended phase, which adds exactly one.
        for (auto type : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            EXPECT_TRUE(gauge->touchEvent(gauge, type));
        }
        EXPECT_EQ(soundPlays("sound/OK_Btn.ogg").size(), sounds);
        EXPECT_TRUE(gauge->touchEvent(gauge, platform::ui::kTouchEnded));
        EXPECT_EQ(soundPlays("sound/OK_Btn.ogg").size(), sounds + 1);
        // A frame passes before the check, so a popup asked for by the tap but opened a little
        // later would be noticed too.
        step();
        EXPECT_EQ(ui().getOpenRequests().size(), requests);
        EXPECT_FALSE(ui().IsOpenPopup());
    }
}

// ---- magic pass ---------------------------------------------------------------------------------

struct PassCase {
    const char* name;
    int progress;
    int condition;
    int state;
    bool season;      // a current season exists
    int seasonIndex;  // its index; the saved season is 7
    float ringAfter;  // the ring once the fill has run
    bool levelUp;
};
constexpr int kSavedSeason = 7;
// A level-up needs all of these at once: progress equal to the condition, state 2, and a current
// season whose index is the saved one. The cases from "exactly full, stage only current" to
// "exactly full, no season" each break one of them. The ring still returns to 0 there, since that
// follows from the exact fill and not from the level-up.
const PassCase kPassCases[] = {
    {"below the condition", 1, 3, 1, true, kSavedSeason, 33.3333f, false},
    {"below, stage filled", 2, 3, 2, true, kSavedSeason, 66.6667f, false},
    {"exactly full, filled, saved season", 3, 3, 2, true, kSavedSeason, 0.f, true},
    {"exactly full, stage only current", 3, 3, 1, true, kSavedSeason, 0.f, false},
    {"exactly full, stage already done", 3, 3, 3, true, kSavedSeason, 0.f, false},
    {"exactly full, another season", 3, 3, 2, true, kSavedSeason + 1, 0.f, false},
    {"exactly full, no season", 3, 3, 2, false, 0, 0.f, false},
    // The fill aims above 100 (the ring shows it full) and has no level-up step.
    {"above the condition", 4, 3, 2, true, kSavedSeason, 100.f, false},
};

TEST_F(HudSideGaugesTest, MagicPassRingFillsToItsRatioAndLevelsUpOnlyWhenFullFilledAndInSeason) {
    auto* gauge = addGauge<UIMagicPassGauge>("home_sub_icon_gage02.png");
    ASSERT_NE(gauge, nullptr);
    for (const PassCase& c : kPassCases) {
        SCOPED_TRACE(c.name);
        DataInfo::tagMAGIC_PASS_REWARD stage;
        // Order 4 makes the expected updates easy to tell apart: 4 is finished and 5 comes next.
        stage.nOrder = 4;
        stage.nProgress = c.progress;
        stage.nCondition = c.condition;
        stage.eState = passState(c.state);
        topic->stage = stage;
        // Cleared first because the topic is shared by the cases; otherwise the case without a
        // season would still see the one set before it.
        topic->season.reset();
        if (c.season) topic->season = DataInfo::tagMAGIC_PASS_PERIOD{c.seasonIndex, 0, 0};
        topic->fewTimes = kSavedSeason;
        topic->rewardPass = false;
        topic->stageUpdates.clear();
        topic->passSaves = 0;
        // The previous case may have left the ring part full, so each case starts from an empty
        // one.
        gauge->getProgress()->setPercentage(0.f);
        const int passPopups = openRequestsOf(POPUP_MAGIC_PASS);

        gauge->RunGaugeAction();
        ASSERT_EQ(events().GetEventCount(), 1u);
        // Taken as a copy, because the event leaves the queue once the fill has run.
        const EventManager::tEvent queued = events().GetTopEvent();
        EXPECT_EQ(queued.nPriority, 3);
        EXPECT_TRUE(queued.bWaitPopup);
        EXPECT_FALSE(queued.bHold);
        EXPECT_FALSE(queued.bReleaseAnyTap);
        EXPECT_EQ(queued.fDelayBefore, 0.f);
        EXPECT_EQ(queued.fDelayAfter, 0.f);
        EXPECT_TRUE(queued.strName.empty());
        // Nothing changes before the queue runs the fill.
        EXPECT_FALSE(topic->rewardPass);

        step(kFillFrames);
        EXPECT_EQ(events().GetEventCount(), 0u);
        EXPECT_NEAR(gauge->getProgress()->percentage(), c.ringAfter, 0.01f);
        EXPECT_EQ(topic->rewardPass, c.levelUp);
        EXPECT_EQ(topic->passSaves, c.levelUp ? 1 : 0);
        EXPECT_EQ(openRequestsOf(POPUP_MAGIC_PASS), passPopups + (c.levelUp ? 1 : 0));
        if (c.levelUp) {
            // The finished stage goes to state 3 first, then the next order is opened with state
            // 1.
            EXPECT_EQ(topic->stageUpdates, (std::vector<std::pair<int, int>>{{4, 3}, {5, 1}}));
        } else {
            EXPECT_TRUE(topic->stageUpdates.empty());
        }
        // The level-up opens the pass popup. Left open, it would hold back the next case's fill,
        // which waits for popups.
        closePopups();
    }
}

TEST_F(HudSideGaugesTest, MagicPassRingWithoutAStageQueuesNothing) {
    auto* gauge = addGauge<UIMagicPassGauge>("home_sub_icon_gage02.png");
    ASSERT_NE(gauge, nullptr);
    // The topic's stage is still empty, so the gauge gets null and has no ratio to fill to.
    gauge->RunGaugeAction();
    EXPECT_EQ(events().GetEventCount(), 0u);
}

TEST_F(HudSideGaugesTest, RingFillsWaitWhileAPopupIsOpen) {
    auto* gauge = addGauge<UIMagicPassGauge>("home_sub_icon_gage02.png");
    ASSERT_NE(gauge, nullptr);
    DataInfo::tagMAGIC_PASS_REWARD stage;
    stage.nProgress = 1;
    stage.nCondition = 2;
    topic->stage = stage;
    // The popup is fully open before the fill is queued, so the wait is tested from the event's
    // first frame in the queue.
    ui().OpenPopup(POPUP_AREA);
    step(kFillFrames);
    ASSERT_TRUE(ui().IsOpenPopup());

    gauge->RunGaugeAction();
    step(kFillFrames);
    // Two seconds have passed, more than the one-second fill needs, and the event still stands in
    // the queue with the ring untouched. Waiting delays the fill and does not drop it.
    EXPECT_EQ(events().GetEventCount(), 1u);
    EXPECT_FLOAT_EQ(gauge->getProgress()->percentage(), 0.f);

    closePopups();
    step(kFillFrames);
    EXPECT_EQ(events().GetEventCount(), 0u);
    // The stage set above is 1 of 2, so the delayed fill ends at 50 percent.
    EXPECT_FLOAT_EQ(gauge->getProgress()->percentage(), 50.f);
}

// ---- propeller ----------------------------------------------------------------------------------

TEST_F(HudSideGaugesTest, PropellerRingWithEveryRewardReachedIsSetFullOnlyWhenAStageWasReached) {
    auto* gauge = addGauge<UIPropellerGauge>("home_sub_icon_gage02.png");
    ASSERT_NE(gauge, nullptr);
    struct AllClearCase {
        const char* name;
        bool stageReached;
        float ring;
    };
    const AllClearCase cases[] = {{"a stage reached", true, 100.f}, {"no stage (no period)", false, 40.f}};
    for (const AllClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        topic->allClear = true;
        topic->reached.reset();
        // With every reward reached, the ring depends on whether a reached stage exists, not on
        // its numbers.
        if (c.stageReached) topic->reached = DataInfo::tagPROPELLEREVENTREWARDINFO{3, 30, 1, 1};
        // 40 is neither empty nor full, so a ring left alone can be told from one that was set to
        // 0 or to 100.
        gauge->getProgress()->setPercentage(40.f);
        gauge->RunGaugeAction();
        // At once, with nothing queued and no popup.
        EXPECT_FLOAT_EQ(gauge->getProgress()->percentage(), c.ring);
        EXPECT_EQ(events().GetEventCount(), 0u);
        step(kFillFrames);
        EXPECT_FALSE(ui().IsOpenPopup());
        EXPECT_FLOAT_EQ(gauge->getProgress()->percentage(), c.ring);
    }
}

struct PropellerCase {
    const char* name;
    // The total collected, with the pending part already in it. The amount shown before the fill
    // is have minus pending: 14 - 2 = 12.
    int have;
    int pending;
    std::optional<int> reachedNeed;  // cumulative need of the last reached stage
    int workingNeed;                 // cumulative need of the stage being worked on
    // Expected.
    int pendingAfter;
    // How many of the pending pieces complete the stage: the need minus the amount shown before,
    // 20 - 17 = 3. It is 0 when the need is not reached.
    int completing;
    float ringAfter;  // once the fill has run
    bool reward;
};
// Needs are cumulative, so the ring works on differences: with 10 reached and 20 needed, the stage
// is 10 long and a total of 14 stands at 4 / 10. Below the need the pending count is used up at
// once. When the need is reached it is kept, and the ring ends at 0 after its full fill.
const PropellerCase kPropellerCases[] = {
    // Stage from 10 to 20; shown 12 → 14 of it: 4 / 10.
    {"below the need", 14, 2, 10, 20, 0, 0, 40.f, false},
    // First stage (none reached yet): 0 → 3 of 5.
    {"below the need, first stage", 3, 3, std::nullopt, 5, 0, 0, 60.f, false},
    // Shown 17 (7 into the stage), 8 more: 3 of them complete it; the pending count stays.
    {"reaching the need", 25, 8, 10, 20, 8, 3, 0.f, true},
    {"exactly the need", 20, 3, 10, 20, 3, 3, 0.f, true},
};

TEST_F(HudSideGaugesTest, PropellerRingShowsThePendingCountAndHandsOutTheRewardWhenTheNeedIsReached) {
    auto* gauge = addGauge<UIPropellerGauge>("home_sub_icon_gage02.png");
    ASSERT_NE(gauge, nullptr);
    // The reward is handed over through a flag on this popup, so it must exist before the first
    // case.
    UIPropellerPopup* popup = propellerPopup();
    ASSERT_NE(popup, nullptr);
    for (const PropellerCase& c : kPropellerCases) {
        SCOPED_TRACE(c.name);
        topic->allClear = false;
        DataInfo::tagPROPELLEREVENTPERIOD period;
        period.nHaveCount = c.have;
        period.nUpdataHaveCount = c.pending;
        // A value no case expects, so a completing count of 0 proves that the call wrote it and
        // did not merely leave it.
        period.nGaugeCount = 99;
        topic->period = period;
        topic->reached.reset();
        if (c.reachedNeed) topic->reached = DataInfo::tagPROPELLEREVENTREWARDINFO{1, *c.reachedNeed, 1, 1};
        topic->working = DataInfo::tagPROPELLEREVENTREWARDINFO{2, c.workingNeed, 1, 1};
        // The popup outlives the cases, and a flag left by a rewarding case would spoil the next
        // check.
        popup->setisReward(false);
        gauge->getProgress()->setPercentage(0.f);
        const int propellerPopups = openRequestsOf(POPUP_PROPELLER);

        gauge->RunGaugeAction();
        // The counts change at the call, before the fill runs.
        EXPECT_EQ(topic->period->nUpdataHaveCount, c.pendingAfter);
        EXPECT_EQ(topic->period->nGaugeCount, c.completing);
        ASSERT_EQ(events().GetEventCount(), 1u);
        const EventManager::tEvent queued = events().GetTopEvent();
        EXPECT_EQ(queued.nPriority, 4);
        EXPECT_TRUE(queued.bWaitPopup);
        EXPECT_FALSE(queued.bHold);
        EXPECT_TRUE(queued.strName.empty());
        // The counts are already changed at this point, but the reward flag and the popup wait for
        // the fill to run from the queue.
        EXPECT_FALSE(popup->getisReward());

        step(kFillFrames);
        EXPECT_EQ(events().GetEventCount(), 0u);
        EXPECT_NEAR(gauge->getProgress()->percentage(), c.ringAfter, 0.01f);
        EXPECT_EQ(popup->getisReward(), c.reward);
        EXPECT_EQ(openRequestsOf(POPUP_PROPELLER), propellerPopups + (c.reward ? 1 : 0));
        closePopups();
    }
}

TEST_F(HudSideGaugesTest, ASecondPropellerCallComputesFromTheCountsTheFirstOneChanged) {
    auto* gauge = addGauge<UIPropellerGauge>("home_sub_icon_gage02.png");
    ASSERT_NE(gauge, nullptr);
    DataInfo::tagPROPELLEREVENTPERIOD period;
    // All 4 pieces are pending, so the first call fills from 0 to 4 of 10 and sets pending to 0.
    // The second call then computes 4 - 0 = 4 as the amount already shown, and ends at the same
    // place.
    period.nHaveCount = 4;
    period.nUpdataHaveCount = 4;
    topic->period = period;
    topic->working = DataInfo::tagPROPELLEREVENTREWARDINFO{1, 10, 1, 1};

    gauge->RunGaugeAction();
    // The addition is shown by the first fill; the second shows the same 4 / 10, not 8.
    gauge->RunGaugeAction();
    EXPECT_EQ(topic->period->nUpdataHaveCount, 0);
    // The two calls are not merged: each has its own event in the queue.
    EXPECT_EQ(events().GetEventCount(), 2u);
    // The queued fills run one after the other, so the wait is doubled.
    step(kFillFrames * 2);
    EXPECT_EQ(events().GetEventCount(), 0u);
    EXPECT_NEAR(gauge->getProgress()->percentage(), 40.f, 0.01f);
    EXPECT_FALSE(ui().IsOpenPopup());
}

TEST_F(HudSideGaugesTest, PropellerRingWithoutAWorkingStageQueuesNothingButMakesThePopup) {
    auto* gauge = addGauge<UIPropellerGauge>("home_sub_icon_gage02.png");
    ASSERT_NE(gauge, nullptr);
    // The popup may already exist after the launch. Removing it first means that finding it later
    // proves the gauge made it.
    ui().RemovePopup(POPUP_PROPELLER);
    topic->period = DataInfo::tagPROPELLEREVENTPERIOD{};
    // A reached stage is given but the working one stays empty, so there is no need to measure
    // against and no fill to queue.
    topic->reached = DataInfo::tagPROPELLEREVENTREWARDINFO{1, 10, 1, 1};
    gauge->RunGaugeAction();
    EXPECT_EQ(events().GetEventCount(), 0u);
    const auto popups = ui().GetPopupContainer();
    EXPECT_EQ(popups.count(POPUP_PROPELLER), 1u);
    // The popup is made and kept in the container, but it is not shown.
    EXPECT_FALSE(ui().IsOpenPopup(POPUP_PROPELLER));
}

// ---- a zero condition or need -------------------------------------------------------------------

TEST_F(HudSideGaugesTest, AZeroConditionOrNeedCountsAsAFullGaugeLoggedOnce) {
    auto* pass = addGauge<UIMagicPassGauge>("home_sub_icon_gage02.png");
    auto* propeller = addGauge<UIPropellerGauge>("home_sub_icon_gage02.png");
    ASSERT_TRUE(pass && propeller);
    UIPropellerPopup* popup = propellerPopup();
    ASSERT_NE(popup, nullptr);
    // Log lines are counted from here on, so anything the launch wrote does not enter the totals
    // below.
    const std::size_t mark = logMark();

    // A pass stage with condition 0, filled, in the saved season: a full fill and the level-up.
    DataInfo::tagMAGIC_PASS_REWARD stage;
    stage.nOrder = 2;
    stage.nProgress = 0;
    // 0 / 0 has no value as a floating-point ratio, so the gauge must decide on full before
    // dividing. Progress and condition are also equal, which with state 2 and the saved season
    // brings the level-up.
    stage.nCondition = 0;
    stage.eState = passState(2);
    topic->stage = stage;
    topic->season = DataInfo::tagMAGIC_PASS_PERIOD{kSavedSeason, 0, 0};
    topic->fewTimes = kSavedSeason;
    pass->RunGaugeAction();
    step(kFillFrames);
    EXPECT_TRUE(topic->rewardPass);
    EXPECT_FLOAT_EQ(pass->getProgress()->percentage(), 0.f);
    closePopups();
    // Again: still full, not logged again.
    topic->stage->eState = passState(1);
    pass->RunGaugeAction();
    step(kFillFrames);
    // Both runs of the same gauge met the zero condition, yet one line stands in the log.
    EXPECT_EQ(logStartingWith("UIMagicPassGauge: ", mark).size(), 1u);
    EXPECT_FALSE(std::isnan(pass->getProgress()->percentage()));

    // A propeller stage whose need is 0 once the reached stage is taken off: full, with the reward.
    DataInfo::tagPROPELLEREVENTPERIOD period;
    period.nHaveCount = 12;
    period.nUpdataHaveCount = 2;
    topic->period = period;
    topic->reached = DataInfo::tagPROPELLEREVENTREWARDINFO{1, 10, 1, 1};
    // Both stages have the cumulative need 10, so the stage's own length is 10 - 10 = 0. The total
    // of 12 is past it, which makes this a full gauge with the reward.
    topic->working = DataInfo::tagPROPELLEREVENTREWARDINFO{2, 10, 1, 1};
    popup->setisReward(false);
    propeller->RunGaugeAction();
    step(kFillFrames);
    EXPECT_TRUE(popup->getisReward());
    EXPECT_FLOAT_EQ(propeller->getProgress()->percentage(), 0.f);
    closePopups();
    // Reaching the need keeps the pending count, so the second run meets the same zero length and
    // must add no second log line.
    propeller->RunGaugeAction();
    step(kFillFrames);
    EXPECT_EQ(logStartingWith("UIPropellerGauge: ", mark).size(), 1u);
}

}  // namespace
