// The general data topics: unlock levels, options, coins and stars, boosters and items, the
// daily reward, areas and the shop table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "savedata/AreaInfo.h"
#include "savedata/BoosterInfo.h"
#include "savedata/CoinInfo.h"
#include "savedata/DailyRewardInfo.h"
#include "savedata/DataInfo.h"
#include "savedata/InAppShopInfo.h"
#include "savedata/InGameItemInfo.h"
#include "savedata/OpenInfo.h"
#include "savedata/OptionInfo.h"
#include "savedata/StarInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

#ifndef VELMORA_ASSETS_DIR
#error "game tests need VELMORA_ASSETS_DIR"
#endif

namespace {

// Hooks that start nothing when the platform launches, so a topic exists only once a test creates
// it, after preparing the store and the first-launch flag it needs.
class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

using OpenMap = std::map<DataInfo::eOpenInfo, std::pair<int, bool>>;

// A booted platform on a copy of the shipped assets, some replaced; topics are made by the test.
class TopicsTest : public ::testing::Test {
protected:
    // Builds a new harness, fills it with the shipped assets and then boots it. Keys of overrides
    // are paths relative to the asset root; an empty string gives an empty file, not an absent
    // one. A failed ASSERT here returns from boot only, so the calling test carries on after it.
    void boot(const std::map<std::string, std::string>& overrides = {},
              std::int64_t clockStart = platform::kDefaultClockStartSeconds) {
        platform::BootOptions options;
        options.clockStartSeconds = clockStart;
        // The new harness is constructed before the assignment destroys the old one. A test that
        // boots twice therefore calls teardown on the first harness before it calls boot again.
        harness = std::make_unique<platform::test::Harness>(options);
        namespace fs = std::filesystem;
        const fs::path root(VELMORA_ASSETS_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            // generic_string gives forward slashes on every system, so the name can match an
            // override key such as "data/shop/shop.csv".
            const std::string name = fs::relative(entry.path(), root).generic_string();
            if (overrides.count(name)) continue;
            // Binary mode keeps the bytes as they are, including the \r\n line ends of the tables.
            std::ifstream in(entry.path(), std::ios::binary);
            ASSERT_TRUE(harness->writeAsset(
                name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())));
        }
        // Written separately from the copy loop, so an override may also name a file that the
        // shipped assets don't have.
        for (const auto& [name, bytes] : overrides) ASSERT_TRUE(harness->writeAsset(name, bytes));
        ASSERT_TRUE(harness->boot([] { return std::make_unique<NoApp>(); }));
    }
    // The flag is static and outlives a test, so it is reset on both sides. False means a first
    // launch; tests of a later launch set it to true before they create the topic.
    void SetUp() override { DataInfo::m_NotFirstLogin = false; }
    void TearDown() override {
        // The installed test may hold a reference to a local variable of the test body, which is
        // gone by now, so it must be removed before anything asks it again.
        CoinInfo::SetRewardFlightTest(nullptr);
        // harness is null if the test never booted. Tests that already tore their harness down
        // reach this call a second time on the same object.
        if (harness) harness->teardown();
        DataInfo::m_NotFirstLogin = false;
    }

    static platform::KeyValueStore& store() { return platform::store(); }

    // The save holder (made on first use) with this many cleared levels.
    static void setClearCount(int cleared) {
        // The holder loads its state when it is made, so store values it should see have to be
        // written before the first call in a boot.
        UserSaveData* holder = UserSaveData::GetInstance();
        ASSERT_NE(holder, nullptr);
        holder->setGameClearCount(cleared);
    }

    // Compares whole lines, not parts of them, and looks through all the harness's lines, so a
    // match may come from an earlier step of the same test.
    bool logged(const std::string& text) const {
        for (const auto& line : harness->logLines()) {
            if (line.text == text) return true;
        }
        return false;
    }
    // Flushes since the last mark.
    std::size_t flushesSince(std::size_t mark) const { return harness->kvFlushes().size() - mark; }

    std::unique_ptr<platform::test::Harness> harness;
};

// ---- unlock levels -------------------------------------------------------------------------

const char* const kOpenTable = "event_index,open_level\r\n4,12\r\n0,3\r\n7,5\r\n";

// The saved text has one (number#level#flag) item per feature, ordered by number whatever the
// order of the rows: 4, 0, 7 in the table becomes 0, 4, 7.
TEST_F(TopicsTest, OpenInfoFirstLaunchSavesTheTableWithNoFlagSet) {
    boot({{"data/open_level/open_level.csv", kOpenTable}});
    const std::size_t mark = harness->kvFlushes().size();
    DataInfo* open = OpenInfo::createDataInfo();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(store().getString("OpenInfo"), "(0#3#0)(4#12#0)(7#5#0)");
    // Only a lower bound, so creation may flush more than once.
    EXPECT_GE(flushesSince(mark), 1u);
    EXPECT_EQ(open->GetEventOpenLevel(DataInfo::OPEN_BEGINNERS_PACK), 12);
    EXPECT_EQ(open->GetEventOpenLevel(DataInfo::OPEN_PIGGY_BANK), 0);  // not in the table
}

