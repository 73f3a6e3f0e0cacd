#pragma once
// Boots the whole game on the platform test harness with the real application object.
//
//   class MyTest : public velmora::test::GameFixture {};
//   TEST_F(MyTest, Something) {
//       ASSERT_TRUE(bootGame());            // launch + first frame, on the shipped assets
//       runToTitleEnd();                    // the frame in which the title ends
//       EXPECT_TRUE(hasLog("[HudMode] HUD_MODE_START_GAME"));
//   }
//
// With no asset change the harness reads the build's copy of assets/ in place (read-only). When a
// test leaves assets out or replaces them, the copy is made file by file into the harness's own
// temporary asset root, which the test may then change further with harness().writeAsset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameManager.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"
#include "ui/UIManager.h"

#ifndef VELMORA_ASSETS_DIR
#error "game tests need VELMORA_ASSETS_DIR"
#endif

namespace velmora::test {

// One key of the store file written before the launch (types as the store names them).
struct StoreEntry {
    std::string type;  // "bool", "int", "float", "double", "string"
    std::string key;
    std::string value;

    static StoreEntry Bool(const std::string& key, bool v) { return {"bool", key, v ? "true" : "false"}; }
    static StoreEntry Int(const std::string& key, int v) { return {"int", key, std::to_string(v)}; }
    static StoreEntry String(const std::string& key, const std::string& v) { return {"string", key, v}; }
};

struct GameBootOptions {
    // Asset names (relative to the asset root) left out of the copy.
    std::vector<std::string> omitAssets;
    // Asset names and the bytes they get (replaced or added).
    std::map<std::string, std::string> assetOverrides;
    // Keys the store holds at launch (a later launch of a saved game).
    std::vector<StoreEntry> store;
    platform::Size frameSize{1560.f, 720.f};
    std::int64_t clockStartSeconds = platform::kDefaultClockStartSeconds;
    std::string languageCode = "en";
    std::uint32_t randomSeed = 1;
    // Runs after the platform boot and before the launch (again at each restart), as the runner's
    // start-up options do.
    std::function<void()> beforeLaunch;
};

// The text a store file gives a value (backslash, tab, newline and CR escaped).
inline std::string escapeStoreText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Installs a log sink for the life of the guard and puts the default back afterwards.
class LogSinkGuard {
public:
    explicit LogSinkGuard(platform::logging::Sink sink) { platform::logging::setSink(std::move(sink)); }
    ~LogSinkGuard() { platform::logging::setSink(nullptr); }
    LogSinkGuard(const LogSinkGuard&) = delete;
    LogSinkGuard& operator=(const LogSinkGuard&) = delete;
};

class GameFixture : public ::testing::Test {
protected:
    // Frames stepped after the boot's first frame until the title ends: the title's 2-second
    // wait starts in frame 2, so its call-back runs in frame 122.
    static constexpr int kFramesToTitleEnd = 121;

    void TearDown() override {
        if (m_harness) m_harness->teardown();
    }

    // Boots the game; false (with the reason as a test failure) when the boot did not happen.
    bool bootGame(const GameBootOptions& options = GameBootOptions()) {
        platform::BootOptions boot;
        const bool copyAssets = !options.omitAssets.empty() || !options.assetOverrides.empty();
        if (!copyAssets) boot.assetRoot = VELMORA_ASSETS_DIR;
        boot.frameSize = options.frameSize;
        boot.clockStartSeconds = options.clockStartSeconds;
        boot.languageCode = options.languageCode;
        boot.randomSeed = options.randomSeed;
        m_harness = std::make_unique<platform::test::Harness>(boot);
        if (copyAssets && !copyAssetTree(options)) return false;
        if (!options.store.empty() && !writeStoreFile(options.store)) return false;
        const bool booted = m_harness->boot([before = options.beforeLaunch] {
            if (before) before();
            return std::make_unique<AppDelegate>();
        });
        EXPECT_TRUE(booted) << "the game did not boot";
        return booted;
    }

    // Restarts the game in the same process on the same save dir.
    bool restartGame(bool flushFirst = true) {
        platform::test::RebootOptions reboot;
        reboot.flushFirst = flushFirst;
        const bool ok = m_harness->reboot(reboot);
        EXPECT_TRUE(ok) << "the game did not restart";
        return ok;
    }

    platform::test::Harness& harness() { return *m_harness; }
    static platform::Runtime& runtime() { return platform::Runtime::instance(); }
    // The root game layer, or null (never makes one).
    static GameManager* game() { return GameManager::PeekInstance(); }
    static AppDelegate* app() {
        return platform::Runtime::exists() ? dynamic_cast<AppDelegate*>(runtime().app()) : nullptr;
    }

