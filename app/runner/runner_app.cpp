#include "app/runner/runner_app.h"

#include "app/AppDelegate.h"

namespace velmora::runner {

std::unique_ptr<platform::AppHooks> makeApplication() { return std::make_unique<AppDelegate>(); }

}  // namespace velmora::runner
