#include "bridge/NativeEntryPoints.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "app/GameManager.h"
#include "bridge/ADSManager.h"
#include "common/TextCut.h"
#include "platform/java.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "savedata/UserSaveData.h"

namespace {

using platform::JavaValue;
using Args = std::vector<JavaValue>;

constexpr const char* kS1 = "(Ljava/lang/String;)V";
constexpr const char* kS2 = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kZS = "(ZLjava/lang/String;)V";
constexpr const char* kNone = "()V";
constexpr const char* kInt = "(I)V";

std::string packageClass(const char* name) {
    std::string activity = platform::kActivityClass;
    const std::size_t slash = activity.rfind('/');
    return (slash == std::string::npos ? std::string() : activity.substr(0, slash + 1)) + name;
}

// ---- argument copies (calling thread; no logging there) --------------------------------------

// A Java string argument: nullopt for a null string or anything that is not a string.
std::optional<std::string> textArg(const Args& args, std::size_t i) {
    if (i >= args.size()) return std::nullopt;
    if (const std::string* s = std::get_if<std::string>(&args[i])) {
        if (!platform::isValidUtf8(*s)) return std::nullopt;
        return *s;
    }
    return std::nullopt;
}

std::optional<bool> boolArg(const Args& args, std::size_t i) {
    if (i >= args.size()) return std::nullopt;
    if (const bool* b = std::get_if<bool>(&args[i])) return *b;
    return std::nullopt;
}

std::optional<std::int32_t> intArg(const Args& args, std::size_t i) {
    if (i >= args.size()) return std::nullopt;
    if (const std::int32_t* v = std::get_if<std::int32_t>(&args[i])) return *v;
    return std::nullopt;
}

// Hands work to the engine's thread; the only thing an entry point does on the calling thread.
void toEngine(std::function<void()> work) {
    if (!platform::Runtime::exists()) return;
    platform::Runtime::instance().post(std::move(work));
}

// ---- posted work (engine thread) ---------------------------------------------------------------

void onReward(std::int32_t value) {
    ADSManager* ads = ADSManager::GetInstance();
    platform::log("RewardTypeCall: %d (ad purpose %d)", static_cast<int>(value),
                  ads ? static_cast<int>(ads->getAdsType()) : -1);
    GameManager* game = GameManager::PeekInstance();
    if (!game) {
        platform::log("RewardTypeCall: no game layer; reward dropped");
        return;
    }
    // Only a pending rewarded-video request earns a grant, and only once: the request is cleared
    // before the grant, so an unsolicited or repeated report grants nothing.
    if (!ads || !ads->TakePendingReward()) {
        platform::log("RewardTypeCall: no rewarded video pending; nothing granted");
        return;
    }
    // The root layer grants what the purpose of that request names.
    game->get_AD_Show_Reward();
}

void writeGoogleLogin(int value) {
    platform::KeyValueStore& store = platform::store();
    store.setInt(NativeEntryPoints::kKeyGoogleLogin, value);
    store.flush();
}

// A text from Java as it may appear in a log line: at most kLogTextMax bytes, with "..." after a
// cut. It is always passed as the argument of "%s", never as a format.
std::string logText(const std::string& text) {
    if (text.size() <= NativeEntryPoints::kLogTextMax) return text;
    return cutUtf8(text, NativeEntryPoints::kLogTextMax) + "...";
}

void onSupportMail(const std::string& first, const std::string& second) {
    // The texts are only arguments of the constant subject format; each is cut to the subject's
    // longest length first, so the formatted text stays bounded whatever Java sent.
    const std::size_t max = NativeEntryPoints::kSupportSubjectMax;
    const std::string subject = cutUtf8(platform::format(NativeEntryPoints::kSupportSubjectFormat,
                                                         cutUtf8(second, max).c_str(), cutUtf8(first, max).c_str()),
                                        max);
    platform::java().callStatic<bool>(platform::kActivityClass, "SendMail", kS2, subject, std::string(" "));
}

// The social-login result. The token is the key of the player's record: it is never logged.
// A failed result clears the token, so that no later read or write reaches the record of the
// account that was logged in before; the record is read only after a success with a token.
void onLoginResult(const char* entry, bool ok, const std::optional<std::string>& token, bool startCountdown) {
    platform::log("%s: %d", entry, ok ? 1 : 0);
    GameManager* game = GameManager::PeekInstance();
    if (!game) {
        platform::log("%s: no game layer; login result dropped", entry);
        return;
    }
    if (UserSaveData* save = UserSaveData::GetInstance()) save->fnFaceBookLoginResult(ok);
    const bool withToken = ok && token && !token->empty();
    game->setFaceBookToken(withToken ? *token : std::string());
    if (startCountdown && withToken) game->setFaceBookPopupUpdate(NativeEntryPoints::kFollowUpFrames);
}

// The player's record arrived. The text goes only to the root layer, which hands it to the cloud
// merge; it is not logged, as it holds the whole save. A failed read is not an empty record: the
// merge would then upload the device's save over the player's record, so nothing happens.
void onRecord(bool ok, const std::string& data) {
    if (!ok) {
        platform::log("fnFirebaseRealTimeDBGetDataJNI: not logged in");
        return;
    }
    platform::log("fnFirebaseRealTimeDBGetDataJNI: %zu bytes", data.size());
    GameManager* game = GameManager::PeekInstance();
    if (!game) {
        platform::log("fnFirebaseRealTimeDBGetDataJNI: no game layer; record dropped");
        return;
    }
    game->setFaceBookData(data);
    game->setFaceBookDataComplete(true);
    game->setFaceBookDataCoundDown(NativeEntryPoints::kFollowUpFrames);
}

// Logged on the engine thread when an entry point was called with a text it cannot use.
void rejectOnEngine(std::string entry) {
    toEngine([entry = std::move(entry)] { platform::log("%s: null or invalid argument; ignored", entry.c_str()); });
}

// ---- the entry points (calling thread) ---------------------------------------------------------

void RewardTypeCall(const Args& args) {
    const std::optional<std::int32_t> value = intArg(args, 0);
    if (!value) return rejectOnEngine("RewardTypeCall");
    toEngine([v = *value] { onReward(v); });
}

void logOnly(const char* entry) {
    toEngine([entry] { platform::log("%s", entry); });
}

void ReciveAdId(const Args& args) {
    std::optional<std::string> first = textArg(args, 0);
    std::optional<std::string> second = textArg(args, 1);
    if (!first || !second) return rejectOnEngine("ReciveAdId");
    toEngine([a = std::move(*first), b = std::move(*second)] { onSupportMail(a, b); });
}

// Entry points whose one text is only logged (a short prefix of a long one).
std::function<void(const Args&)> logOnlyText(const char* entry) {
    return [entry](const Args& args) {
        std::optional<std::string> text = textArg(args, 0);
        if (!text) return rejectOnEngine(entry);
        toEngine([entry, t = std::move(*text)] { platform::log("%s: %s", entry, logText(t).c_str()); });
    };
}

// A login entry point: (ok, token). With ok set the token is used, so a null or empty token is
// refused; a failed login does not use its token, which may then be null.
std::function<void(const Args&)> loginEntry(const char* entry, bool startCountdown) {
    return [entry, startCountdown](const Args& args) {
        const std::optional<bool> ok = boolArg(args, 0);
        std::optional<std::string> token = textArg(args, 1);
        if (!ok || (*ok && (!token || token->empty()))) return rejectOnEngine(entry);
        toEngine([entry, startCountdown, ok = *ok, token = std::move(token)] {
            onLoginResult(entry, ok, token, startCountdown);
        });
    };
}

void fnFirebaseRealTimeDBGetDataJNI(const Args& args) {
    const std::optional<bool> ok = boolArg(args, 0);
    std::optional<std::string> data = textArg(args, 1);
    // A read that reports success without a text is not a record: nothing is merged. A failed
    // read needs no text.
    if (!ok || (*ok && !data)) return rejectOnEngine("fnFirebaseRealTimeDBGetDataJNI");
    toEngine([ok = *ok, d = data ? std::move(*data) : std::string()] { onRecord(ok, d); });
}

struct Registration {
    NativeEntryPoints::Entry entry;
    platform::JavaBridge::NativeFn fn;
};

std::vector<Registration> registrations() {
    const std::string activity = platform::kActivityClass;
    const std::string& video = NativeEntryPoints::RewardVideoClass();
    const std::string& setup = NativeEntryPoints::AdSetupClass();
    const std::string& saveGame = NativeEntryPoints::SaveGameClass();
    auto none = [](const Args&) {};
    return {
        {{video, "RewardTypeCall", kInt}, RewardTypeCall},
        {{setup, "fnRewardADSReady", kNone}, none},
        {{activity, "StartPlaySoundBG", kNone}, [](const Args&) { logOnly("StartPlaySoundBG"); }},
        {{activity, "CompleteAD", kNone}, [](const Args&) { logOnly("CompleteAD"); }},
        {{activity, "GoogleDisConnectedCall", kNone}, [](const Args&) { toEngine([] { writeGoogleLogin(1); }); }},
        {{activity, "GoogleConnectedCall", kNone}, [](const Args&) { toEngine([] { writeGoogleLogin(2); }); }},
        {{activity, "ReciveAdId", kS2}, ReciveAdId},
        {{activity, "fnResume", kNone}, none},
        {{activity, "fnAchievementUnlock", kS1}, logOnlyText("fnAchievementUnlock")},
        {{activity, "fnFireBaseRemoteConfigGiftJNI", kS1}, none},
        {{activity, "fnFireBaseRemoteConfigAppVersionJNI", kNone}, none},
        {{activity, "fnFaceBookLoginTokenJNI", kZS}, loginEntry("fnFaceBookLoginTokenJNI", true)},
        {{activity, "fnFaceBookLoginResultCallback", kZS}, loginEntry("fnFaceBookLoginResultCallback", true)},
        {{activity, "fnFaceBookLoginCheckResultJNI", kZS}, loginEntry("fnFaceBookLoginCheckResultJNI", false)},
        {{activity, "fnFirebaseRealTimeDBGetDataJNI", kZS}, fnFirebaseRealTimeDBGetDataJNI},
        {{saveGame, "ReciveSaveGame", kS1}, logOnlyText("ReciveSaveGame")},
    };
}

}  // namespace

const std::string& NativeEntryPoints::RewardVideoClass() {
    static const std::string name = packageClass("MaxADRewardVideoAd");
    return name;
}

const std::string& NativeEntryPoints::AdSetupClass() {
    static const std::string name = packageClass("AdAllMakes");
    return name;
}

const std::string& NativeEntryPoints::SaveGameClass() {
    static const std::string name = packageClass("SaveGame");
    return name;
}

std::vector<NativeEntryPoints::Entry> NativeEntryPoints::Entries() {
    std::vector<Entry> out;
    for (const Registration& r : registrations()) out.push_back(r.entry);
    return out;
}

bool NativeEntryPoints::RegisterAll() {
    bool all = true;
    for (Registration& r : registrations()) {
        if (!platform::java().registerNative(r.entry.className, r.entry.method, r.entry.signature, std::move(r.fn))) {
            platform::log("NativeEntryPoints: cannot register %s.%s", r.entry.className.c_str(),
                          r.entry.method.c_str());
            all = false;
        }
    }
    return all;
}
