// The maths helpers: random numbers through the engine's shared generator, screen scales and
// design-to-visible positions, angles, segments and polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "common/MathManager.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

namespace {

using platform::Size;
using platform::Vec2;

// The least a boot needs: launching reports success, so boot can succeed, and the background hooks
// have nothing to do.
class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

// The helpers depend on the running platform for the random generator and the screen size, so even
// plain arithmetic is tested after a boot.
class MathTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.boot([] { return std::make_unique<NoApp>(); })); }
    void TearDown() override { h.teardown(); }

    // Members are initialised in order, so this is bound before the harness exists. The shared
    // instance must therefore be available without a booted runtime.
    MathManager& m = *MathManager::getShareGameMath();
    platform::test::Harness h;
};

TEST_F(MathTest, SharedInstanceIsOne) {
    EXPECT_NE(MathManager::getShareGameMath(), nullptr);
    EXPECT_EQ(MathManager::getShareGameMath(), MathManager::getShareGameMath());
}

TEST_F(MathTest, RandomDrawsFollowTheEngineDistribution) {
    // The same seed gives the same draws as the platform's own distribution, on any library.
    platform::random::seed(7);
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i) expected.push_back(platform::random::randInt(0, 9));
    // Rewinds the generator, so both lists start from the same state. An extra draw inside
    // fnRandom would shift the later values and break the match.
    platform::random::seed(7);
    std::vector<int> drawn;
    for (int i = 0; i < 50; ++i) drawn.push_back(m.fnRandom(0, 9));
    EXPECT_EQ(drawn, expected);

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // A reversed range is not swapped: it answers its first argument, so (5, 3) gives 5 each
        // time.
        EXPECT_EQ(m.fnRandom(5, 3), 5);
        EXPECT_EQ(m.fnRandom(1, 1), 1);
        const int v = m.fnRandom(0, 2);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 2);
        seen.insert(v);
    }
    // Both ends of the range must turn up. The seed set above makes the 200 draws repeatable, so
    // this cannot fail by chance on some runs.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(MathTest, RandomNumberListsEachValueOnce) {
    EXPECT_EQ(m.fnRandomNumber(3, 3), std::vector<int>{3});
    for (int round = 0; round < 20; ++round) {
        std::vector<int> list = m.fnRandomNumber(1, 4);
        ASSERT_EQ(list.size(), 4u);
        // Sorting removes the random order; equality with 1 to 4 then shows that both ends are
        // included and that no value is missing or repeated.
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    }
    // The order comes from the shared generator: the same seed, the same order.
    platform::random::seed(11);
    // The range -5 to 20 has 26 values, so two unrelated shuffles would practically never agree by
    // luck.
    const std::vector<int> first = m.fnRandomNumber(-5, 20);
    platform::random::seed(11);
    EXPECT_EQ(m.fnRandomNumber(-5, 20), first);
    // A reversed range has no values (instead of drawing for ever).
    EXPECT_TRUE(m.fnRandomNumber(4, 1).empty());
}

