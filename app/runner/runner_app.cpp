#include "app/runner/runner_app.h"

#include "platform/node.h"
#include "platform/runtime.h"

namespace velmora::runner {
namespace {

// Until the game's own application object lands, the runner runs one empty scene.
class EmptyApplication : public platform::AppHooks {
public:
    bool didFinishLaunching() override {
        auto& rt = platform::Runtime::instance();
        platform::SceneRoot* scene = platform::SceneRoot::create();
        if (!scene) return false;
        rt.runScene(scene);
        return true;
    }
    void didEnterBackground() override { platform::Runtime::instance().stopFrameLoop(); }
    void willEnterForeground() override { platform::Runtime::instance().startFrameLoop(); }
};

}  // namespace

std::unique_ptr<platform::AppHooks> makeApplication() { return std::make_unique<EmptyApplication>(); }

}  // namespace velmora::runner