// The answers are 0 for closed, 1 for open and 2 for finished. The level is inclusive: with level
// 12, 11 clears leave the feature closed and 12 open it.
TEST_F(TopicsTest, OpenInfoCheckEventInfoFollowsClearsAndFlags) {
    boot({{"data/open_level/open_level.csv", kOpenTable}});
    DataInfo::m_NotFirstLogin = true;
    // The saved level 10 is below the table's 12. Since 11 clears still answer 0 further down, the
    // table's level must be the one in force.
    store().setString("OpenInfo", "(4#10#0)");
    DataInfo* open = OpenInfo::createDataInfo();
    ASSERT_NE(open, nullptr);
    const auto feature = DataInfo::OPEN_BEGINNERS_PACK;

    setClearCount(11);
    EXPECT_EQ(open->CheckEventInfo(feature), 0);
    setClearCount(12);
    EXPECT_EQ(open->CheckEventInfo(feature), 1);
    open->SetFinishEventInfo(feature, true);
    EXPECT_EQ(open->CheckEventInfo(feature), 2);
    EXPECT_EQ(store().getString("OpenInfo"), "(0#3#0)(4#12#1)(7#5#0)");
    // More clears don't reopen a finished feature: the flag is looked at before the level matters.
    // With the flag taken away, 40 clears against level 12 answer 1 again.
    setClearCount(40);
    EXPECT_EQ(open->CheckEventInfo(feature), 2);
    open->SetFinishEventInfo(feature, false);
    EXPECT_EQ(open->CheckEventInfo(feature), 1);
    // A number the table does not list: closed, level 0, and SetFinishEventInfo changes nothing.
    EXPECT_EQ(open->CheckEventInfo(DataInfo::OPEN_MAGIC_PASS), 0);
    // Taken after the last valid change, so the comparison below shows that the refused call left
    // the saved text alone.
    const std::string before = store().getString("OpenInfo");
    open->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
    EXPECT_TRUE(logged("Event is not exist"));
    EXPECT_EQ(store().getString("OpenInfo"), before);
    EXPECT_FALSE(open->IsEventTutoFinished(DataInfo::OPEN_MAGIC_PASS));
}

// Levels come from the table and flags from the saved text. For feature 4 the table gives 11 and
// then 12, so 12 is kept; the saved items give flag 1 and then 0, and the 1 survives. Feature 9
// has no row, so it keeps both its saved level 20 and its flag.
TEST_F(TopicsTest, OpenInfoLaterLaunchKeepsFlagsAndTakesTheTablesLevels) {
    // Feature 4 twice in the table: the later row wins. Feature 9 only in the saved text stays.
    boot({{"data/open_level/open_level.csv", "event_index,open_level\r\n4,11\r\n0,3\r\n4,12\r\n"}});
    DataInfo::m_NotFirstLogin = true;
    store().setString("OpenInfo", "(4#10#1)(4#99#0)(9#20#1)");
    DataInfo* open = OpenInfo::createDataInfo();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(store().getString("OpenInfo"), "(0#3#0)(4#12#1)(9#20#1)");
    EXPECT_TRUE(open->IsEventTutoFinished(DataInfo::OPEN_BEGINNERS_PACK));
}

