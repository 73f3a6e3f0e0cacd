#pragma once
// A plain tutorial step filed under a number no real step uses, for the board tests: the board
// reads its shown frame the way it reads a lesson's. Needs a booted game (the step manager).
#include <gtest/gtest.h>

#include "platform/geometry.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialManager.h"

namespace tutorial_test {

class FrameStep : public TutorialAction {
public:
    static TutorialAction* make() { return createStep<FrameStep>(); }
};
constexpr int kFrameStepFeature = 1200;

// Shows (a frame around a hole at (400, 300)) or tears down the step's mask.
inline void showStepFrame(bool on) {
    TutorialManager* manager = TutorialManager::GetInstance();
    manager->initTutorialAction({{kFrameStepFeature, &FrameStep::make}});
    TutorialAction* step = manager->getTutorialAction(kFrameStepFeature);
    ASSERT_NE(step, nullptr);
    if (on) {
        step->addClipperSprite(platform::Vec2(400.f, 300.f), platform::Size(125.f, 125.f));
        step->showTutorialClipping(false, true);
    } else {
        step->removeFromParent();
    }
}

}  // namespace tutorial_test
