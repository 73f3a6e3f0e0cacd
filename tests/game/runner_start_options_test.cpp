// The runner's start-up options: --clears sets up a save that has cleared N levels and met the
// features reached by then before the launch builds the HUD, --clock's moment starts the wall
// clock, and --frame's size reaches the platform's visible-size rule. The table is the shipped
// unlock table (assets/data/open_level/open_level.csv).
#include <algorithm>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/runner/runner_clock.h"
#include "app/runner/runner_save.h"
#include "app/runner/runner_script.h"
#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/HeartInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::runner::ClearsResult;
using velmora::runner::SaveSetup;
using velmora::runner::SaveSetupResult;

class RunnerStartOptionsTest : public velmora::test::GameFixture {
protected:
    // The runner's start-up with `setup` on the fixture's save dir: it runs where the runner runs
    // it, between the platform boot and the launch.
    SaveSetupResult bootWithSetup(const SaveSetup& setup, velmora::test::GameBootOptions options = {}) {
        SaveSetupResult result;
        options.beforeLaunch = [this, &result, setup] {
            result = velmora::runner::applySaveSetup(setup, harness().options(),
                                                     [] { return std::make_unique<AppDelegate>(); });
        };
        EXPECT_TRUE(bootGame(options));
        return result;
    }
    // A first launch on an empty save dir with --clears `clears`; what it did.
    ClearsResult bootWithClears(int clears) {
        SaveSetup setup;
        setup.clears = clears;
        const SaveSetupResult result = bootWithSetup(setup);
        EXPECT_TRUE(result.ok) << result.error;
        return result.clears.value_or(ClearsResult{});
    }
    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }
    static int state(int feature) {
        return topic(UserSaveData::OPEN_INFO)->CheckEventInfo(static_cast<DataInfo::eOpenInfo>(feature));
    }
};

struct ClearsCase {
    int clears;
    std::vector<int> introduced;  // every feature that answers 2, ascending
    std::vector<int> closed;      // some that answer 0
};

TEST_F(RunnerStartOptionsTest, ClearsIntroduceExactlyTheFeaturesOpenAtThatLevelBeforeTheHudIsBuilt) {
    const ClearsCase cases[] = {
        {0, {19, 27}, {0, 20, 29}},
        // The basket (6) opens at 2 clears, the daily ads (8) at 4.
        {3, {4, 6, 7, 9, 11, 19, 20, 21, 22, 27, 29, 38}, {8, 5, 30}},
        {12,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 21, 22, 23, 24, 25, 27, 29, 30, 31, 32, 35, 36, 37, 38},
         {26, 33}},
        {2147483647, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32,
                      33, 34, 35, 36, 37, 38},
         {}},
    };
    for (const ClearsCase& c : cases) {
        SCOPED_TRACE("--clears " + std::to_string(c.clears));
        const ClearsResult result = bootWithClears(c.clears);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.introduced, c.introduced);
        EXPECT_EQ(UserSaveData::GetInstance()->getGameClearCount(), c.clears);
        EXPECT_EQ(platform::store().getInt("GameClearCount", -1), c.clears);
        for (int feature = 0; feature <= DataInfo::OPEN_TUTO_SECOND_BLOCK; ++feature) {
            const bool introduced =
                std::find(c.introduced.begin(), c.introduced.end(), feature) != c.introduced.end();
            EXPECT_EQ(state(feature) == 2, introduced) << "feature " << feature;
        }
        for (int feature : c.closed) EXPECT_EQ(state(feature), 0) << "feature " << feature;
        // The holder of the real launch is the root layer's own, and it outlives the first frame's
        // release pool.
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(UserSaveData::GetInstance()->parent(), game());
        // A player with clears has launched before: the title goes home, not into level 1.
        runToTitleEnd();
        step(2);
        EXPECT_TRUE(platform::store().getBool("IsFirstOpened", false));
        EXPECT_FALSE(hasLog("[HudMode] HUD_MODE_START_GAME"));
        EXPECT_FALSE(hasLog("[CMapParser] read maps/001_mid.txt"));
        harness().teardown();
    }
}

