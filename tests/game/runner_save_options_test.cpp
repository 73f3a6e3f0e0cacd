// The runner's --set and --dump-save, and --clears beside them on the same start-up path: a save
// that has not launched yet is launched once without a frame before the keys go in, so the real
// launch is a later one that reads them; a save that has launched before is touched in the keys
// alone. The start-up runs where the runner runs it, between the platform boot and the launch.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/runner/runner_save.h"
#include "game_fixture.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using platform::KeyValueStore;
using velmora::runner::SaveSetup;
using velmora::runner::SaveSetupResult;
using velmora::runner::SaveValue;
using velmora::test::StoreEntry;

// A save that has launched before: some progress, a text with spaces, an empty text.
const std::vector<StoreEntry> kProgressSave = {
    StoreEntry::Bool("NotFirstLogin", true),
    StoreEntry::Bool("IsFirstOpened", true),
    StoreEntry::Int("FirstLoginTimeStamp", 1704067200),
    StoreEntry::Int("GameClearCount", 4),
    StoreEntry::Int("StarCount", 7),
    StoreEntry::Int("CoinCount", 450),
    StoreEntry::Int("HeartCount", 3),
    StoreEntry::String("Note", " two words "),
    StoreEntry::String("Empty", ""),
};

// A key as the store holds it: its type and its text.
struct Held {
    KeyValueStore::Type type;
    std::string text;
};

std::optional<Held> held(const std::string& key) {
    KeyValueStore::Type type = KeyValueStore::Type::String;
    if (!platform::store().typeOf(key, type)) return std::nullopt;
    return Held{type, platform::store().entries().at(key)};
}

class RunnerSaveOptionsTest : public velmora::test::GameFixture {
protected:
    // Boots on `save` (empty: a fresh save dir) with `setup`; the store's entries just before and
    // just after the setup land in `before` and `after`.
    SaveSetupResult bootWithSetup(const SaveSetup& setup, const std::vector<StoreEntry>& save) {
        SaveSetupResult result;
        velmora::test::GameBootOptions options;
        options.store = save;
        options.beforeLaunch = [this, &result, setup] {
            before = platform::store().entries();
            result = velmora::runner::applySaveSetup(setup, harness().options(),
                                                     [] { return std::make_unique<AppDelegate>(); });
            after = platform::store().entries();
        };
        EXPECT_TRUE(bootGame(options));
        return result;
    }
    static SaveValue parsed(const std::string& text) {
        SaveValue value;
        std::string error;
        EXPECT_TRUE(velmora::runner::parseSaveValue(text, value, error)) << text << ": " << error;
        return value;
    }

    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
};

struct SetCase {
    const char* name;
    std::vector<StoreEntry> save;  // empty: a fresh save dir
    std::optional<int> clears;
    std::vector<std::string> sets;
    bool restarts;  // the game launched once without a frame first
    std::vector<std::pair<std::string, Held>> expected;
    int stars;  // what the star topic answers at the real launch
};

