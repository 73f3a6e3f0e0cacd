#pragma once
// What the board tests show over the board to see it wait: a plain tutorial step filed under a
// number no real step uses (the board reads its shown frame the way it reads a lesson's), and a
// real shaped focus of the production layer. Both need a booted game.
#include <gtest/gtest.h>

#include "platform/geometry.h"
#include "tutorial/ProductionManager.h"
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

// A real shaped focus of the production layer (on) or its release (off; gone at the next frame).
inline void showShapedFocus(bool on) {
    ProductionManager* productions = ProductionManager::getShareGameProductionMgr();
    ASSERT_NE(productions, nullptr);
    if (on) {
        productions->fnGameProductionShapeFocusingBallon("tuto_shape_circle.png", platform::Vec2(780.f, 360.f),
                                                         platform::Vec2(1.f, 1.f), 0.f, 3, 0,
                                                         platform::Vec2(260.f, 400.f), 0, true);
        ASSERT_TRUE(productions->fnProductionPlaying(false));
    } else {
        productions->fnGameProductionFocusingBallon(false, platform::Vec2(), platform::Size(), 0, 0, platform::Vec2(),
                                                   false);
    }
}

}  // namespace tutorial_test
