// The runner's --fx option (see runner_fx.h): the reader of "N[:ARGS]", the call of the
// overlay's show and the line that reports it.
//
// Invariants: whole numbers are runs of decimal digits checked against their range before they
// are converted; the delay is checked before it becomes a float. Overlay 13 is called only with a
// task button, which it is given as both of its buttons. Each overlay number the option
// takes has one entry in the switch of the reader and one in the switch of the call.
#include "app/runner/runner_fx.h"

#include <cstdint>
#include <cstdio>

#include "app/runner/runner_script.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "platform/geometry.h"
#include "platform/runtime.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::runner {

namespace {

// The overlay numbers run from 0 to 16; 7 has none.
constexpr int kLastOverlay = FxManager::FX_PRE_REGISTRATION_REWARD;
// It lies inside the range from 0 to 16, so parseFxCall has to test for it separately from the
// range check.
constexpr int kNoOverlay = 7;
// The overlays --fx calls, as the messages list them.
constexpr const char* kFxOverlays = "1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16";
// What overlay 3 brings home, by BaseFx::eGetHomeFxInfo.
constexpr const char* kHomeKindNames[] = {"the star", "the propeller's first item", "the propeller's second item",
                                          "pass points"};
// Taken from the array, so the range of K that the reader accepts and the bound on the name lookup
// in runFxCall both follow the list of names.
constexpr int kHomeKinds = sizeof(kHomeKindNames) / sizeof(kHomeKindNames[0]);

// An empty text is refused, so a missing argument fails in the same way as a malformed one.
bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A run of decimal digits from 0 to `max`.
bool parseCount(std::string_view text, int max, int& out) {
    // No lower bound is needed, as a run of digits cannot be negative. The value is compared with
    // `max` in 64 bits before it is narrowed, and `out` is written only on success.
    std::int64_t v = 0;
    if (!isDigits(text) || !parseWholeNumber(text, v) || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

// A part of the text as it may appear in a one-line message: printable ASCII, others as '?'.
std::string shown(std::string_view text) {
    // The replacement goes byte by byte: a newline becomes one '?' and a two-byte UTF-8 letter
    // becomes two. Bytes above 0x7f fail whether char is signed or not, by the first test when
    // they read as negative and by the second otherwise.
    std::string out;
    for (char c : text) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

// "kind=count,..." into one count per reward kind; false with `error` otherwise.
bool parseRewardPairs(int overlay, std::string_view text, std::vector<int>& out, std::string& error) {
    // Built before the parsing starts because every refusal below quotes it, alone or in brackets
    // after the exact fault.
    const std::string usage = "overlay " + std::to_string(overlay) +
                              " takes kind=count pairs joined by commas, each kind from 0 to 10 once, each count from 0 to " +
                              std::to_string(kMaxFxRewardCount) + ", e.g. " + std::to_string(overlay) + ":0=150,3=2";
    if (text.empty()) {
        error = usage;
        return false;
    }
    // The index is the reward kind, so "0=150,3=2" puts 150 at 0 and 2 at 3 and leaves the rest at
    // 0.
    std::vector<int> counts(kFxRewardKinds, 0);
    // Kept apart from the counts because 0 is a valid count: in "0=0,0=5" the second pair is a
    // repeat, which counts[0] alone could not show.
    std::vector<bool> given(kFxRewardKinds, false);
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma this is the whole remaining text. A trailing comma leaves an empty last
        // pair, which is refused for having no '='.
        const std::string_view pair = text.substr(0, comma);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            error = "\"" + shown(pair) + "\" is not a kind=count pair (" + usage + ")";
            return false;
        }
        const std::string_view kindText = pair.substr(0, equals);
        // Only the first '=' splits the pair, so "3=2=1" has the count text "2=1" and is refused
        // as not being a number.
        const std::string_view countText = pair.substr(equals + 1);
        int kind = 0;
        if (!parseCount(kindText, kFxRewardKinds - 1, kind)) {
            error = "\"" + shown(kindText) + "\" is not a reward kind from 0 to 10 (" + usage + ")";
            return false;
        }
        if (given[static_cast<std::size_t>(kind)]) {
            error = "kind " + std::to_string(kind) + " is given twice (" + usage + ")";
            return false;
        }
        int count = 0;
        if (!parseCount(countText, kMaxFxRewardCount, count)) {
            error = "\"" + shown(countText) + "\" is not a count from 0 to " + std::to_string(kMaxFxRewardCount) +
                    " for kind " + std::to_string(kind) + " (" + usage + ")";
            return false;
        }
        given[static_cast<std::size_t>(kind)] = true;
        counts[static_cast<std::size_t>(kind)] = count;
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    // Copied out only after the last pair has passed, so a refused text leaves the caller's vector
    // as it was.
    out = counts;
    return true;
}

// The non-zero counts as "kind=count, ...".
std::string describeRewards(const std::vector<int>& rewards) {
    // The position in the vector is printed as the kind: counts of 150, 0, 0 and 2 read "0=150,
    // 3=2". All counts at 0 is valid input, so it gets words of its own instead of an empty text.
    std::string text;
    for (std::size_t kind = 0; kind < rewards.size(); ++kind) {
        if (rewards[kind] == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(kind) + "=" + std::to_string(rewards[kind]);
    }
    return text.empty() ? std::string("no reward (every count 0)") : text;
}

// "X,Y", the start of overlay 13's streak; false with `error` otherwise.
bool parseStreakStart(std::string_view text, FxCall& call, std::string& error) {
    // The missing comma has to be tested first: npos + 1 wraps to 0, so "300" would otherwise be
    // read as both X and Y. Only the first comma splits, so "300,200,5" fails on "200,5". X may
    // already be stored when Y fails, which does no harm because parseFxCall passes its own local
    // call and drops it.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos ||
        !parseCount(text.substr(0, comma), kMaxFxStreakX, call.x) ||
        !parseCount(text.substr(comma + 1), kMaxFxStreakY, call.y)) {
        error = "overlay 13 takes X,Y, the streak's start in overlay coordinates, X from 0 to " +
                std::to_string(kMaxFxStreakX) + " and Y from 0 to " + std::to_string(kMaxFxStreakY) +
                " (e.g. 13:300,200)";
        return false;
    }
    return true;
}

// "K,K,...", overlay 8's reward kinds; false with `error` otherwise.
bool parseIconKinds(std::string_view text, std::vector<int>& out, std::string& error) {
    const std::string usage = "overlay 8 takes KINDS, 1 to " + std::to_string(kMaxFxIcons) +
                              " reward kinds from 0 to 10 joined by commas (e.g. 8:0,3)";
    std::vector<int> kinds;
    while (true) {
        const std::size_t comma = text.find(',');
        int kind = 0;
        // The size is tested before the push, so one kind too many refuses the whole text instead
        // of being cut off. Unlike the reward pairs, a kind may be repeated: "3,3" asks for two
        // icons of kind 3.
        if (!parseCount(text.substr(0, comma), kFxRewardKinds - 1, kind) ||
            static_cast<int>(kinds.size()) == kMaxFxIcons) {
            error = usage;
            return false;
        }
        kinds.push_back(kind);
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    out = kinds;
    return true;
}

std::string joined(const std::vector<int>& values) {
    std::string text;
    for (int v : values) text += (text.empty() ? "" : ", ") + std::to_string(v);
    return text;
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

}  // namespace

bool parseFxCall(std::string_view text, FxCall& out, std::string& error) {
    error.clear();
    const std::size_t colon = text.find(':');
    const std::string_view numberText = text.substr(0, colon);
    // Kept apart from the text of the arguments, so that overlays without ARGS can refuse a bare
    // trailing colon too. For the overlays that need ARGS, "3" and "3:" both give an empty text
    // and the same refusal.
    const bool hasArgs = colon != std::string_view::npos;
    const std::string_view args = hasArgs ? text.substr(colon + 1) : std::string_view();
    // Everything is read into this local and copied to `out` at the end, so a refusal halfway
    // through changes nothing for the caller.
    FxCall call;
    if (!isDigits(numberText)) {
        error = "takes N[:ARGS], N the number of an overlay (" + std::string(kFxOverlays) + ")";
        return false;
    }
    // Text that is not a number was refused above with the general shape; here "17" and "7" are
    // told that there is no such overlay.
    if (!parseCount(numberText, kLastOverlay, call.overlay) || call.overlay == kNoOverlay) {
        error = "there is no overlay " + shown(numberText) + " (--fx takes " + kFxOverlays + ")";
        return false;
    }
    const std::string name = "overlay " + std::to_string(call.overlay);
    switch (call.overlay) {
        case FxManager::FX_GET_HOME:
            if (!parseCount(args, kHomeKinds - 1, call.value)) {
                error = name + " takes K, what flies home: 0 the star, 1 or 2 the propeller's items, 3 pass points (e.g. 3:0)";
                return false;
            }
            break;
        case FxManager::FX_GET_COIN_HOME:
            if (!parseCount(args, kMaxFxCoinAmount, call.value)) {
                error = name + " takes AMOUNT, the coins from 0 to " + std::to_string(kMaxFxCoinAmount) + " (e.g. 14:150)";
                return false;
            }
            break;
        case FxManager::FX_REWARD:
        case FxManager::FX_AUTO_REWARD:
        case FxManager::FX_SCENE_COMPLETE:
        case FxManager::FX_PRE_REGISTRATION_REWARD:
            // The four overlays share one reader because their shows take the same thing, one
            // count per reward kind. The reader is given the overlay number so that its message
            // and example name the right one, and it fills `error` itself.
            if (!parseRewardPairs(call.overlay, args, call.rewards, error)) return false;
            break;
        case FxManager::FX_TASK_PARTICLE:
            if (!parseStreakStart(args, call, error)) return false;
            break;
        case FxManager::FX_MAGIC_PASS_REWARD:
            if (!parseIconKinds(args, call.kinds, error)) return false;
            break;
        case FxManager::FX_ADS_BOOSTER:
        case FxManager::FX_AREA:
        case FxManager::FX_BUILD_ALL_CONTINUE:
        case FxManager::FX_MAGIC_PASS_GOLD_TICKET_UNLOCK:
            if (hasArgs) {
                error = name + " takes no ARGS (--fx " + std::to_string(call.overlay) + ")";
                return false;
            }
            break;
        case FxManager::FX_MAGIC_PASS_UNLOCK: {
            double delay = 0;
            // The delay is the one argument that may have a fraction, so it is not read with
            // parseCount: "11:0.5" gives 0.5 seconds.
            if (!parseDecimalNumber(args, delay) || delay < 0 || delay > kMaxFxDelay) {
                error = name + " takes DELAY, seconds from 0 to " + std::to_string(int(kMaxFxDelay)) + " (e.g. 11:0.5)";
                return false;
            }
            call.delay = static_cast<float>(delay);
            break;
        }
        // Numbers in the range that the list leaves out, such as 0, 4 and 5, end here with a
        // refusal that differs from the one for a number with no overlay.
        default:
            error = name + " is not one that --fx calls (" + kFxOverlays + ")";
            return false;
    }
    out = call;
    return true;
}

// `fx` must be the overlay that call.overlay names: the switch goes by the number alone and does
// not ask the object which one it is. `taskButton` is used only by overlay 13 and may be null for
// the others. Each path returns a line, including those that show nothing.
std::string runFxCall(const FxCall& call, BaseFx* fx, platform::ui::PushButton* taskButton) {
    const std::string name = "fx: overlay " + std::to_string(call.overlay);
    if (!fx) return name + " is not there; nothing shown";
    switch (call.overlay) {
        case FxManager::FX_GET_HOME:
            fx->RunShowGetHomeFx(static_cast<BaseFx::eGetHomeFxInfo>(call.value));
            // The reader already limits the value, but an FxCall can also be filled in directly,
            // so the bound is tested again before the name is looked up. Outside it the line gives
            // the number alone.
            return name + " shows " + std::to_string(call.value) +
                   (call.value >= 0 && call.value < kHomeKinds ? std::string(" (") + kHomeKindNames[call.value] + ")"
                                                               : std::string());
        case FxManager::FX_GET_COIN_HOME:
            fx->RunShowCoinHomeRewardFx(call.value);
            return name + " shows " + std::to_string(call.value) + " coins";
        case FxManager::FX_REWARD:
            fx->RunShowRewardFx(call.rewards);
            return name + " shows " + describeRewards(call.rewards);
        case FxManager::FX_AUTO_REWARD:
            fx->RunShowAutoRewardFx(call.rewards);
            return name + " shows " + describeRewards(call.rewards);
        case FxManager::FX_PRE_REGISTRATION_REWARD:
            fx->RunShowPreRegistrationRewardFx(call.rewards);
            return name + " shows " + describeRewards(call.rewards);
        case FxManager::FX_SCENE_COMPLETE:
            fx->RunSceneCompleteFx(call.rewards);
            return name + " shows the room-complete box with " + describeRewards(call.rewards);
        case FxManager::FX_TASK_PARTICLE: {
            const std::string start = "(" + std::to_string(call.x) + ", " + std::to_string(call.y) + ")";
            // Tested before the call, so without a button the overlay is not asked to fly anything
            // and the line says so.
            if (!taskButton) return name + ": there is no task button to fly to; nothing shown";
            fx->RunFxTaskParticle(platform::Vec2(float(call.x), float(call.y)), taskButton, taskButton);
            // The overlay flies nothing from the origin, which stands for "no start".
            if (call.x == 0 && call.y == 0) {
                return name + " is given the start " + start + ", from which it flies no streak";
            }
            return name + " flies a streak from " + start + " to the task button";
        }
        case FxManager::FX_ADS_BOOSTER:
            fx->RunShowAdsBoosterFx();
            return name + " shows its booster draw";
        case FxManager::FX_AREA:
        case FxManager::FX_BUILD_ALL_CONTINUE:
            // Both overlays have the same show; the number in the line tells them apart.
            fx->RunShowContinueLabel();
            return name + " shows its \"Tap to continue\" label";
        case FxManager::FX_MAGIC_PASS_REWARD: {
            // The icons rise from the centre of the visible screen, given in the overlay's space.
            const platform::Runtime& rt = platform::Runtime::instance();
            const platform::Vec2 origin = rt.visibleOrigin();
            const platform::Size size = rt.visibleSize();
            // Worked out once, so all icons of the call start from the same point. A visible area
            // of 1560 x 720 with its origin at (0, 0) gives (780, 360) before toLocal turns it
            // into the overlay's own coordinates.
            const platform::Vec2 centre =
                fx->toLocal(platform::Vec2(origin.x + size.width / 2.f, origin.y + size.height / 2.f));
            // One call per entry, in the order typed and with a count of 1, so a repeated kind
            // raises another icon.
            for (int kind : call.kinds) {
                fx->RunMagicPassRewardFx(fx, 1, centre, static_cast<DataInfo::eRewardItemKind>(kind));
            }
            // The wording follows the count: one entry reads "1 icon (kind 3)", two read "2 icons
            // (kinds 0, 3)".
            const std::size_t n = call.kinds.size();
            return name + " raises " + std::to_string(n) + (n == 1 ? " icon" : " icons") + " (kind" +
                   (n == 1 ? " " : "s ") + joined(call.kinds) + ") from the centre of the screen";
        }
        case FxManager::FX_MAGIC_PASS_GOLD_TICKET_UNLOCK:
            fx->RunMagicPassTicketUnlockFx();
            return name + " shows the gold ticket's lock opening";
        case FxManager::FX_MAGIC_PASS_UNLOCK: {
            // The show is started before the line is put together, because the length in the line
            // is what this call returns.
            const float length = fx->RunFxUnlockMagicPassLockBtn(call.delay);
            return name + " shows its lock opening after " + seconds(call.delay) + " (" + seconds(length) + " long)";
        }
        // parseFxCall lets no such number through, so this answers an FxCall that was filled in
        // some other way.
        default:
            return name + " has no show --fx calls; nothing shown";
    }
}

// Looks up what runFxCall needs in the running game. A missing layer becomes a null overlay and a
// missing popup manager a null button, and runFxCall turns these into its lines, so nothing is
// refused here. Without the manager, overlays other than 13 still show.
std::string runFxCallInGame(const FxCall& call) {
    FxManager* layer = FxManager::PeekInstance();
    UIManager* ui = UIManager::PeekInstance();
    return runFxCall(call, layer ? layer->GetFx(static_cast<FxManager::eFxType>(call.overlay)) : nullptr,
                     ui ? ui->FindUIBtn(UI_TYPE_TASK_BTN) : nullptr);
}

}  // namespace velmora::runner