TEST_F(MathTest, ScreenScalesAndVisiblePositions) {
    platform::Runtime& rt = platform::Runtime::instance();
    EXPECT_FLOAT_EQ(m.fnScreenViewSizeScale(), 1.f);
    // Against a design of 1560 x 720 the width ratio is 1560 / 1560 = 1 and the height ratio is
    // 600 / 720, about 0.833. The general scale takes the smaller one here.
    rt.setFrameSize(1560.f, 600.f);
    EXPECT_FLOAT_EQ(m.fnScreenViewSizeScale(), 600.f / 720.f);
    EXPECT_FLOAT_EQ(m.fnScreenViewWidthSizeScale(), 1.f);
    EXPECT_FLOAT_EQ(m.fnScreenViewHeightSizeScale(), 600.f / 720.f);

    // Read after the frame size changes, so that the expected values describe the same screen as
    // the conversion.
    const Size visible = rt.visibleSize();
    const Vec2 origin = rt.visibleOrigin();
    // (780, 360) is half of 1560 x 720, so it must land in the middle of the visible area, counted
    // from its origin.
    const Vec2 centre = m.fnDisPlaySizeToPos(Size(), Vec2(780.f, 360.f), Size(1560.f, 720.f));
    EXPECT_FLOAT_EQ(centre.x, origin.x + visible.width / 2.f);
    EXPECT_FLOAT_EQ(centre.y, origin.y + visible.height / 2.f);
    const Vec2 other = m.fnDisPlaySizeToPos(Size(), Vec2(780.f, 360.f), Size(1000.f, 500.f));
    EXPECT_FLOAT_EQ(other.x, 0.f);
    EXPECT_FLOAT_EQ(other.y, 0.f);
    // With a size given, the position becomes a fraction of the design and is applied to that
    // size: 500 / 1000 x 100 = 50 and 250 / 500 x 50 = 25.
    const Vec2 sized = m.fnDisPlaySizeToPos(Size(100.f, 50.f), Vec2(500.f, 250.f), Size(1000.f, 500.f));
    EXPECT_FLOAT_EQ(sized.x, 50.f);
    EXPECT_FLOAT_EQ(sized.y, 25.f);
}

TEST_F(MathTest, AnglesDistancesAndCoordinates) {
    EXPECT_FLOAT_EQ(m.fnDegreeOfPointInPoint(Vec2(1, 0), Vec2(0, 0)), 180.f);
    // This direction comes out a little below zero rather than at 0, and the tolerance of 0.0001
    // is tight enough that an exact 0 would fail.
    EXPECT_NEAR(m.fnDegreeOfPointInPoint(Vec2(0, 0), Vec2(1, 0)), -0.0053f, 1e-4f);
    EXPECT_FLOAT_EQ(m.fnDegreeOfPointInPointNomal(Vec2(0, 0), Vec2(1, 0)), 0.f);
    // Straight up gives 270 and straight down 90, so these angles grow clockwise from the positive
    // x axis when y points up.
    EXPECT_NEAR(m.fnDegreeOfPointInPointNomal(Vec2(0, 0), Vec2(0, 1)), 270.f, 0.01f);
    EXPECT_NEAR(m.fnDegreeOfPointInPointNomal(Vec2(0, 0), Vec2(0, -1)), 90.f, 0.01f);
    EXPECT_NEAR(m.fnDegreeOfPointInPoint_ForColorGlow(Vec2(0, 1), Vec2(0, 0)), -90.f, 0.01f);
    EXPECT_FLOAT_EQ(m.fnConvertToDegreeToRadian(180.f), static_cast<float>(M_PI));

    EXPECT_FLOAT_EQ(m.fnDistanceOfPointInPoint(Vec2(0, 0), Vec2(3, 4)), 5.f);
    // Time is distance over speed: 5 / 2 = 2.5.
    EXPECT_FLOAT_EQ(m.fnMoveTimeCalculator(Vec2(0, 0), Vec2(3, 4), 2.f), 2.5f);
    EXPECT_FLOAT_EQ(m.fnSpeedCalculator(10.f, 4.f), 2.5f);
    EXPECT_FLOAT_EQ(m.fnChildScale(0.f, 3.f), 0.f);
    // A zero divisor answers 0 instead of dividing.
    EXPECT_FLOAT_EQ(m.fnChildScale(3.f, 0.f), 0.f);
    EXPECT_FLOAT_EQ(m.fnChildScale(3.f, 2.f), 1.5f);
    // The rim belongs to the circle: the point is exactly 5 away, so a radius of 5 holds it and
    // 4.99 does not.
    EXPECT_TRUE(m.fnCheckPointsINCircles(Vec2(0, 0), 5.f, Vec2(3, 4)));
    EXPECT_FALSE(m.fnCheckPointsINCircles(Vec2(0, 0), 4.99f, Vec2(3, 4)));

    // 90 x (3.14 / 180) is just short of a right angle, and each offset is truncated.
    const Vec2 p = m.fnGetCoordinates(Vec2(100, 50), 90.f, 10.f);
    EXPECT_FLOAT_EQ(p.x, 100.f);
    // The sine is just under 1, so 10 times it is 9.99..., cut to 9, which gives 50 + 9 = 59. The
    // x offset of about 0.008 is cut to 0.
    EXPECT_FLOAT_EQ(p.y, 59.f);
    const Vec2 q = m.fnGetCoordinates(Vec2(0, 0), 180.f, 10.f);
    // Truncation goes towards zero, so about -9.99999 becomes -9 and not -10.
    EXPECT_FLOAT_EQ(q.x, -9.f);
    EXPECT_FLOAT_EQ(q.y, 0.f);
}