TEST_F(RunnerStartOptionsTest, AFirstLaunchWithClearsKeepsItsFirstLaunchValues) {
    ASSERT_TRUE(bootWithClears(12).ok);
    runToTitleEnd();
    step(2);
    platform::KeyValueStore& store = platform::store();
    EXPECT_TRUE(store.getBool("NotFirstLogin", false));
    EXPECT_EQ(store.getInt("FirstLoginTimeStamp", -1), platform::kDefaultClockStartSeconds);
    // Full hearts, none spent on a level 1 that never starts; the starting stars.
    EXPECT_EQ(topic(UserSaveData::HEART_INFO)->GetHeartCount(), HeartInfo::kMaxHeartCount);
    EXPECT_EQ(store.getInt("HeartCount", -1), HeartInfo::kMaxHeartCount);
    EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 0);
    EXPECT_TRUE(store.has("StarCount"));
    // The features above the clear count keep the table's levels and no flag.
    EXPECT_EQ(topic(UserSaveData::OPEN_INFO)->GetEventOpenLevel(DataInfo::OPEN_TUTO_INGAME_ITEM_4), 14);
    EXPECT_FALSE(topic(UserSaveData::OPEN_INFO)->IsEventTutoFinished(DataInfo::OPEN_TUTO_INGAME_ITEM_4));
}

TEST_F(RunnerStartOptionsTest, WithoutClearsAFreshSaveIsAFirstLaunchThatStartsLevel1) {
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    step(2);
    EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_START_GAME"));
    EXPECT_TRUE(hasLog("[CMapParser] read maps/001_mid.txt"));
    EXPECT_EQ(state(DataInfo::OPEN_TUTO_START_BTN), 1);
}

TEST_F(RunnerStartOptionsTest, AClearCountOutOfRangeSetsNothing) {
    SaveSetup setup;
    setup.clears = -1;
    const SaveSetupResult result = bootWithSetup(setup);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.restarted);
    EXPECT_FALSE(result.clears.has_value());
    EXPECT_TRUE(hasLog("[Runner] --clears -1 is out of range; nothing set"));
    EXPECT_EQ(UserSaveData::GetInstance()->getGameClearCount(), 0);
    EXPECT_FALSE(platform::store().has("GameClearCount"));
}

TEST(RunnerClearsLine, SaysTheCountAndTheFeatureNumbers) {
    EXPECT_EQ(velmora::runner::describeClears({true, 12, {0, 1, 26}}),
              "velmora: 12 levels cleared; 3 features introduced (unlock table numbers): 0 1 26");
    EXPECT_EQ(velmora::runner::describeClears({true, 1, {19}}),
              "velmora: 1 level cleared; 1 feature introduced (unlock table numbers): 19");
    EXPECT_EQ(velmora::runner::describeClears({true, 0, {}}),
              "velmora: 0 levels cleared; 0 features introduced (unlock table numbers)");
}

// ---- --clock ----------------------------------------------------------------------------------

