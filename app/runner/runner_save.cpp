// The runner's save options (see runner_save.h): --clears through the topics' writers of a launch
// without a frame, --set straight into the store after it, and the listing of --dump-save.
#include "app/runner/runner_save.h"

#include <cstdio>
#include <limits>

#include "app/GameManager.h"
#include "app/runner/level_run.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace velmora::runner {

namespace {

// The unlock table's feature numbers run from 0 to the last one the game names.
constexpr int kLastFeature = DataInfo::OPEN_TUTO_SECOND_BLOCK;
// What the unlock topic answers for a feature not reached yet, and for an empty table.
constexpr int kStateClosed = 0;
constexpr int kStateNoTable = 3;
// The key the save holder sets once a launch has written the first-launch values.
constexpr const char* kNotFirstLoginKey = "NotFirstLogin";
constexpr const char* kTrueText = "true";
constexpr const char* kFalseText = "false";
// The log prefixes of the runner's own lines and of the application's launch.
constexpr const char* kRunnerLine = "[Runner] ";
constexpr const char* kLaunchLine = "[AppDelegate] ";
// The prefix of each --dump-save line.
constexpr const char* kDumpPrefix = "save: ";

// The decimal text of a 32-bit integer, read back exactly: an optional "-", then digits without a
// leading zero (but "0" itself); false for anything else.
bool readCanonicalInt(const std::string& text, int& out) {
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i >= text.size()) return false;
    if (text[i] == '0' && (text.size() > i + 1 || i == 1)) return false;  // "05", "-0", "-05"
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (text[0] == '-') value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// Backslash, quote and control characters escaped, so that what is shown reads back to the text.
std::string escapeShown(const std::string& text, bool quoteToo) {
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '"':
                out += quoteToo ? "\\\"" : "\"";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

// ": <the last log line of that prefix, without it>", or " (see --log)" when there is none.
std::string lastReason(const char* prefix) {
    const std::string line = lastLogLine(prefix);
    if (line.empty()) return " (see --log)";
    return ": " + line.substr(std::string(prefix).size());
}

void writeValue(platform::KeyValueStore& store, const SaveValue& value) {
    switch (value.kind) {
        case SaveValue::Kind::Int: store.setInt(value.key, value.number); break;
        case SaveValue::Kind::Bool: store.setBool(value.key, value.truth); break;
        case SaveValue::Kind::Text: store.setString(value.key, value.text); break;
    }
}

// Launches the game without running a frame, applies --clears through its topics, saves the store
// and boots the platform again; false with the reason when a step fails.
bool launchOnceWithoutFrame(const SaveSetup& setup, const platform::BootOptions& boot, const AppFactory& makeApp,
                            SaveSetupResult& result) {
    platform::KeyValueStore& store = platform::store();
    const bool firstLaunch = !store.getBool(kNotFirstLoginKey, false);
    platform::log("[Runner] %s: the game launches once without a frame, then starts again",
                  firstLaunch ? "a save that has not launched yet" : "--clears");
    std::unique_ptr<platform::AppHooks> app = makeApp ? makeApp() : nullptr;
    if (!app || !platform::Runtime::instance().launch(std::move(app))) {
        result.error = "the game did not launch to write its first-launch values" + lastReason(kLaunchLine);
        return false;
    }
    if (setup.clears) {
        const ClearsResult cleared = applyClears(*setup.clears);
        if (!cleared.ok) {
            result.error = "--clears could not be applied" + lastReason(kRunnerLine);
            return false;
        }
        result.clears = cleared;
    }
    // The stop drops what is not on disk: a write that fails here would lose the launch's values.
    if (!store.flush()) {
        result.error = "the save file " + store.path() + " could not be written before the restart";
        return false;
    }
    platform::shutdownPlatform();
    if (!platform::bootPlatform(boot)) {
        result.error = "the platform did not boot again after the first start";
        return false;
    }
    result.restarted = true;
    if (!platform::store().getBool(kNotFirstLoginKey, false)) {
        result.error = std::string("the game did not record its first launch (no \"") + kNotFirstLoginKey +
                       "\" in the save)";
        return false;
    }
    return true;
}

}  // namespace

ClearsResult applyClears(int clears) {
    ClearsResult result;
    result.clears = clears;
    if (clears < kMinClears || clears > kMaxClears) {
        platform::log("[Runner] --clears %d is out of range; nothing set", clears);
        return result;
    }
    // The launched game's holder; before a launch this makes the holder the launch then adopts.
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* unlocks = save ? save->GetDataInfo(UserSaveData::OPEN_INFO) : nullptr;
    if (!unlocks) {
        platform::log("[Runner] no save holder or unlock topic; --clears not applied");
        return result;
    }
    // The writers below flush one by one; the batch makes them one write of the store file.
    const platform::KeyValueStore::WriteBatch batch;
    save->SetGameClearCount(clears);
    if (unlocks->CheckEventInfo(DataInfo::eOpenInfo(0)) == kStateNoTable) {
        platform::log("[Runner] the unlock table is empty; no feature introduced");
    } else {
        for (int n = 0; n <= kLastFeature; ++n) {
            const auto feature = static_cast<DataInfo::eOpenInfo>(n);
            // Open (1 or 2) exactly when the feature is in the table at a level of `clears` or less.
            if (unlocks->CheckEventInfo(feature) == kStateClosed) continue;
            unlocks->SetFinishEventInfo(feature, true);
            result.introduced.push_back(n);
        }
    }
    // A player with clears has launched before: the title goes home instead of into level 1.
    platform::KeyValueStore& store = platform::store();
    store.setBool(GameManager::kKeyFirstOpened, true);
    if (!store.flush()) platform::log("[Runner] %s could not be saved", GameManager::kKeyFirstOpened);
    result.ok = true;
    return result;
}

std::string describeClears(const ClearsResult& result) {
    std::string line = "velmora: " + std::to_string(result.clears) + (result.clears == 1 ? " level" : " levels") +
                       " cleared; " + std::to_string(result.introduced.size()) +
                       (result.introduced.size() == 1 ? " feature" : " features") +
                       " introduced (unlock table numbers)";
    if (result.introduced.empty()) return line;
    line += ":";
    for (int n : result.introduced) line += " " + std::to_string(n);
    return line;
}

bool parseSaveValue(const std::string& text, SaveValue& out, std::string& error) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) {
        error = "--set " + text + ": takes KEY=VALUE (no \"=\" in it)";
        return false;
    }
    if (eq == 0) {
        error = "--set " + text + ": takes KEY=VALUE (the key is empty)";
        return false;
    }
    SaveValue value;
    value.key = text.substr(0, eq);
    value.text = text.substr(eq + 1);
    if (readCanonicalInt(value.text, value.number)) {
        value.kind = SaveValue::Kind::Int;
    } else if (value.text == kTrueText || value.text == kFalseText) {
        value.kind = SaveValue::Kind::Bool;
        value.truth = value.text == kTrueText;
    }
    out = value;
    return true;
}