TEST_F(MathTest, SegmentCrossings) {
    struct Case {
        Vec2 p1, p2, p3, p4;
        bool crosses;
    };
    // Touching has no single answer here: an end resting on the middle of the other segment is no
    // crossing, while two shared ends are one.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},   // an X
        {{0, 0}, {2, 0}, {1, 0.f}, {1, 2}, false}, // the second starts on the first
        {{0, 0}, {1, 1}, {2, 0}, {1, 1}, true},    // both meet at their ends
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},   // parallel
        {{0, 0}, {1, 1}, {3, 0}, {3, 5}, false},   // apart
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.fnLinetoLineCollition(c.p1, c.p2, c.p3, c.p4), c.crosses)
            << c.p1.x << "," << c.p1.y << " " << c.p3.x << "," << c.p3.y;
    }

    // The result is a number, not a flag: 2 for segments overlapping along a line, here from x = 1
    // to 2, 1 for a single common point and 0 for none.
    EXPECT_EQ(m.fnLinetoLineCollition2(Vec2(0, 0), Vec2(2, 0), Vec2(1, 0), Vec2(3, 0), true), 2);
    EXPECT_EQ(m.fnLinetoLineCollition2(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0), false), 1);
    // Touching at an end counts only when inclusive.
    EXPECT_EQ(m.fnLinetoLineCollition2(Vec2(0, 0), Vec2(1, 1), Vec2(1, 1), Vec2(2, 0), true), 1);
    EXPECT_EQ(m.fnLinetoLineCollition2(Vec2(0, 0), Vec2(1, 1), Vec2(1, 1), Vec2(2, 0), false), 0);
    // (3, 3) is on the first segment's line but beyond its end, so even the inclusive check finds
    // nothing.
    EXPECT_EQ(m.fnLinetoLineCollition2(Vec2(0, 0), Vec2(1, 1), Vec2(3, 3), Vec2(4, 0), true), 0);

    const Vec2 x = m.fnTheIntersectionOfTwoLines(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0));
    EXPECT_FLOAT_EQ(x.x, 1.f);
    EXPECT_FLOAT_EQ(x.y, 1.f);
    // Parallel lines answer (0, 0), which a real crossing at the origin would also give, so the
    // result alone does not tell the two apart.
    const Vec2 none = m.fnTheIntersectionOfTwoLines(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1));
    EXPECT_FLOAT_EQ(none.x, 0.f);
    EXPECT_FLOAT_EQ(none.y, 0.f);

    EXPECT_TRUE(m.fnTwoPointPassingPoint(Vec2(0, 0), Vec2(1, 1), Vec2(0, 0)));
    // (3, 3) lies past both given points and still passes: the test is against the endless line,
    // not the segment between them.
    EXPECT_TRUE(m.fnTwoPointPassingPoint(Vec2(0, 0), Vec2(1, 1), Vec2(3, 3)));
    EXPECT_FALSE(m.fnTwoPointPassingPoint(Vec2(0, 0), Vec2(1, 1), Vec2(3, 2)));

    // A rectangle of 10 x 10 centred on (5, 5): a segment coming in through the top only.
    const Vec2 anchor(0.5f, 0.5f), pos(5, 5);
    const Size size(10, 10);
    EXPECT_TRUE(m.fnLineISPassingThroughTheRectangle(Vec2(5, 20), Vec2(5, 5), anchor, pos, size));
    // The rectangle covers 0 to 10 on both axes, so this segment lies wholly inside. It crosses no
    // side, and only a crossing counts.
    EXPECT_FALSE(m.fnLineISPassingThroughTheRectangle(Vec2(2, 2), Vec2(8, 8), anchor, pos, size));
    EXPECT_FALSE(m.fnLineISPassingThroughTheRectangle(Vec2(20, 20), Vec2(30, 20), anchor, pos, size));
}

