#pragma once
// The application object the runner launches.
#include <memory>

#include "platform/runtime.h"

namespace velmora::runner {

std::unique_ptr<platform::AppHooks> makeApplication();

}  // namespace velmora::runner
