#pragma once
// The app of the tests that build managers and layers by hand: its launch runs an empty scene,
// so that what a test adds to that scene stays alive between frames.
#include "platform/node.h"
#include "platform/runtime.h"

namespace velmora::test {

class EmptySceneApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override {
        platform::Runtime::instance().runScene(platform::SceneRoot::create());
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

}  // namespace velmora::test