SaveSetupResult applySaveSetup(const SaveSetup& setup, const platform::BootOptions& boot, const AppFactory& makeApp) {
    SaveSetupResult result;
    if (setup.empty()) {
        result.ok = true;
        return result;
    }
    if (setup.clears && (*setup.clears < kMinClears || *setup.clears > kMaxClears)) {
        platform::log("[Runner] --clears %d is out of range; nothing set", *setup.clears);
        result.error = "--clears " + std::to_string(*setup.clears) + " is out of range";
        return result;
    }
    const bool firstLaunch = !platform::store().getBool(kNotFirstLoginKey, false);
    if ((firstLaunch || setup.clears) && !launchOnceWithoutFrame(setup, boot, makeApp, result)) return result;
    if (!setup.values.empty()) {
        platform::KeyValueStore& store = platform::store();
        for (const SaveValue& value : setup.values) writeValue(store, value);
        // A failed write keeps the values in memory for this run; the runner warns about it.
        if (!store.flush()) platform::log("[Runner] the --set values could not be saved");
    }
    result.ok = true;
    return result;
}

std::vector<std::string> describeStore() {
    platform::KeyValueStore& store = platform::store();
    std::vector<std::string> lines;
    for (const auto& [key, text] : store.entries()) {
        platform::KeyValueStore::Type type = platform::KeyValueStore::Type::String;
        store.typeOf(key, type);
        const bool isText = type == platform::KeyValueStore::Type::String;
        std::string line = kDumpPrefix + escapeShown(key, false) + " = ";
        line += isText ? "\"" + escapeShown(text, true) + "\"" : text;
        line += std::string(" (") + platform::KeyValueStore::typeName(type) + ")";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace velmora::runner
