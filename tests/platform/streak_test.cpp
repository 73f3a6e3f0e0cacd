// The motion streak: its settings and render record, the trail it samples (world positions, the
// minimum segment, the fade), and a picture the asset look-up refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/render.h"
#include "platform/streak.h"

namespace gfxtest {
namespace {

using StreakTest = GraphicsFixture;

TEST_F(StreakTest, KeepsItsSettingsAndRecordsOneCustomCommand) {
    MotionStreakNode* streak = MotionStreakNode::create(0.3f, 3.f, 32.f, Color3B(255, 200, 0), "streak.png");
    ASSERT_NE(streak, nullptr);
    EXPECT_STREQ(streak->typeName(), "MotionStreak");
    EXPECT_FLOAT_EQ(streak->fade(), 0.3f);
    EXPECT_FLOAT_EQ(streak->minSegment(), 3.f);
    EXPECT_FLOAT_EQ(streak->stroke(), 32.f);
    EXPECT_EQ(streak->trailColor(), Color3B(255, 200, 0));
    EXPECT_EQ(streak->textureFile(), "streak.png");
    EXPECT_TRUE(streak->trail().empty());

    streak->setGlobalZOrder(4.f);
    scene->addChild(streak);
    const RenderRecorder rec = captureRender(scene);
    std::vector<const RenderCommand*> own;
    for (const auto& c : rec.commands()) {
        if (c.node == streak) own.push_back(&c);
    }
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->type, RenderCommand::Type::Custom);
    EXPECT_EQ(own[0]->nodeType, "MotionStreak");
    EXPECT_FLOAT_EQ(own[0]->globalZ, 4.f);
    EXPECT_EQ(rec.drawCalls(), 0u);
}

// One sampled frame: where the streak stands in its parent before the frame, and the trail after
// it (world points, oldest first).
struct SampleCase {
    const char* title;
    Vec2 local;
    std::vector<Vec2> trail;
};

// The parent stands at (100, 50) with scale 2, so a local x of 10 is world x 120. Minimum segment
// 3, fade 0.3 s (18 updates).
TEST_F(StreakTest, SamplesWorldPositionsAtLeastAMinimumSegmentApartAndDropsFadedOnes) {
    Node* carrier = Node::create();
    carrier->setPosition(Vec2(100.f, 50.f));
    carrier->setScale(2.f);
    scene->addChild(carrier);
    MotionStreakNode* streak = MotionStreakNode::create(0.3f, 3.f, 32.f, Color3B::white(), "streak.png");
    ASSERT_NE(streak, nullptr);
    streak->setPosition(Vec2(10.f, 0.f));
    carrier->addChild(streak);

    const std::vector<SampleCase> frames = {
        {"the first update starts the trail", Vec2(10.f, 0.f), {Vec2(120.f, 50.f)}},
        {"2 units in world stay under the minimum", Vec2(11.f, 0.f), {Vec2(120.f, 50.f)}},
        {"3 units from the newest point make a point", Vec2(11.5f, 0.f), {Vec2(120.f, 50.f), Vec2(123.f, 50.f)}},
        {"standing still adds nothing", Vec2(11.5f, 0.f), {Vec2(120.f, 50.f), Vec2(123.f, 50.f)}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.title);
        streak->setPosition(f.local);
        step();
        ASSERT_EQ(streak->trail().size(), f.trail.size());
        for (std::size_t i = 0; i < f.trail.size(); ++i) EXPECT_EQ(streak->trail()[i].position, f.trail[i]) << i;
    }

    // The first point (update 1) reaches 0.3 s in update 19, the second (update 3) in update 21;
    // an emptied trail starts again from where the streak stands.
    step(14);  // update 18
    EXPECT_EQ(streak->trail().size(), 2u);
    step();    // update 19
    ASSERT_EQ(streak->trail().size(), 1u);
    EXPECT_EQ(streak->trail()[0].position, Vec2(123.f, 50.f));
    step();    // update 20
    EXPECT_EQ(streak->trail()[0].step, 3u);
    step();    // update 21
    ASSERT_EQ(streak->trail().size(), 1u);
    EXPECT_EQ(streak->trail()[0].step, 21u);
    EXPECT_EQ(streak->elapsedSteps(), 21u);
}

TEST_F(StreakTest, RefusedPictureGivesNullWithALogLine) {
    assets::setDenyList({"denied_streak.png"});
    EXPECT_EQ(MotionStreakNode::create(0.3f, 3.f, 32.f, Color3B::white(), "denied_streak.png"), nullptr);
    EXPECT_TRUE(logged("denied_streak.png"));

    assets::setMode(assets::Mode::Strict);
    EXPECT_EQ(MotionStreakNode::create(0.3f, 3.f, 32.f, Color3B::white(), "unlisted_streak.png"), nullptr);
    EXPECT_TRUE(logged("unlisted_streak.png"));
}

}  // namespace
}  // namespace gfxtest