// ParseOpenInfoText returns true only if the whole text was read. It stops at the first bad item
// and leaves the earlier ones in the map, so a caller can get a usable map together with a false
// result.
TEST_F(TopicsTest, OpenInfoMalformedSavedTextKeepsWhatParsedBeforeIt) {
    struct Case {
        const char* name;
        std::string text;
        OpenMap expected;
        bool complete;
    };
    // In "two numbers" the last item (7#5#0) is well formed but comes after the bad (4#12), so it
    // is lost too. A bad item adds nothing to the map, not even the numbers that did parse. An
    // empty text is complete, and a negative level is accepted as it stands.
    const std::vector<Case> cases = {
        {"well formed", "(0#3#1)(4#12#0)", {{DataInfo::eOpenInfo(0), {3, true}}, {DataInfo::eOpenInfo(4), {12, false}}}, true},
        {"empty", "", {}, true},
        {"no closing parenthesis", "(0#3#1)(4#12#0", {{DataInfo::eOpenInfo(0), {3, true}}}, false},
        {"no further opening", "(0#3#1)junk", {{DataInfo::eOpenInfo(0), {3, true}}}, false},
        {"closing before opening", ")(0#3#1)", {}, false},
        {"two numbers", "(0#3#1)(4#12)(7#5#0)", {{DataInfo::eOpenInfo(0), {3, true}}}, false},
        {"four numbers", "(4#12#0#1)", {}, false},
        {"not a number", "(0#3#1)(4#x#0)", {{DataInfo::eOpenInfo(0), {3, true}}}, false},
        {"empty number", "(4##0)", {}, false},
        {"empty item", "()", {}, false},
        {"negative level", "(4#-2#1)", {{DataInfo::eOpenInfo(4), {-2, true}}}, true},
        {"nested opening", "((0#3#1)", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh map for each case, so entries of the previous one can't slip into the
        // comparison.
        OpenMap map;
        EXPECT_EQ(OpenInfo::ParseOpenInfoText(c.text, map), c.complete);
        EXPECT_EQ(map, c.expected);
    }
}

// SetOpenInfo takes only the flags from the text it is given; the levels stay those of the table.
TEST_F(TopicsTest, OpenInfoCloudTextReplacesTheFlags) {
    boot({{"data/open_level/open_level.csv", kOpenTable}});
    DataInfo* open = OpenInfo::createDataInfo();
    ASSERT_NE(open, nullptr);
    // Items 0 and 7 are read with flag 1, but their level 1 is ignored in favour of 3 and 5. The x
    // ends the reading, so 9 is not reached and 4 gets flag 0.
    open->SetOpenInfo("(0#1#1)(7#1#1)(4#12#x)(9#2#1)");  // stops at the bad item
    EXPECT_EQ(store().getString("OpenInfo"), "(0#3#1)(4#12#0)(7#5#1)");
    // Features the text doesn't name lose their flag, so an empty text clears them all.
    open->SetOpenInfo("");
    EXPECT_EQ(store().getString("OpenInfo"), "(0#3#0)(4#12#0)(7#5#0)");
}

// A table with a header but no rows still gives a topic, but CheckEventInfo then answers 3 instead
// of 0, 1 or 2. An empty file, as in the next test, gives no topic at all.
TEST_F(TopicsTest, OpenInfoWithoutTableRowsAnswersThree) {
    boot({{"data/open_level/open_level.csv", "event_index,open_level\r\n"}});
    DataInfo::m_NotFirstLogin = true;
    DataInfo* open = OpenInfo::createDataInfo();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->CheckEventInfo(DataInfo::OPEN_START_BOOSTER_1), 3);
    EXPECT_TRUE(logged("OpenInfo Error"));
}

// With an empty table file each createDataInfo returns null, so callers have to test the pointer.
TEST_F(TopicsTest, TopicsWithoutTheirTableAreNotMade) {
    const char* const names[] = {"data/open_level/open_level.csv", "data/daily_reward/daily_reward.csv",
                                 "data/area/area.csv", "data/shop/shop.csv"};
    boot({{names[0], ""}, {names[1], ""}, {names[2], ""}, {names[3], ""}});
    // m_NotFirstLogin is false here, so a first launch would normally write this key. The refusal
    // has to come before that write, or the player's flags would be replaced.
    store().setString("OpenInfo", "(0#3#1)");
    EXPECT_EQ(OpenInfo::createDataInfo(), nullptr);
    EXPECT_EQ(store().getString("OpenInfo"), "(0#3#1)");  // nothing lost
    EXPECT_EQ(DailyRewardInfo::createDataInfo(), nullptr);
    EXPECT_EQ(AreaInfo::createDataInfo(), nullptr);
    EXPECT_TRUE(logged("Can't load"));
    EXPECT_EQ(InAppShopInfo::createDataInfo(), nullptr);
    // The shop logs a line of its own. As logged compares whole lines, the shorter "Can't load"
    // above can't satisfy this check.
    EXPECT_TRUE(logged("Can't load shop"));
}

// ---- options -------------------------------------------------------------------------------

TEST_F(TopicsTest, OptionsFirstLaunchAndRoundTrip) {
    boot();
    DataInfo* options = OptionInfo::createDataInfo();
    ASSERT_NE(options, nullptr);
    // One 0 or 1 per option in the order of their numbers, each followed by #. Social login is
    // option 0 and starts off, the other three start on; music is option 2, as the change below
    // shows.
    EXPECT_EQ(store().getString("OptionInfo"), "0#1#1#1#");
    EXPECT_FALSE(options->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));
    EXPECT_TRUE(options->GetOptionInfo(DataInfo::OPTION_NOTIFICATION));
    const std::size_t mark = harness->kvFlushes().size();
    options->SetOptionInfo(DataInfo::OPTION_MUSIC, false);
    EXPECT_EQ(store().getString("OptionInfo"), "0#1#0#1#");
    EXPECT_EQ(flushesSince(mark), 1u);
    EXPECT_FLOAT_EQ(options->GetPositionOffsetForNotchDesign(), 35.0f);

    // With the flag set, the second topic has to take its values from the saved text, where music
    // is now 0; the first-launch defaults would give 1.
    DataInfo::m_NotFirstLogin = true;
    DataInfo* again = OptionInfo::createDataInfo();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->GetOptionInfo(DataInfo::OPTION_MUSIC));
    EXPECT_TRUE(again->GetOptionInfo(DataInfo::OPTION_SOUND_EFFECT));
}

