#pragma once
// The application object the runner launches, and the activity's report of a watched rewarded
// video, which a script's `reward` line stands in for.
#include <memory>

#include "platform/runtime.h"

namespace velmora::runner {

std::unique_ptr<platform::AppHooks> makeApplication();

// Calls the rewarded-video entry point as the activity does once a video has been watched; the
// game's pending-request rule decides whether anything is granted. False when the entry point is
// not registered (nothing was called).
bool reportRewardedVideo();

}  // namespace velmora::runner
