// The application object the runner launches, and the rewarded-video report of a script's
// `reward` line (see runner_app.h).
#include "app/runner/runner_app.h"

#include <cstdint>

#include "app/AppDelegate.h"
#include "bridge/NativeEntryPoints.h"
#include "platform/java.h"

namespace velmora::runner {

namespace {
// The entry point the activity calls after a watched video, and the amount it reports (the game
// reads the purpose of the pending request, not this value).
constexpr const char* kRewardEntry = "RewardTypeCall";
constexpr std::int32_t kRewardAmount = 1;
}  // namespace

std::unique_ptr<platform::AppHooks> makeApplication() { return std::make_unique<AppDelegate>(); }

bool reportRewardedVideo() {
    return platform::java().invokeNative(NativeEntryPoints::RewardVideoClass(), kRewardEntry, kRewardAmount);
}

}  // namespace velmora::runner