// Each text is loaded, read back and then saved again by switching music off, which shows what
// loading kept. Option 2 is changed only if the text had a piece for it.
TEST_F(TopicsTest, OptionsSavedTexts) {
    boot();
    struct Case {
        const char* saved;
        bool firstLaunch;
        std::vector<bool> values;  // options 0 to 3
        const char* afterMusicOff;
    };
    // A piece counts as on if its number isn't 0, so 7 is on and is saved as 1, while abc is off.
    // A fifth piece is kept. On a later launch "1#0#" stays two pieces long even after music is
    // set; on a first launch the absent options are filled in as on, giving "1#0#0#1#". A missing
    // last # is added on saving.
    const Case cases[] = {
        {"1#0#1#1#", false, {true, false, true, true}, "1#0#0#1#"},
        {"1#1#1#1#1#", false, {true, true, true, true}, "1#1#0#1#1#"},
        {"1#0#", false, {true, false, false, false}, "1#0#"},  // options 2 and 3 absent
        {"7#0#abc#1#", false, {true, false, false, true}, "1#0#0#1#"},
        {"1#0#", true, {true, false, true, true}, "1#0#0#1#"},  // a saved text wins on a first launch
        {"1#0", false, {true, false, false, false}, "1#0#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The flag and the text must both be in place before the topic is created, since they are
        // read at that moment.
        DataInfo::m_NotFirstLogin = !c.firstLaunch;
        store().setString("OptionInfo", c.saved);
        DataInfo* options = OptionInfo::createDataInfo();
        ASSERT_NE(options, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(options->GetOptionInfo(static_cast<DataInfo::eOptionInfo>(i)), c.values[i]) << i;
        }
        options->SetOptionInfo(DataInfo::OPTION_MUSIC, false);
        EXPECT_EQ(store().getString("OptionInfo"), c.afterMusicOff);
    }
}

// ---- coins and stars -----------------------------------------------------------------------

TEST_F(TopicsTest, CoinsAndStarsFirstLaunchAndLaterLaunch) {
    boot();
    DataInfo* coins = CoinInfo::createDataInfo();
    DataInfo* stars = StarInfo::createDataInfo();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(stars, nullptr);
    // The default of -1 tells a key that was never written from a stored 0, which matters most for
    // the stars.
    EXPECT_EQ(store().getInt("CoinCount", -1), 300);
    EXPECT_EQ(store().getInt("StarCount", -1), 0);
    EXPECT_EQ(coins->GetCoinCount(), 300);

    // Written to the store directly, past the existing topics, so only topics created afterwards
    // show the new numbers.
    store().setInt("CoinCount", 1250);
    store().setInt("StarCount", 7);
    DataInfo::m_NotFirstLogin = true;
    coins = CoinInfo::createDataInfo();
    stars = StarInfo::createDataInfo();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(coins->GetStringCoinCount(), "1250");
    EXPECT_EQ(stars->GetStarCount(), 7);

    const std::size_t mark = harness->kvFlushes().size();
    coins->AddCoinCount(-1300);  // no floor: callers test before spending
    // 1250 - 1300 = -50 is stored as it is, and the log line carries the new total, not the amount
    // added.
    EXPECT_EQ(store().getInt("CoinCount"), -50);
    EXPECT_TRUE(logged("Coin Add: -50"));
    EXPECT_EQ(coins->GetStringCoinCount(), "-50");
    stars->AddStarCount(-8);
    EXPECT_EQ(store().getInt("StarCount"), -1);
    // One flush for the coins and one for the stars: each change is made durable at once.
    EXPECT_EQ(flushesSince(mark), 2u);
    // Held-back coins are left out of the text only.
    coins->SetCoinCount(100);
    // The shown text is the count less the held-back amount, 100 - 150 = -50, with no floor
    // either.
    coins->SetFakeCointCount(150);
    EXPECT_EQ(coins->GetStringCoinCount(), "-50");
    EXPECT_EQ(coins->GetCoinCount(), 100);
}

// The count texts are cached. While a flight that concerns a text is running, its getter returns
// the cached text; otherwise it makes the text anew from the current count. The counts themselves
// change at once.
TEST_F(TopicsTest, CountTextsFreezeWhileTheirRewardFlightsRun) {
    boot();
    DataInfo* coins = CoinInfo::createDataInfo();
    DataInfo* stars = StarInfo::createDataInfo();
    DataInfo* boosters = BoosterInfo::createDataInfo();
    DataInfo* items = InGameItemInfo::createDataInfo();
    ASSERT_TRUE(coins && stars && boosters && items);

    std::set<CoinInfo::eRewardFlightTag> running;
    // The lambda holds running by reference, so the test starts and ends flights just by changing
    // the set. It replaces the question to the event queue until TearDown removes it.
    CoinInfo::SetRewardFlightTest([&running](CoinInfo::eRewardFlightTag tag) { return running.count(tag) != 0; });

    // A first call during a flight hands out the empty text, since nothing was cached yet.
    running = {CoinInfo::FLIGHT_REWARD};
    EXPECT_EQ(coins->GetStringCoinCount(), "");
    EXPECT_EQ(items->GetStringInGameItemCount(2), "");
    running.clear();
    // Each case: the texts show the old counts, the counts grow, then a flight runs.
    auto showOldThenGrow = [&]() {
        // No flight may run during the reads below, or the getters would return the previous
        // case's texts without refreshing them.
        running.clear();
        coins->SetCoinCount(300);
        stars->SetStarCount(0);
        boosters->SetBoosterCount(1, 0);
        items->SetInGameItemCount(2, 0);
        // These reads do more than check: each one puts the old count in the cache, which is what
        // a flight then freezes. Without them the coin text would still be "350" from the case
        // before.
        EXPECT_EQ(coins->GetStringCoinCount(), "300");
        EXPECT_EQ(stars->GetStringStarCount(), "0");
        EXPECT_EQ(boosters->GetStringBoosterCount(1), "0");
        EXPECT_EQ(items->GetStringInGameItemCount(2), "0");
        coins->AddCoinCount(50);
        stars->AddStarCount(1);
        boosters->AddBoosterCount(1, 2);
        items->AddInGameItemCount(2, 3);
    };

    struct Case {
        CoinInfo::eRewardFlightTag tag;
        bool coinFrozen, starFrozen, countsFrozen;
    };
    // The general reward flight freezes all four texts. A star reward freezes coins and stars, a
    // coin reward only the coins, and an ads reward only the stars; booster and item texts react
    // to the general one alone.
    const Case cases[] = {
        {CoinInfo::FLIGHT_REWARD, true, true, true},
        {CoinInfo::FLIGHT_STAR_REWARD, true, true, false},
        {CoinInfo::FLIGHT_COIN_REWARD, true, false, false},
        {CoinInfo::FLIGHT_ADS_REWARD, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tag));
        showOldThenGrow();
        // Set only after the counts have grown, so a frozen text and a fresh one differ and the
        // checks can tell them apart.
        running = {c.tag};
        EXPECT_EQ(coins->GetStringCoinCount(), c.coinFrozen ? "300" : "350");
        EXPECT_EQ(stars->GetStringStarCount(), c.starFrozen ? "0" : "1");
        EXPECT_EQ(boosters->GetStringBoosterCount(1), c.countsFrozen ? "0" : "2");
        EXPECT_EQ(items->GetStringInGameItemCount(2), c.countsFrozen ? "0" : "3");
        running.clear();  // the flight lands: the new numbers show
        EXPECT_EQ(coins->GetStringCoinCount(), "350");
        EXPECT_EQ(items->GetStringInGameItemCount(2), "3");
    }
}