TEST_F(RunnerSaveOptionsTest, SetKeysLandInTheSaveTheRealLaunchReadsAndTheRunStartsAtHome) {
    using T = KeyValueStore::Type;
    const SetCase cases[] = {
        {"a fresh save gets its first-launch values, then the key",
         {}, std::nullopt, {"StarCount=3"}, true,
         {{"StarCount", {T::Int, "3"}}, {"NotFirstLogin", {T::Bool, "true"}}, {"IsFirstOpened", {T::Bool, "true"}},
          {"HeartCount", {T::Int, "5"}}, {"CoinCount", {T::Int, "300"}}},
         3},
        {"a save with progress only gets the key",
         kProgressSave, std::nullopt, {"StarCount=3"}, false, {{"StarCount", {T::Int, "3"}}}, 3},
        {"an integer, a truth value and a text",
         kProgressSave, std::nullopt, {"A=7", "B=true", "C=x7", "D=false"}, false,
         {{"A", {T::Int, "7"}}, {"B", {T::Bool, "true"}}, {"C", {T::String, "x7"}}, {"D", {T::Bool, "false"}}}, 7},
        {"a later --set of a key wins, and a value may hold \"=\" and spaces",
         kProgressSave, std::nullopt, {"StarCount=1", "StarCount=2", "Eq=a=b c", "Empty= "}, false,
         {{"StarCount", {T::Int, "2"}}, {"Eq", {T::String, "a=b c"}}, {"Empty", {T::String, " "}}}, 2},
        {"--clears on a fresh save goes the same way, and an explicit key wins over it",
         {}, 12, {"GameClearCount=5", "StarCount=4"}, true,
         {{"GameClearCount", {T::Int, "5"}}, {"StarCount", {T::Int, "4"}}, {"NotFirstLogin", {T::Bool, "true"}}}, 4},
        {"--clears on a save with progress keeps its stars",
         kProgressSave, 12, {}, true, {{"GameClearCount", {T::Int, "12"}}, {"StarCount", {T::Int, "7"}}}, 7},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSetup setup;
        setup.clears = c.clears;
        for (const std::string& text : c.sets) setup.values.push_back(parsed(text));
        const SaveSetupResult result = bootWithSetup(setup, c.save);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.restarted, c.restarts);
        EXPECT_EQ(result.clears.has_value(), c.clears.has_value());
        for (const auto& [key, want] : c.expected) {
            const std::optional<Held> got = held(key);
            ASSERT_TRUE(got.has_value()) << key;
            EXPECT_EQ(got->type, want.type) << key;
            EXPECT_EQ(got->text, want.text) << key;
        }
        if (!c.restarts) {
            // Nothing but the keys given changed before the launch.
            std::map<std::string, std::string> untouched = after;
            for (const auto& [key, want] : c.expected) untouched.erase(key);
            std::map<std::string, std::string> was = before;
            for (const auto& [key, want] : c.expected) was.erase(key);
            EXPECT_EQ(untouched, was);
        }
        // The real launch reads the values, and as a later launch its title goes home.
        EXPECT_EQ(UserSaveData::PeekDataInfo(UserSaveData::STAR_INFO)->GetStarCount(), c.stars);
        runToTitleEnd();
        step(2);
        EXPECT_TRUE(platform::store().getBool("NotFirstLogin", false));
        EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_OPEN_APP"));
        EXPECT_FALSE(hasLog("[HudMode] HUD_MODE_START_GAME"));
        EXPECT_FALSE(hasLog("[CMapParser] read maps/001_mid.txt"));
        // The keys are on disk too: a restart reads them back.
        ASSERT_TRUE(restartGame(false));
        for (const auto& [key, want] : c.expected) {
            if (key == "HeartCount" || key == "IsFirstOpened") continue;  // the launch's own to change
            const std::optional<Held> got = held(key);
            ASSERT_TRUE(got.has_value()) << key;
            EXPECT_EQ(got->text, want.text) << key << " after a restart";
        }
        harness().teardown();
    }
}

// The stop before the second start drops what is not on disk, so a save file that cannot be
// written ends the start-up instead of losing the first-launch values under the keys.
TEST(RunnerSaveSetup, ASaveThatCannotBeWrittenBeforeTheRestartStopsTheStartUp) {
    platform::BootOptions boot;
    boot.assetRoot = VELMORA_ASSETS_DIR;
    platform::test::Harness harness(boot);
    SaveSetupResult result;
    // The runner does not launch after a refused start-up: the factory makes no application.
    EXPECT_FALSE(harness.boot([&harness, &result] {
        SaveSetup setup;
        SaveValue value;
        std::string error;
        EXPECT_TRUE(velmora::runner::parseSaveValue("StarCount=3", value, error));
        setup.values.push_back(value);
        platform::store().failNextFlushes(100);
        result = velmora::runner::applySaveSetup(setup, harness.options(),
                                                 [] { return std::make_unique<AppDelegate>(); });
        platform::store().failNextFlushes(0);
        return std::unique_ptr<platform::AppHooks>();
    }));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.restarted);
    EXPECT_EQ(result.error, "the save file " + harness.storePath() + " could not be written before the restart");
}