// "YYYY-MM-DD hh:mm:ss" read in UTC; anything else is refused with the one reason the runner
// prints after the option, and a refused text leaves the moment as it was.
TEST(RunnerClock, ReadsAUtcMomentAndRefusesEveryOtherText) {
    struct Case {
        const char* text;
        std::int64_t seconds;  // -1: refused
        const char* error;     // the reason of a refusal
    };
    const std::string shape = "takes \"YYYY-MM-DD hh:mm:ss\" in UTC, e.g. \"2030-03-01 10:00:00\"";
    const char* past = "the moment lies past 2038-01-19 03:14:07, the last one the game's 32-bit seconds hold";
    const Case cases[] = {
        {"2030-03-01 10:00:00", 1898589600, ""},
        {"2024-01-01 00:00:00", platform::kDefaultClockStartSeconds, ""},
        {"1970-01-01 00:00:00", 0, ""},
        {"2038-01-19 03:14:07", 2147483647, ""},
        {"1999-12-31 23:59:59", 946684799, ""},
        {"2024-02-29 12:00:00", 1709208000, ""},
        {"2000-02-29 00:00:00", 951782400, ""},
        {"2030-13-01 10:00:00", -1, "month 13 is not one from 01 to 12"},
        {"2030-00-01 10:00:00", -1, "month 00 is not one from 01 to 12"},
        {"2030-01-32 10:00:00", -1, "2030-01 has no day 32 (its days are 01 to 31)"},
        {"2030-02-30 10:00:00", -1, "2030-02 has no day 30 (its days are 01 to 28)"},
        {"2030-02-29 10:00:00", -1, "2030-02 has no day 29 (its days are 01 to 28)"},
        {"2100-02-29 10:00:00", -1, "2100-02 has no day 29 (its days are 01 to 28)"},
        {"2024-02-30 10:00:00", -1, "2024-02 has no day 30 (its days are 01 to 29)"},
        {"2030-04-31 10:00:00", -1, "2030-04 has no day 31 (its days are 01 to 30)"},
        {"2030-03-00 10:00:00", -1, "2030-03 has no day 00 (its days are 01 to 31)"},
        {"2030-03-01 24:00:00", -1, "hour 24 is not one from 00 to 23"},
        {"2030-03-01 10:60:00", -1, "minute 60 is not one from 00 to 59"},
        {"2030-03-01 10:00:60", -1, "second 60 is not one from 00 to 59"},
        {"2038-01-19 03:14:08", -1, past},
        {"9999-12-31 23:59:59", -1, past},
        {"1969-12-31 23:59:59", -1, "the moment lies before 1970-01-01 00:00:00, where the game's seconds start"},
        {"2030-03-01T10:00:00", -1, shape.c_str()},
        {"2030-03-01 10:00", -1, shape.c_str()},
        {"2030-3-01 10:00:00", -1, shape.c_str()},
        {"2030/03/01 10:00:00", -1, shape.c_str()},
        {" 2030-03-01 10:00:00", -1, shape.c_str()},
        {"2030-03-01 10:00:00 ", -1, shape.c_str()},
        {"2030-03-01  10:00:00", -1, shape.c_str()},
        {"+030-03-01 10:00:00", -1, shape.c_str()},
        {"2030-03-01 10:00:0x", -1, shape.c_str()},
        {"2030-03-01 1O:00:00", -1, shape.c_str()},
        {"1898589600", -1, shape.c_str()},
        {"", -1, shape.c_str()},
    };
    for (const Case& c : cases) {
        std::int64_t seconds = 7;
        std::string error = "stale";
        const bool ok = velmora::runner::parseClockStart(c.text, seconds, error);
        EXPECT_EQ(ok, c.seconds >= 0) << '"' << c.text << '"';
        EXPECT_EQ(seconds, c.seconds >= 0 ? c.seconds : 7) << '"' << c.text << '"';
        EXPECT_EQ(error, c.error) << '"' << c.text << '"';
    }
}

// The moment is where the wall clock stands at boot, also across the start without a frame that
// --clears takes first (the first launch's moment is the one given); without --clock the clock
// starts at the platform's fixed start.
TEST_F(RunnerStartOptionsTest, TheClockMomentStartsTheWallClockThroughTheSaveSetup) {
    struct Case {
        const char* clock;  // nullptr: no --clock
        std::int64_t start;
    };
    const Case cases[] = {
        {"2030-03-01 10:00:00", 1898589600},
        {"2038-01-19 03:14:07", 2147483647},
        {nullptr, platform::kDefaultClockStartSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock ? c.clock : "no --clock");
        velmora::test::GameBootOptions options;
        if (c.clock) {
            std::string error;
            ASSERT_TRUE(velmora::runner::parseClockStart(c.clock, options.clockStartSeconds, error)) << error;
        }
        SaveSetup setup;
        setup.clears = 2;
        const SaveSetupResult result = bootWithSetup(setup, options);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.restarted);
        EXPECT_EQ(platform::clock::nowSeconds(), c.start);
        EXPECT_EQ(platform::store().getInt("FirstLoginTimeStamp", -1), static_cast<int>(c.start));
        harness().teardown();
    }
}