    void step(int frames = 1) { m_harness->step(frames); }
    void runToTitleEnd() { step(kFramesToTitleEnd); }
    // A first launch up to its first level in play: boot, the title's end, eight seconds of the
    // level's opening, every popup asked to close. False when the game did not boot.
    bool bootToFirstLevel() {
        if (!bootGame()) return false;
        runToTitleEnd();
        step(60 * 8);
        UIManager::GetInstance()->CloseAllPopup();
        return true;
    }

    // ---- log --------------------------------------------------------------------------------
    // A mark for logSince / countLog: the journal's length now.
    std::size_t logMark() const { return m_harness->logLines().size(); }
    std::vector<std::string> logSince(std::size_t mark = 0) const {
        std::vector<std::string> out;
        const auto& lines = m_harness->logLines();
        for (std::size_t i = mark; i < lines.size(); ++i) out.push_back(lines[i].text);
        return out;
    }
    // Lines equal to `text`.
    int countLog(const std::string& text, std::size_t mark = 0) const {
        const auto lines = logSince(mark);
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    bool hasLog(const std::string& text, std::size_t mark = 0) const { return countLog(text, mark) > 0; }
    // Lines that start with `prefix`.
    std::vector<std::string> logStartingWith(const std::string& prefix, std::size_t mark = 0) const {
        std::vector<std::string> out;
        for (const auto& l : logSince(mark)) {
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        }
        return out;
    }

    // ---- Java -------------------------------------------------------------------------------
    // Static calls of that method that reached the activity, oldest first.
    std::vector<platform::JavaCall> javaCalls(const std::string& method) const {
        std::vector<platform::JavaCall> out;
        for (const auto& c : m_harness->javaCalls()) {
            if (c.method == method && c.outcome == platform::JavaOutcome::Called) out.push_back(c);
        }
        return out;
    }

    // ---- sounds -----------------------------------------------------------------------------
    // Plays of that file ("sound/BGM_Title.ogg"), oldest first.
    std::vector<platform::SoundRecord> soundPlays(const std::string& path) const {
        std::vector<platform::SoundRecord> out;
        for (const auto& s : m_harness->sounds()) {
            if (s.op == "play" && s.path == path) out.push_back(s);
        }
        return out;
    }
    // Plays of the game sound `name` ("sound/<name>.ogg") from frame `since` on.
    int playsSince(const std::string& name, std::uint64_t since) const {
        int n = 0;
        for (const auto& s : soundPlays("sound/" + name + ".ogg")) n += s.frame >= since ? 1 : 0;
        return n;
    }

    // ---- store ------------------------------------------------------------------------------
    // Writes of that key, oldest first.
    std::vector<platform::KeyValueStore::Write> storeWrites(const std::string& key) const {
        std::vector<platform::KeyValueStore::Write> out;
        for (const auto& w : m_harness->kvWrites()) {
            if (w.key == key) out.push_back(w);
        }
        return out;
    }

    // Runs work on the engine thread at the next frame, as a native entry point hands it over.
    static void postToEngine(std::function<void()> fn) { runtime().post(std::move(fn)); }

private:
    bool copyAssetTree(const GameBootOptions& options) {
        namespace fs = std::filesystem;
        const fs::path root(VELMORA_ASSETS_DIR);
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const std::string name = fs::relative(it->path(), root).generic_string();
            if (std::find(options.omitAssets.begin(), options.omitAssets.end(), name) !=
                options.omitAssets.end()) {
                continue;
            }
            if (options.assetOverrides.count(name)) continue;
            std::ifstream in(it->path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!m_harness->writeAsset(name, bytes)) {
                ADD_FAILURE() << "cannot copy asset " << name;
                return false;
            }
        }
        if (ec) {
            ADD_FAILURE() << "cannot read " << root << ": " << ec.message();
            return false;
        }
        for (const auto& [name, bytes] : options.assetOverrides) {
            if (!m_harness->writeAsset(name, bytes)) {
                ADD_FAILURE() << "cannot write asset " << name;
                return false;
            }
        }
        return true;
    }

    bool writeStoreFile(std::vector<StoreEntry> entries) {
        std::sort(entries.begin(), entries.end(),
                  [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
        std::ofstream out(m_harness->storePath(), std::ios::binary | std::ios::trunc);
        for (const auto& e : entries) {
            out << e.type << '\t' << escapeStoreText(e.key) << '\t' << escapeStoreText(e.value) << '\n';
        }
        if (!out) {
            ADD_FAILURE() << "cannot write the store file " << m_harness->storePath();
            return false;
        }
        return true;
    }

    std::unique_ptr<platform::test::Harness> m_harness;
};

}  // namespace velmora::test