TEST_F(TopicsTest, CountTextsAskTheEventQueueWithoutATestAnswer) {
    // A reward flight that the event queue's own node runs (tag 6737) freezes the texts.
    boot();
    DataInfo* coins = CoinInfo::createDataInfo();
    DataInfo* boosters = BoosterInfo::createDataInfo();
    ASSERT_TRUE(coins && boosters);
    // These two reads fill the caches before the flight starts; a first read during the flight
    // would give an empty text instead.
    EXPECT_EQ(coins->GetStringCoinCount(), "300");
    EXPECT_EQ(boosters->GetStringBoosterCount(0), "0");
    EventManager* events = EventManager::GetInstance();
    ASSERT_NE(events, nullptr);
    // The wait has no effect of its own. The tag makes the queue count it as a reward flight, and
    // no time is advanced here, so it runs until it is stopped.
    platform::Action* flight = platform::act::wait(5.f);
    flight->setTag(CoinInfo::FLIGHT_REWARD);
    events->run(flight);
    ASSERT_TRUE(events->IsRewardRunning());
    coins->AddCoinCount(10);
    boosters->AddBoosterCount(0, 1);
    EXPECT_EQ(coins->GetStringCoinCount(), "300");
    EXPECT_EQ(boosters->GetStringBoosterCount(0), "0");
    // Once the action is gone, the next read builds the text anew: 300 + 10 = 310.
    events->stopActions();
    EXPECT_EQ(coins->GetStringCoinCount(), "310");
    EXPECT_EQ(boosters->GetStringBoosterCount(0), "1");
}

// ---- boosters and items --------------------------------------------------------------------