// ---- --frame ----------------------------------------------------------------------------------

TEST(RunnerFrameSize, ReadsWidthByHeightAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        bool ok;
        int width;
        int height;
    };
    const Case cases[] = {
        {"1560x720", true, 1560, 720}, {"1x1", true, 1, 1},         {"16384x16384", true, 16384, 16384},
        {"01280x0720", true, 1280, 720}, {"16385x720", false, 0, 0}, {"0x720", false, 0, 0},
        {"1280x0", false, 0, 0},       {"-1280x720", false, 0, 0},  {"+1280x720", false, 0, 0},
        {"1280X720", false, 0, 0},     {"1280*720", false, 0, 0},   {"1280x720x1", false, 0, 0},
        {" 1280x720", false, 0, 0},    {"1280x 720", false, 0, 0},  {"1280.5x720", false, 0, 0},
        {"x720", false, 0, 0},         {"1280x", false, 0, 0},      {"", false, 0, 0},
        {"99999999999999999999x720", false, 0, 0},
    };
    for (const Case& c : cases) {
        velmora::runner::FrameSize size{7, 7};
        EXPECT_EQ(velmora::runner::parseFrameSize(c.text, size), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(size.width, c.width) << c.text;
            EXPECT_EQ(size.height, c.height) << c.text;
        } else {
            EXPECT_EQ(size.width, 7) << "a refused text leaves the size: " << c.text;
        }
    }
}

// --boosters: three digit runs joined by single commas, each 0 to 99; a refused text leaves the
// counts as they were.
TEST_F(RunnerStartOptionsTest, BoosterCountsAreThreeWholeCountsUpTo99) {
    struct Case {
        const char* text;
        bool ok;
        int r, b, s;
    };
    const Case cases[] = {
        {"1,1,1", true, 1, 1, 1},   {"0,0,0", true, 0, 0, 0},   {"99,0,07", true, 99, 0, 7},
        {"100,0,0", false, 0, 0, 0}, {"1,1", false, 0, 0, 0},     {"1,1,1,1", false, 0, 0, 0},
        {"1,,1", false, 0, 0, 0},    {",1,1", false, 0, 0, 0},    {"1,1,", false, 0, 0, 0},
        {"-1,0,0", false, 0, 0, 0},  {"0,+1,0", false, 0, 0, 0},  {"1, 1,1", false, 0, 0, 0},
        {"1.5,0,0", false, 0, 0, 0}, {"", false, 0, 0, 0},        {"99999999999999999999,0,0", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int uses[3] = {5, 5, 5};
        EXPECT_EQ(velmora::runner::parseBoosterUses(c.text, uses), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(uses[0], c.r) << c.text;
            EXPECT_EQ(uses[1], c.b) << c.text;
            EXPECT_EQ(uses[2], c.s) << c.text;
        } else {
            EXPECT_EQ(uses[0], 5) << "a refused text leaves the counts: " << c.text;
        }
    }
}

// The design area (1560 x 720) covers the frame without borders: the visible part is the frame
// scaled so that the design fills it, cropped on the overflowing axis.
TEST_F(RunnerStartOptionsTest, TheFrameSizeGivesTheVisibleSizeOfTheNoBorderRule) {
    struct Case {
        const char* frame;
        float width;
        float height;
    };
    const Case cases[] = {
        {"1560x720", 1560.f, 720.f}, {"1280x720", 1280.f, 720.f}, {"1440x720", 1440.f, 720.f},
        {"3120x1440", 1560.f, 720.f}, {"1560x1440", 780.f, 720.f},   {"1280x1024", 900.f, 720.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        velmora::runner::FrameSize size;
        ASSERT_TRUE(velmora::runner::parseFrameSize(c.frame, size));
        velmora::test::GameBootOptions options;
        options.frameSize = platform::Size(float(size.width), float(size.height));
        ASSERT_TRUE(bootGame(options));
        EXPECT_FLOAT_EQ(runtime().visibleSize().width, c.width);
        EXPECT_FLOAT_EQ(runtime().visibleSize().height, c.height);
        harness().teardown();
    }
}

}  // namespace