TEST_F(MathTest, PolygonsInsideAreaAndCrossing) {
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The same corners in the opposite direction, used to show that the area does not depend on
    // the winding.
    const std::vector<Vec2> clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_TRUE(m.fnPolygonInOutCheck(Vec2(0.5f, 0.5f), square, false));
    EXPECT_TRUE(m.fnPolygonInOutCheck(Vec2(0.5f, 0.5f), square, true));
    EXPECT_FALSE(m.fnPolygonInOutCheck(Vec2(1, 1), square, false));      // a vertex
    EXPECT_FALSE(m.fnPolygonInOutCheck(Vec2(-0.5f, 0.5f), square, false));
    EXPECT_FALSE(m.fnPolygonInOutCheck(Vec2(1.5f, 0.5f), square, false));
    EXPECT_FALSE(m.fnPolygonInOutCheck(Vec2(0.5f, 0.5f), {}, false));
    // A point on a side is refused when edges are excluded.
    EXPECT_FALSE(m.fnPolygonInOutCheck(Vec2(0.5f, 0.f), square, true));
    // A polygon left of the y axis: the side crossing to the right of the point is what counts.
    const std::vector<Vec2> left{{-3, 0}, {-2, 0}, {-2, 1}, {-3, 1}};
    // To the right of x = -2.5 lies one side, at x = -2, an odd count, so the point is inside.
    // From -3.5 there are two, at -3 and -2, so it is outside.
    EXPECT_TRUE(m.fnPolygonInOutCheck(Vec2(-2.5f, 0.5f), left, false));
    EXPECT_FALSE(m.fnPolygonInOutCheck(Vec2(-3.5f, 0.5f), left, false));

    EXPECT_FLOAT_EQ(m.fnGetPolygonArea(square), 1.f);
    // A signed corner sum would be negative for one of the two windings; the result is 1 for both.
    EXPECT_FLOAT_EQ(m.fnGetPolygonArea(clockwise), 1.f);
    EXPECT_FLOAT_EQ(m.fnGetPolygonArea({}), 0.f);

    EXPECT_TRUE(m.fnCrossCheckofLinesAndArea(square, Vec2(0.5f, 0.5f), Vec2(0.5f, 2.f), false));
    // Both ends are inside the square, so no side is crossed, whereas the line above leaves
    // through the top at (0.5, 1).
    EXPECT_FALSE(m.fnCrossCheckofLinesAndArea(square, Vec2(0.2f, 0.2f), Vec2(0.8f, 0.8f), false));

    const std::vector<Vec2> pentagon{{0, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}};
    // The three inside points are listed in the reverse of the order the triangles find them, so
    // the checks below can tell list order from triangle order.
    const std::vector<Vec2> points{{10, 10}, {1, 3.5f}, {2, 5}, {3, 1}, {-1, 1}};
    const std::vector<Vec2> inside = m.fnPolygonAreaInOutPointCheck(pentagon, points, false);
    // Found fan triangle by fan triangle: (0,1,2) holds (3,1), (0,2,3) holds (2,5), (0,3,4)
    // holds (1,3.5), whatever their order in the list.
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_TRUE(inside[0] == Vec2(3, 1));
    EXPECT_TRUE(inside[1] == Vec2(2, 5));
    EXPECT_TRUE(inside[2] == Vec2(1, 3.5f));
    // Two corners make no triangle, so no point can be inside.
    EXPECT_TRUE(m.fnPolygonAreaInOutPointCheck({{0, 0}, {1, 0}}, points, false).empty());
}

}  // namespace