TEST_F(TopicsTest, BoostersAndItemsFirstLaunchFloorAndKeys) {
    boot();
    DataInfo* boosters = BoosterInfo::createDataInfo();
    DataInfo* items = InGameItemInfo::createDataInfo();
    ASSERT_TRUE(boosters && items);
    EXPECT_EQ(store().getString("BoosterCount"), "0#0#0#");
    EXPECT_EQ(store().getString("InGameItemCount"), "0#0#0#0#");

    boosters->SetBoosterCount(0, 2);
    // 2 - 5 would be -3, and 0 is stored instead.
    boosters->AddBoosterCount(0, -5);  // adding never goes below 0
    EXPECT_EQ(boosters->GetBoosterCount(0), 0);
    boosters->SetBoosterCount(2, -5);  // setting has no floor
    EXPECT_EQ(store().getString("BoosterCount"), "0#0#-5#");
    // The floor applies to the sum, not to the amount added: -5 + 1 = -4 becomes 0 although the
    // amount is positive.
    boosters->AddBoosterCount(2, 1);
    EXPECT_EQ(boosters->GetBoosterCount(2), 0);
    items->AddInGameItemCount(3, -1);
    items->AddInGameItemCount(0, 4);
    EXPECT_EQ(store().getString("InGameItemCount"), "4#0#0#0#");

    // Kinds outside the data model are refused and change nothing.
    const std::size_t writes = harness->kvWrites().size();
    boosters->AddBoosterCount(3, 1);
    boosters->SetBoosterCount(-1, 1);
    items->AddInGameItemCount(4, 1);
    EXPECT_EQ(boosters->GetBoosterCount(3), 0);
    EXPECT_EQ(items->GetStringInGameItemCount(7), "");
    EXPECT_EQ(harness->kvWrites().size(), writes);

    // In-use counts live in memory only and have no floor.
    boosters->SetBossterUse(1, 2);
    boosters->AddBoosterUse(1, -3);
    EXPECT_EQ(boosters->GetBoosterUse(1), -1);
    EXPECT_EQ(harness->kvWrites().size(), writes);
}

// Both topics load the same text, and each takes as many pieces as it has kinds: surplus pieces
// are dropped and missing ones read as 0.
TEST_F(TopicsTest, BoosterAndItemTextsParseLikeAtoi) {
    boot();
    DataInfo::m_NotFirstLogin = true;
    struct Case {
        const char* text;
        std::vector<int> boosters;
        std::vector<int> items;
    };
    // Leading blanks are skipped and reading stops at the first other character, so " 7x" is 7.
    // Without digits a piece is 0, as for abc and the empty piece before #4. A number too large
    // for an int is held at 2147483647.
    const Case cases[] = {
        {"1#2#3#4#5#", {1, 2, 3}, {1, 2, 3, 4}},
        {"2#0#5#", {2, 0, 5}, {2, 0, 5, 0}},
        {" 7x#-3#abc#", {7, 0, 0}, {7, 0, 0, 0}},  // a count below 0 reads as 0
        {"#4#", {0, 4, 0}, {0, 4, 0, 0}},
        {"99999999999#1#1#1#", {2147483647, 1, 1}, {2147483647, 1, 1, 1}},
        {"", {0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store().setString("BoosterCount", c.text);
        store().setString("InGameItemCount", c.text);
        DataInfo* boosters = BoosterInfo::createDataInfo();
        DataInfo* items = InGameItemInfo::createDataInfo();
        ASSERT_TRUE(boosters && items);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(boosters->GetBoosterCount(k), c.boosters[k]) << k;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(items->GetInGameItemCount(k), c.items[k]) << k;
    }
    // The cloud restore sets memory only; kinds without a piece keep their count.
    store().setString("BoosterCount", "1#1#1#");
    DataInfo* boosters = BoosterInfo::createDataInfo();
    ASSERT_NE(boosters, nullptr);
    // Two pieces for three kinds: 0 and 1 become 5 and 6, and kind 2 keeps the 1 it was loaded
    // with. The stored text stays as it was, so the caller has to save separately if the restored
    // counts should last.
    boosters->SetBoosterCount2("5#6#");
    EXPECT_EQ(boosters->GetBoosterCount(0), 5);
    EXPECT_EQ(boosters->GetBoosterCount(1), 6);
    EXPECT_EQ(boosters->GetBoosterCount(2), 1);
    EXPECT_EQ(store().getString("BoosterCount"), "1#1#1#");
}

// ---- daily reward --------------------------------------------------------------------------

// 2024-01-05 10:00 UTC and moments relative to it.
constexpr std::int64_t kJan5 = 1704448800;
// Seconds in a day. Adding it changes the date and keeps the UTC time of day.
constexpr std::int64_t kDay = 86400;

// Reward days count from 0, so the seven rows are days 0 to 6. Each row carries 11 item counts,
// the same length as a shop pack's list.
TEST_F(TopicsTest, DailyRewardFirstLaunchAndTable) {
    boot();
    DataInfo* daily = DailyRewardInfo::createDataInfo();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->GetCurrentRewardDay(), 0);
    EXPECT_FALSE(daily->GetCanGetReward());
    EXPECT_EQ(store().getInt("CurrentRewardDay", -1), 0);
    EXPECT_EQ(store().getInt("CanGetReward", -1), 0);
    const auto rows = daily->GetDailyRewardItems();
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Day, static_cast<int>(i));
        EXPECT_EQ(rows[i].Items.size(), 11u);
    }
}

