// The shared laser beam's pure geometry and tables: the turn towards a target, the length scale,
// how long a beam lives, the light picture by block type and the struck block's shake.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "board/LaserBeam.h"

namespace {

using platform::Vec2;

// The boards' degree factor leaves the turns a few thousandths of a degree off the exact ones.
constexpr float kTurnTolerance = 0.01f;

TEST(LaserBeamTest, TheBeamTurnsClockwiseFromTheSourceTowardsItsTarget) {
    const struct {
        Vec2 source;
        Vec2 target;
        float degrees;
    } cases[] = {
        {{0.f, 0.f}, {76.f, 0.f}, 0.f},          // straight right
        {{0.f, 0.f}, {0.f, 75.f}, 270.f},        // straight up: the engine turns clockwise
        {{0.f, 0.f}, {-40.f, 0.f}, 180.f},       // straight left
        {{0.f, 0.f}, {0.f, -40.f}, 90.f},        // straight down
        {{100.f, 50.f}, {150.f, 100.f}, 315.f},  // up and right, away from the origin
        {{100.f, 50.f}, {50.f, 0.f}, 135.f},     // down and left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.target.x << ", " << c.target.y << ")");
        EXPECT_NEAR(laser_beam::rotationTowards(c.source, c.target), c.degrees, kTurnTolerance);
    }
}

TEST(LaserBeamTest, TheLengthScaleIsTheDistanceOverTheBeamWidthAndZeroWithoutWidth) {
    EXPECT_FLOAT_EQ(laser_beam::lengthScale(Vec2(10.f, 10.f), Vec2(40.f, 50.f), 25.f), 2.f);  // 50 / 25
    EXPECT_FLOAT_EQ(laser_beam::lengthScale(Vec2(10.f, 10.f), Vec2(10.f, 10.f), 25.f), 0.f);
    EXPECT_FLOAT_EQ(laser_beam::lengthScale(Vec2(0.f, 0.f), Vec2(76.f, 0.f), 0.f), 0.f);
    EXPECT_FLOAT_EQ(laser_beam::lengthScale(Vec2(0.f, 0.f), Vec2(76.f, 0.f), -4.f), 0.f);
}

TEST(LaserBeamTest, ABeamLivesItsOwnTimelineOrTheLongerLifeAskedFor) {
    const struct {
        float start, lifetime, lives;
    } cases[] = {
        {0.f, 0.f, 0.6f}, {0.5f, 0.f, 1.1f}, {0.f, 2.3f, 2.3f}, {2.3f, 2.3f, 2.9f}, {0.4f, 1.0f, 1.0f}, {0.4f, 0.9f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " / " << c.lifetime);
        EXPECT_NEAR(laser_beam::lifeOf(c.start, c.lifetime), c.lives, 1e-5f);
    }
    // The hit comes when the beam has grown and held, inside its own life.
    EXPECT_FLOAT_EQ(laser_beam::kHitAfterStart, laser_beam::kGrow + laser_beam::kHold);
    EXPECT_NEAR(laser_beam::kBeamOwnLife,
                laser_beam::kGrow + laser_beam::kHold +
                    std::fmax(laser_beam::kShrinkAfter + laser_beam::kShrink, laser_beam::kFadeAfter + laser_beam::kFade),
                1e-6f);
}

TEST(LaserBeamTest, EveryColourAndTheBalloonHaveALightPictureAndNothingElseHasOne) {
    const struct {
        int type;
        const char* frame;
    } cases[] = {
        {BLOCK_COLOR_1, "eff_block_basic0001.png"}, {BLOCK_COLOR_2, "eff_block_basic0002.png"},
        {BLOCK_COLOR_3, "eff_block_basic0003.png"}, {BLOCK_COLOR_4, "eff_block_basic0004.png"},
        {BLOCK_COLOR_5, "eff_block_basic0005.png"}, {BLOCK_COLOR_6, "eff_block_basic0006.png"},
        {BLOCK_BALLOON, "eff_block_special_balloon.png"}, {BLOCK_EMPTY, nullptr}, {8, nullptr}, {11, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const char* frame = laser_beam::lightFrameFor(c.type);
        if (!c.frame) {
            EXPECT_EQ(frame, nullptr);
        } else {
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(std::string(frame), c.frame);
        }
    }
}

TEST(LaserBeamTest, TheShakeIsEightSmallMovesThatReturnTheBlockToItsPlace) {
    const Vec2 expected[] = {{-2.f, 2.f}, {2.f, -2.f}, {2.f, -2.f}, {0.f, 2.f},
                             {0.f, 2.f},  {-2.f, -2.f}, {-2.f, -2.f}, {2.f, 2.f}};
    ASSERT_EQ(laser_beam::kShakeMoves, 8);
    Vec2 sum(0.f, 0.f);
    for (int i = 0; i < laser_beam::kShakeMoves; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(laser_beam::kShakeTable[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(laser_beam::kShakeTable[i].y, expected[i].y);
        sum = sum + laser_beam::kShakeTable[i];
    }
    // An endless shake must not walk the block away from its cell.
    EXPECT_FLOAT_EQ(sum.x, 0.f);
    EXPECT_FLOAT_EQ(sum.y, 0.f);
    EXPECT_FLOAT_EQ(laser_beam::kShakeStep, 0.05f);
    EXPECT_EQ(laser_beam::kTagShake, 12123);
}

}  // namespace
