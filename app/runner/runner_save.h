#pragma once
// The runner's save options: --clears (a save that has cleared N levels and met every feature
// reached by then), --set (single keys written into the save) and --dump-save (the store listed at
// the end of the run).
//
// Invariants: the game's topics write their first-launch values over any key of a save that has
// no "NotFirstLogin", so nothing is written into such a save before the game has launched on it
// once. applySaveSetup therefore launches the game once without running a frame when the save has
// not launched yet (the topics write their defaults, "IsFirstOpened" is set) or when --clears is
// given (its writes go through the topics' own writers, which that launch builds), saves the
// store, stops the game and boots the platform again; then it writes the --set keys straight into
// the store. The real launch that follows is a later launch and reads every value written here.
// A save that has launched before and gets only --set keys is touched in those keys alone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/boot.h"
#include "platform/runtime.h"
#include "savedata/SavedRange.h"

namespace velmora::runner {

// The clear counts --clears takes: the range the save holder reads "GameClearCount" in.
constexpr int kMinClears = kSavedCountRange.minValue;
constexpr int kMaxClears = kSavedCountRange.maxValue;

// What applyClears did.
struct ClearsResult {
    bool ok = false;
    int clears = 0;
    std::vector<int> introduced;  // the unlock table's feature numbers marked introduced, ascending
};

// Sets the clear count to `clears`, marks every feature whose open level is `clears` or less as
// introduced and sets the first-open mark, through the save holder's and the topics' writers,
// which flush them. applySaveSetup calls it in its launch without a frame, on that launch's
// holder. Called between the boot and a launch instead, it makes the holder, which the launch
// then adopts (it is autoreleased and lives until then: the pool drains only at a frame's end).
// Not ok (with a log line, nothing written) when `clears` is out of range or there is no holder
// or unlock topic.
ClearsResult applyClears(int clears);

// The one line that says what applyClears did, e.g.
// "velmora: 12 levels cleared; 2 features introduced (unlock table numbers): 0 1".
std::string describeClears(const ClearsResult& result);

// One --set KEY=VALUE: an integer when VALUE is the decimal text of a 32-bit integer ("-5", not
// "+5", "05" or " 5"), a truth value for "true" and "false", else a text (the empty one too).
struct SaveValue {
    enum class Kind { Int, Bool, Text };
    std::string key;
    Kind kind = Kind::Text;
    int number = 0;
    bool truth = false;
    std::string text;
};

// Reads KEY=VALUE (split at the first "="); false with the reason when there is no "=" or the key
// is empty.
bool parseSaveValue(const std::string& text, SaveValue& out, std::string& error);

// What the runner writes into the save before the real launch.
struct SaveSetup {
    std::optional<int> clears;      // --clears
    std::vector<SaveValue> values;  // --set, in the order given (a later one of a key wins)
    bool empty() const { return !clears && values.empty(); }
};

struct SaveSetupResult {
    bool ok = false;
    std::string error;          // why not, when not ok
    bool restarted = false;     // the game launched once without a frame and the platform rebooted
    std::optional<ClearsResult> clears;  // what --clears did, when given and ok
};

using AppFactory = std::function<std::unique_ptr<platform::AppHooks>()>;

// Writes `setup` into the save (see the top of this file). Call after bootPlatform(boot) and
// before the launch; `makeApp` makes the application for the launch without a frame. Not ok when
// the clear count is out of range, that launch fails, its values cannot be saved before the stop,
// the second boot fails or the game did not record its first launch; the platform may then be
// booted or not (shutdownPlatform is safe either way). Nothing is done for an empty setup.
SaveSetupResult applySaveSetup(const SaveSetup& setup, const platform::BootOptions& boot, const AppFactory& makeApp);

// --dump-save: one line per key of the store, sorted by key, e.g.
// `save: CurrentTaskLevel = 1 (int)` or `save: TaskAddAction = "()()" (string)`; a text is quoted
// with backslash, quote and control characters escaped, so an empty text and spaces show.
std::vector<std::string> describeStore();

}  // namespace velmora::runner
