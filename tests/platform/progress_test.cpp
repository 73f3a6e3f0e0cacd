// Progress displays and the actions that drive them to exact end values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/action.h"
#include "platform/progress.h"
#include "platform/sprite.h"

namespace gfxtest {
namespace {

// Every test drives one progress node, built on a 200 by 30 frame named in the manifest and added
// to the fixture's scene. Setters are checked directly, while actions are run on the node and
// advanced by counted steps until they end. End values are compared exactly, not within a
// tolerance.
class ProgressTest : public GraphicsFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because the code below uses its scene. A fatal failure in
        // SetUp keeps the test body from running with a null bar.
        GraphicsFixture::SetUp();
        ASSERT_TRUE(assets::loadManifestText("frame gauge.png 200 30\n"));
        bar = ProgressNode::create(SpriteNode::createWithFrameName("gauge.png"));
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
    }
    ProgressNode* bar = nullptr;
};

TEST_F(ProgressTest, PercentageIsClampedAndStoredExactly) {
    const std::vector<std::pair<float, float>> cases = {
        {-5.f, 0.f}, {0.f, 0.f}, {33.333336f, 33.333336f}, {66.66667f, 66.66667f},
        {100.f, 100.f}, {150.f, 100.f}, {std::numeric_limits<float>::infinity(), 100.f},
        {-std::numeric_limits<float>::infinity(), 0.f}};
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(std::to_string(in));
        bar->setPercentage(in);
        EXPECT_EQ(bar->percentage(), out);  // bit-exact
    }
    bar->setPercentage(42.5f);
    // NaN compares false with both bounds, so it cannot be clamped like the infinities. The 42.5
    // set before it is neither bound, which shows that the old value stayed.
    bar->setPercentage(std::nanf(""));  // refused
    EXPECT_EQ(bar->percentage(), 42.5f);
}

TEST_F(ProgressTest, TypeDefaultsAndExplicitSettings) {
    EXPECT_EQ(bar->type(), ProgressType::Radial);
    EXPECT_EQ(bar->contentSize(), Size(200, 30));
    EXPECT_EQ(bar->midpoint(), Vec2(0.5f, 0.5f));
    // Changing the type moves a midpoint that nobody has set from the centre to the corner.
    bar->setType(ProgressType::Bar);
    EXPECT_EQ(bar->midpoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(bar->barChangeRate(), Vec2(1.f, 0.f));

    // These values differ from the defaults seen above, so a type change that reset them would be
    // noticed.
    bar->setMidpoint(Vec2(1.f, 0.f));
    bar->setBarChangeRate(Vec2(0.f, 1.f));
    bar->setReverse(true);
    bar->setType(ProgressType::Radial);  // explicit values stay
    EXPECT_EQ(bar->midpoint(), Vec2(1.f, 0.f));
    EXPECT_EQ(bar->barChangeRate(), Vec2(0.f, 1.f));
    EXPECT_TRUE(bar->isReverse());

    EXPECT_EQ(ProgressNode::create(nullptr), nullptr);
}

TEST_F(ProgressTest, ProgressActionsEndOnExactlyTheTarget) {
    struct Case {
        const char* label;
        float duration;
        bool fromTo;
        float start;  // the node's percentage before, or the from value
        float target;
    };
    const Case cases[] = {
        {"two thirds", 0.5f, false, 0.f, 66.66667f},
        {"one third, downwards", 0.3f, false, 100.f, 33.333336f},
        {"from-to one third", 0.25f, true, 12.f, 33.333336f},
        {"odd duration", 0.37f, false, 7.f, 66.66667f},
        {"zero duration", 0.f, false, 10.f, 66.66667f},
        {"target above 100 clamps", 0.2f, false, 50.f, 130.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A from-to action starts from its own value: with 90 on the node beforehand, reading 12
        // after the first step proves that it was applied.
        bar->setPercentage(c.fromTo ? 90.f : c.start);
        Action* a = c.fromTo ? act::progressFromTo(c.duration, c.start, c.target)
                             : act::progressTo(c.duration, c.target);
        ASSERT_NE(a, nullptr);
        bar->run(a);
        step(1);  // first step: elapsed 0, the start value
        // With zero duration the first step already lands on the target, so there is no start
        // value to see.
        if (c.duration > 0.f) {
            EXPECT_EQ(bar->percentage(), c.start);
        }
        float last = bar->percentage();
        const bool up = c.target > c.start;
        int steps = 1;
        // The limit stops an action that never ends; the longest case, 0.5 s, needs 31 steps.
        while (bar->runningActionCount() > 0 && steps < 200) {
            step(1);
            ++steps;
            const float now = bar->percentage();
            EXPECT_TRUE(up ? now >= last : now <= last) << "step " << steps;
            last = now;
        }
        EXPECT_EQ(bar->percentage(), std::min(c.target, 100.f));
        // Counted frames: the end comes in the step where elapsed reaches the duration.
        EXPECT_EQ(steps, static_cast<int>(std::ceil(c.duration * 60.f - 1e-4f)) + 1);
    }
}

TEST_F(ProgressTest, ProgressActionsRefuseBadInputAndIgnoreOtherTargets) {
    EXPECT_EQ(act::progressTo(-1.f, 50.f), nullptr);
    EXPECT_EQ(act::progressTo(1.f, std::nanf("")), nullptr);
    EXPECT_EQ(act::progressFromTo(1.f, std::nanf(""), 5.f), nullptr);

    Node* plain = Node::create();
    scene->addChild(plain);
    // The action is created without knowing its target, so the mismatch shows only when it runs:
    // it must log and end instead of staying on the node.
    plain->run(act::progressTo(0.1f, 50.f));
    step(10);
    EXPECT_EQ(plain->runningActionCount(), 0);
    EXPECT_TRUE(logged("not a progress node"));

    // A clone is a fresh copy that runs on its own node.
    Action* original = act::progressFromTo(0.1f, 0.f, 25.f);
    // The tag is set before cloning to show that the copy takes it over along with the timing and
    // values.
    original->setTag(9);
    Action* copy = original->clone();
    EXPECT_EQ(copy->tag(), 9);
    bar->run(copy);
    step(10);
    EXPECT_EQ(bar->percentage(), 25.f);
}

}  // namespace
}  // namespace gfxtest