TEST(RunnerSetValue, ReadsAnIntegerATruthValueOrATextAndRefusesAKeyless) {
    using K = SaveValue::Kind;
    struct Case {
        const char* text;
        bool ok;
        const char* key;
        K kind;
        int number;
        bool truth;
        const char* value;
    };
    const Case cases[] = {
        {"A=7", true, "A", K::Int, 7, false, "7"},
        {"A=-5", true, "A", K::Int, -5, false, "-5"},
        {"A=0", true, "A", K::Int, 0, false, "0"},
        {"A=2147483647", true, "A", K::Int, 2147483647, false, "2147483647"},
        {"A=-2147483648", true, "A", K::Int, -2147483647 - 1, false, "-2147483648"},
        {"A=true", true, "A", K::Bool, 0, true, "true"},
        {"A=false", true, "A", K::Bool, 0, false, "false"},
        // Not the decimal text of a 32-bit integer, not exactly true/false: a text.
        {"A=2147483648", true, "A", K::Text, 0, false, "2147483648"},
        {"A=-2147483649", true, "A", K::Text, 0, false, "-2147483649"},
        {"A=x7", true, "A", K::Text, 0, false, "x7"},
        {"A=07", true, "A", K::Text, 0, false, "07"},
        {"A=+7", true, "A", K::Text, 0, false, "+7"},
        {"A=-0", true, "A", K::Text, 0, false, "-0"},
        {"A=-", true, "A", K::Text, 0, false, "-"},
        {"A= 7", true, "A", K::Text, 0, false, " 7"},
        {"A=7.0", true, "A", K::Text, 0, false, "7.0"},
        {"A=True", true, "A", K::Text, 0, false, "True"},
        {"A=", true, "A", K::Text, 0, false, ""},
        {"A==", true, "A", K::Text, 0, false, "="},
        {"SceneLevelOfTask=(0#1#)()()()()()()", true, "SceneLevelOfTask", K::Text, 0, false, "(0#1#)()()()()()()"},
        {"A", false, "", K::Text, 0, false, ""},
        {"", false, "", K::Text, 0, false, ""},
        {"=7", false, "", K::Text, 0, false, ""},
    };
    for (const Case& c : cases) {
        SaveValue value;
        std::string error;
        ASSERT_EQ(velmora::runner::parseSaveValue(c.text, value, error), c.ok) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            EXPECT_EQ(error.find('\n'), std::string::npos) << c.text;
            continue;
        }
        EXPECT_EQ(value.key, c.key) << c.text;
        EXPECT_EQ(value.kind, c.kind) << c.text;
        EXPECT_EQ(value.text, c.value) << c.text;
        if (c.kind == K::Int) {
            EXPECT_EQ(value.number, c.number) << c.text;
        }
        if (c.kind == K::Bool) {
            EXPECT_EQ(value.truth, c.truth) << c.text;
        }
    }
}

TEST(RunnerDumpSave, ListsEveryKeySortedWithItsTypeAndTextsQuoted) {
    KeyValueStore& store = platform::store();
    store.close();
    store.setString("b", "");
    store.setInt("CurrentTaskLevel", 1);
    store.setString("TaskAddAction", "()()()()()()()");
    store.setBool("a", true);
    store.setString("A B", " two words ");
    store.setString("quote", "say \"hi\"\\\n");
    store.setDouble("d", 0.5);
    const std::vector<std::string> expected = {
        "save: A B = \" two words \" (string)",
        "save: CurrentTaskLevel = 1 (int)",
        "save: TaskAddAction = \"()()()()()()()\" (string)",
        "save: a = true (bool)",
        "save: b = \"\" (string)",
        "save: d = 0.5 (double)",
        "save: quote = \"say \\\"hi\\\"\\\\\\n\" (string)",
    };
    EXPECT_EQ(velmora::runner::describeStore(), expected);
    store.close();
    EXPECT_TRUE(velmora::runner::describeStore().empty());
}

}  // namespace