// A day past 6 goes back to 0, not to the remainder: 5 + 3 = 8 gives 0, where a modulo of 7 would
// give 1. The largest int plus 1 must also end at 0, so the sum can't simply be made in an int.
TEST_F(TopicsTest, DailyRewardDayArithmetic) {
    boot();
    DataInfo* daily = DailyRewardInfo::createDataInfo();
    ASSERT_NE(daily, nullptr);
    struct Case {
        int day, add, expected;
    };
    const Case cases[] = {{6, 1, 0}, {5, 3, 0}, {0, 1, 1}, {5, 1, 6}, {2, 0, 2}, {2147483647, 1, 0}};
    for (const Case& c : cases) {
        daily->SetCurrentRewardDay(c.day);
        daily->AddCurrentRewardDay(c.add);
        EXPECT_EQ(daily->GetCurrentRewardDay(), c.expected) << c.day << "+" << c.add;
        EXPECT_EQ(store().getInt("CurrentRewardDay"), c.expected);
    }
}

// Whether a reward can be claimed is decided when the topic is created, from the current time, the
// last claim, the cleared levels and the finished flag. That is why each case prepares all of
// these first and boots anew.
TEST_F(TopicsTest, DailyRewardWaitsForAnotherCalendarDate) {
    struct Case {
        const char* name;
        std::int64_t lastClaim;  // 0: never claimed
        std::int64_t now;
        int cleared;
        bool finished;
        bool expected;
    };
    // A day has to have a later date than the claim, not just a different one: 31 days on is 5
    // February and 366 days on is 5 January 2025, both claimable, while the day before is not.
    // Feature 7 opens at level 3, so 3 clears are enough and 2 are not.
    const Case cases[] = {
        {"same day", kJan5, kJan5 + 3600, 10, false, false},
        {"next day", kJan5, kJan5 + kDay, 10, false, true},
        {"same day of the next month", kJan5, kJan5 + 31 * kDay, 10, false, true},
        {"same day of the next year", kJan5, kJan5 + 366 * kDay, 10, false, true},
        {"clock set back", kJan5, kJan5 - kDay, 10, false, false},
        {"never claimed, open", 0, kJan5, 3, false, true},
        {"never claimed, not open yet", 0, kJan5, 2, false, false},
        {"feature finished", kJan5, kJan5 + kDay, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot({{"data/open_level/open_level.csv", "event_index,open_level\r\n7,3\r\n"}}, c.now);
        // Has to be stored before setClearCount below, which creates the holder.
        store().setBool("NotFirstLogin", true);  // the holder made below reads a later launch
        DataInfo::m_NotFirstLogin = true;
        store().setInt("LastGetRewardTimeStamp", static_cast<int>(c.lastClaim));
        // The day of the month is stored beside the timestamp. It is 5 again in the next month and
        // the next year, so this value alone can't tell those dates from the day of the claim.
        store().setInt("LastGetRewardDay", c.lastClaim ? platform::clock::localTime(c.lastClaim).day : 0);
        // Stored as 1 in every case, so a false answer can only come from the decision made on
        // loading, not from the saved value.
        store().setInt("CanGetReward", 1);
        store().setString("OpenInfo", c.finished ? "(7#3#1)" : "(7#3#0)");
        setClearCount(c.cleared);
        DataInfo* daily = DailyRewardInfo::createDataInfo();
        ASSERT_NE(daily, nullptr);
        EXPECT_EQ(daily->GetCanGetReward(), c.expected);
        EXPECT_EQ(store().getInt("CanGetReward"), 1);  // the decision is not written
        // Each pass boots a harness of its own, so this one is shut down before boot replaces it.
        harness->teardown();
    }
}

// A claim saves the timestamp and the day of the month together with a single flush. It doesn't
// grant or withdraw the right to claim; that is set separately through SetCanGetReward.
TEST_F(TopicsTest, DailyRewardClaimRecordsTheMomentAndTheDay) {
    boot({}, kJan5);
    DataInfo* daily = DailyRewardInfo::createDataInfo();
    ASSERT_NE(daily, nullptr);
    const std::size_t mark = harness->kvFlushes().size();
    daily->UpdateLastGetRewardTimeAndStamp();
    EXPECT_EQ(flushesSince(mark), 1u);
    EXPECT_EQ(store().getInt("LastGetRewardTimeStamp"), static_cast<int>(platform::clock::nowSeconds()));
    EXPECT_EQ(store().getInt("LastGetRewardDay"), 5);
    daily->SetCanGetReward(true);
    EXPECT_EQ(store().getInt("CanGetReward"), 1);
}

// ---- areas and shop ------------------------------------------------------------------------

TEST_F(TopicsTest, AreasAreKeyedByRowPosition) {
    // Both rows carry Index 9, so a map keyed by that column would hold one entry. The keys are
    // the row positions, counted from 1.
    const std::string header = "Index,TaskLevel,TitleName,BodyUnlockImg,BodyLockImg,CatUnlockImg,CatLockImg\r\n";
    boot({{"data/area/area.csv", header + "9,1,501,a.png,b.png,c.png,d.png\r\n9,2.7,502,e.png,-1,g.png,h.png\r\n"}});
    DataInfo* areas = AreaInfo::createDataInfo();
    ASSERT_NE(areas, nullptr);
    const auto table = areas->GetAreaInfo();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(1).Index, 9);
    EXPECT_EQ(table.at(2).Index, 9);
    // The fraction is cut off, not rounded: 2.7 becomes 2.
    EXPECT_EQ(table.at(2).TaskLevel, 2);
    EXPECT_EQ(table.at(2).TitleName, 502);
    EXPECT_EQ(table.at(1).CatLockImg, "d.png");
    // An image column of -1 means no image and is read as an empty name.
    EXPECT_EQ(table.at(2).BodyLockImg, "");
    harness->teardown();

    // A header without rows is a valid table and gives an empty map, unlike an empty file, which
    // gives no topic.
    boot({{"data/area/area.csv", header}});
    areas = AreaInfo::createDataInfo();
    ASSERT_NE(areas, nullptr);
    EXPECT_TRUE(areas->GetAreaInfo().empty());
}

// The result has two lists: key false holds every pack and key true only those with IsPreView 1.
// Both are sorted by rising SortIndex, and a negative index comes first.
TEST_F(TopicsTest, ShopListsAreSortedBySortIndex) {
    const std::string header = "Index,SortIndex,IsPreView,IsBig,TitleImg,BodyImg,TitleName,Best,SDKBoxName,Items\r\n";
    std::string table = header;
    // The rows are out of order on purpose: by SortIndex -4, 1, 2, 3 they become p4, p2, p3, p1.
    // Only p1 and p3 are previews, and they keep that order as p3, p1.
    table += "1,3,1,0,t1,b1,601,0,p1,1#2#3#4#5#6#7#8#9#10#11#12#13#\r\n";
    table += "2,1,0,1,t2,b2,602,1,p2,100#\r\n";
    table += "3,2,1,0,t3,b3,603,0,p3,5#0#0#\r\n";
    table += "4,-4,0,0,t4,b4,604,0,p4,7#\r\n";
    boot({{"data/shop/shop.csv", table}});
    DataInfo* shop = InAppShopInfo::createDataInfo();
    ASSERT_NE(shop, nullptr);
    const auto lists = shop->GetInAppShopItems();
    ASSERT_EQ(lists.size(), 2u);
    auto names = [](const std::vector<DataInfo::tInAppItem>& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(p.SDKBoxName);
        return out;
    };
    EXPECT_EQ(names(lists.at(true)), (std::vector<std::string>{"p3", "p1"}));
    EXPECT_EQ(names(lists.at(false)), (std::vector<std::string>{"p4", "p2", "p3", "p1"}));
    const auto& p1 = lists.at(false)[3];
    // Each pack has exactly 11 item counts: the 13 in this row are cut after the eleventh, and the
    // single 100 of p2 is filled up with zeros.
    EXPECT_EQ(p1.Items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const auto& p2 = lists.at(false)[1];
    EXPECT_TRUE(p2.IsBig);
    EXPECT_TRUE(p2.Best);
    EXPECT_EQ(p2.TitleName, 602);
    EXPECT_EQ(p2.Items, (std::vector<int>{100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    harness->teardown();

    boot({{"data/shop/shop.csv", header}});
    shop = InAppShopInfo::createDataInfo();
    ASSERT_NE(shop, nullptr);
    const auto empty = shop->GetInAppShopItems();
    // Both keys exist even when there are no packs, so callers can use at() without it throwing.
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_TRUE(empty.at(true).empty());
    EXPECT_TRUE(empty.at(false).empty());
}

TEST_F(TopicsTest, ShippedTablesLoad) {
    boot();
    DataInfo::m_NotFirstLogin = false;
    DataInfo* open = OpenInfo::createDataInfo();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetEventOpenLevel(DataInfo::OPEN_DAILY_REWARD), 1);
    // The flag is the last number before the closing parenthesis, so "#1)" can match only a set
    // flag. A level of 1, as in (7#1#0), is followed by # and doesn't match.
    EXPECT_EQ(store().getString("OpenInfo").find("#1)"), std::string::npos);  // every flag 0
    DataInfo* areas = AreaInfo::createDataInfo();
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(areas->GetAreaInfo().size(), 7u);
    DataInfo* shop = InAppShopInfo::createDataInfo();
    ASSERT_NE(shop, nullptr);
    const auto all = shop->GetInAppShopItems().at(false);
    // Uses the topic's own comparison, so the check follows the order the lists are built with;
    // packs with equal indexes pass in either order.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), InAppShopInfo::cmp));
    for (const auto& pack : all) EXPECT_EQ(pack.Items.size(), 11u);
}

}  // namespace
