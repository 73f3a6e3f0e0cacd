/*
 * Offers geometry, random-number and screen-scale helpers through one shared object; the methods
 * keep no results between calls. The segment tests carry the rectangle and polygon tests, and the
 * polygon tests in turn sort lists of points. Directions are compared as exact float angles, which
 * works only when both sides come from the same helper, since the angle methods use slightly
 * different factors for pi. Coordinates are taken with y pointing up.
 */
#include "common/MathManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"

namespace {

constexpr float kDesignWidth = 1560.f;
constexpr float kDesignHeight = 720.f;
// 180 / 3.1415: the angles of the game are measured with this factor.
constexpr float kDegreeFactor = 57.29747f;
// 3.14 / 180: the angle step of fnGetCoordinates.
constexpr float kCoordinateRadian = 0.017444445f;
// fnRandomNumber lists at most this many values.
constexpr std::int64_t kMaxRandomListSize = std::int64_t(1) << 24;

// Direction from a to b, clockwise from +x: b below a gives about 90, b to the left 180, b above
// about 270. For b to the right the rounded factor gives a value just under 0 instead of 0. Equal
// points give 180.
float degreeOf(const platform::Vec2& a, const platform::Vec2& b) {
    return 180.f - std::atan2(a.y - b.y, a.x - b.x) * kDegreeFactor;
}

}  // namespace

MathManager* MathManager::sm_pGameMath = nullptr;

MathManager* MathManager::getShareGameMath() {
    // Made on first use; if the allocation fails the caller gets null and the next call tries
    // again.
    if (!sm_pGameMath) sm_pGameMath = new (std::nothrow) MathManager();
    return sm_pGameMath;
}

float MathManager::fnDistanceOfPointInPoint(const platform::Vec2& a, const platform::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // Squaring in double keeps a large difference such as 1e20 finite, where its square would
    // overflow a float.
    const double sum = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    return static_cast<float>(std::sqrt(sum));
}

float MathManager::fnMoveTimeCalculator(const platform::Vec2& from, const platform::Vec2& to, float speed) {
    // The speed must not be 0: the division would give infinity, or NaN when the points coincide.
    return fnDistanceOfPointInPoint(from, to) / speed;
}

float MathManager::fnSpeedCalculator(float distance, float time) {
    return distance / time;
}

float MathManager::fnDegreeOfPointInPoint(const platform::Vec2& a, const platform::Vec2& b) {
    return degreeOf(a, b);
}

float MathManager::fnDegreeOfPointInPoint_ForColorGlow(const platform::Vec2& a, const platform::Vec2& b) {
    // The same direction as degreeOf less its 180 offset, so it runs from about -180 to 180: b
    // above a gives about 90, b below about -90.
    return std::atan2(a.y - b.y, a.x - b.x) * 180.f / -3.1415f;
}

float MathManager::fnDegreeOfPointInPointNomal(const platform::Vec2& a, const platform::Vec2& b) {
    // Measures from a to b and turns the result clockwise: b above a is about 90 here and returns
    // about 270, b below is about -90 and returns about 90. Unlike degreeOf, b to the right gives
    // exactly 0.
    const float d = std::atan2(b.y - a.y, b.x - a.x) * 180.f / 3.1415f;
    if (d < 0.f) return -d;
    if (d > 0.f) return 360.f - d;
    return d;
}

float MathManager::fnConvertToDegreeToRadian(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * M_PI / 180.0);
}

platform::Vec2 MathManager::fnGetCoordinates(const platform::Vec2& centre, float angle, float radius) {
    // Angles grow counter-clockwise here, opposite to the degree methods above. The offset is cut
    // towards zero to whole units: angle 60 and radius 10 give about (5.005, 8.66), so the point
    // is centre + (5, 8).
    const float theta = angle * kCoordinateRadian;
    return platform::Vec2(centre.x + std::trunc(std::cos(theta) * radius),
                          centre.y + std::trunc(std::sin(theta) * radius));
}

float MathManager::fnChildScale(float a, float b) {
    if (a == 0.f || b == 0.f) return 0.f;
    return a / b;
}

bool MathManager::fnCheckPointsINCircles(const platform::Vec2& centre, float radius, const platform::Vec2& point) {
    return fnDistanceOfPointInPoint(centre, point) <= radius;
}

int MathManager::fnRandom(int a, int b) {
    // When b is below a the range shrinks to a alone: fnRandom(5, 2) asks for 5 to 5.
    return platform::random::randInt(a, std::max(a, b));
}

// Returns every value from a to b once, in random order; the list is empty when a > b or the range
// is too large.
std::vector<int> MathManager::fnRandomNumber(int a, int b) {
    std::vector<int> out;
    if (a > b) {
        platform::log("fnRandomNumber: empty range %d to %d", a, b);
        return out;
    }
    // Counted in 64 bits because b - a + 1 can overflow an int, as it does for the full int range.
    const std::int64_t count = std::int64_t(b) - std::int64_t(a) + 1;
    if (count > kMaxRandomListSize) {
        platform::log("fnRandomNumber: range %d to %d too large", a, b);
        return out;
    }
    // Draws until every value has come once; a value drawn again is skipped.
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    out.reserve(static_cast<std::size_t>(count));
    // Repeats grow more frequent as the list fills: 100 values take about 519 draws on average
    // when the draws are even.
    while (static_cast<std::int64_t>(out.size()) < count) {
        const int value = platform::random::randInt(a, b);
        const std::size_t index = static_cast<std::size_t>(std::int64_t(value) - std::int64_t(a));
        if (seen[index]) continue;
        seen[index] = true;
        out.push_back(value);
    }
    return out;
}

float MathManager::fnScreenViewSizeScale() {
    // The smaller factor lets the whole design area fit both ways: a visible size of 1280 x 720
    // gives 0.82 by width and 1 by height, so 0.82. Larger screens stay at 1.
    return std::min(fnScreenViewWidthSizeScale(), fnScreenViewHeightSizeScale());
}

float MathManager::fnScreenViewWidthSizeScale() {
    return std::min(platform::Runtime::instance().visibleSize().width / kDesignWidth, 1.f);
}

float MathManager::fnScreenViewHeightSizeScale() {
    return std::min(platform::Runtime::instance().visibleSize().height / kDesignHeight, 1.f);
}

platform::Vec2 MathManager::fnDisPlaySizeToPos(platform::Size size, const platform::Vec2& position,
                                              const platform::Size& designSize) {
    // The standard design size marks a screen position: an empty size then stands for the visible
    // area and the visible origin is added. With a visible size of 1280 x 720, (780, 360) becomes
    // origin + (640, 360). With another design size the result is relative to the given size, and
    // an empty size is not replaced. Neither side of designSize may be 0.
    const bool design = designSize == platform::Size(kDesignWidth, kDesignHeight);
    if (design && size == platform::Size()) size = platform::Runtime::instance().visibleSize();
    const platform::Vec2 scaled(size.width * position.x / designSize.width,
                                size.height * position.y / designSize.height);
    if (design) return platform::Runtime::instance().visibleOrigin() + scaled;
    return scaled;
}

bool MathManager::fnLinetoLineCollition(const platform::Vec2& p1, const platform::Vec2& p2,
                                        const platform::Vec2& p3, const platform::Vec2& p4) {
    const float d = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    // Parallel segments never hit, even when they overlap.
    if (d == 0.f) return false;
    const float r = ((p1.y - p3.y) * (p4.x - p3.x) - (p1.x - p3.x) * (p4.y - p3.y)) / d;
    const float s = ((p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x)) / d;
    // r and s are the hit's positions along p1-p2 and p3-p4, from 0 at the start to 1 at the end.
    // Touching a start point does not count, touching an end point does. For (0,0)-(4,0) and
    // (2,-1)-(2,1), d is 8 and both are 0.5.
    return r > 0.f && r <= 1.f && s > 0.f && s <= 1.f;
}

// Returns 0 for no contact, 1 for a crossing and 2 for segments on one line whose boxes overlap.
// With `inclusive`, touching counts as contact.
int MathManager::fnLinetoLineCollition2(const platform::Vec2& p1, const platform::Vec2& p2,
                                        const platform::Vec2& p3, const platform::Vec2& p4, bool inclusive) {
    const float minX1 = std::min(p1.x, p2.x), maxX1 = std::max(p1.x, p2.x);
    const float minY1 = std::min(p1.y, p2.y), maxY1 = std::max(p1.y, p2.y);
    const float minX2 = std::min(p3.x, p4.x), maxX2 = std::max(p3.x, p4.x);
    const float minY2 = std::min(p3.y, p4.y), maxY2 = std::max(p3.y, p4.y);
    if (inclusive) {
        if (maxX1 < minX2 || maxX2 < minX1 || maxY1 < minY2 || maxY2 < minY1) return 0;
    } else {
        // Two overlapping level or upright segments on one line have boxes with no height or
        // width, so without `inclusive` they give 0 here and never reach the 2 below.
        if (maxX1 <= minX2 || maxX2 <= minX1 || maxY1 <= minY2 || maxY2 <= minY1) return 0;
    }
    const float c1 = (p1.y - p3.y) * (p4.x - p3.x) - (p1.x - p3.x) * (p4.y - p3.y);
    const float c2 = (p2.y - p3.y) * (p4.x - p3.x) - (p2.x - p3.x) * (p4.y - p3.y);
    const float q1 = (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
    const float q2 = (p2.x - p1.x) * (p4.y - p1.y) - (p2.y - p1.y) * (p4.x - p1.x);
    if (c1 == 0.f && c2 == 0.f && q1 == 0.f && q2 == 0.f) return 2;
    // Opposite signs mean that the ends of one segment lie on different sides of the other; both
    // products must show it. Double keeps tiny products from vanishing to 0 and losing their sign.
    const double q = static_cast<double>(q1) * q2;
    const double c = static_cast<double>(c1) * c2;
    if (inclusive) return (q <= 0.0 && c <= 0.0) ? 1 : 0;
    return (q < 0.0 && c < 0.0) ? 1 : 0;
}

// Treats both pairs as endless lines, so the point may lie outside the segments. Parallel lines
// yield (0, 0), which looks the same as a real meeting at the origin. (0,0)-(2,2) and (0,2)-(2,0)
// give d = -8 and the point (1, 1).
platform::Vec2 MathManager::fnTheIntersectionOfTwoLines(const platform::Vec2& p1, const platform::Vec2& p2,
                                                       const platform::Vec2& p3, const platform::Vec2& p4) {
    const float d = (p1.x - p2.x) * (p3.y - p4.y) - (p1.y - p2.y) * (p3.x - p4.x);
    if (d == 0.f) return platform::Vec2(0.f, 0.f);
    const float m = p1.x * p2.y - p1.y * p2.x;
    const float n = p3.x * p4.y - p3.y * p4.x;
    return platform::Vec2((m * (p3.x - p4.x) - (p1.x - p2.x) * n) / d,
                          (m * (p3.y - p4.y) - (p1.y - p2.y) * n) / d);
}

bool MathManager::fnTwoPointPassingPoint(const platform::Vec2& a, const platform::Vec2& b,
                                         const platform::Vec2& c) {
    // A point has no direction to itself, so this case is settled first. Otherwise c must lie on
    // the ray from a through b: with a (0,0) and b (2,2), (5,5) passes and (-1,-1) does not.
    if (c == a) return true;
    return degreeOf(a, b) == degreeOf(a, c);
}

bool MathManager::fnLineISPassingThroughTheRectangle(const platform::Vec2& p1, const platform::Vec2& p2,
                                                     const platform::Vec2& anchorPoint,
                                                     const platform::Vec2& position,
                                                     const platform::Size& size) {
    // An anchor of (0.5, 0.5) at (100, 50) with size 40 x 20 gives 80 to 120 across and 40 to 60
    // up.
    const float left = position.x - anchorPoint.x * size.width;
    const float right = position.x + (1.f - anchorPoint.x) * size.width;
    const float bottom = position.y - anchorPoint.y * size.height;
    const float top = position.y + (1.f - anchorPoint.y) * size.height;
    const platform::Vec2 lb(left, bottom), rb(right, bottom), rt(right, top), lt(left, top);
    // The sides run in one circuit, so each corner is the counted end of one side and the
    // uncounted start of the next. Only the sides are tested: a segment lying wholly inside gives
    // false.
    return fnLinetoLineCollition(p1, p2, lb, rb) || fnLinetoLineCollition(p1, p2, rb, rt) ||
           fnLinetoLineCollition(p1, p2, rt, lt) || fnLinetoLineCollition(p1, p2, lt, lb);
}

bool MathManager::fnPolygonInOutCheck(const platform::Vec2& point, const std::vector<platform::Vec2>& polygon,
                                      bool excludeEdges) {
    const std::size_t n = polygon.size();
    for (const platform::Vec2& v : polygon) {
        // A point on a corner is refused whatever `excludeEdges` says.
        if (v == point) return false;
    }
    if (excludeEdges) {
        for (std::size_t i = 0; i < n; ++i) {
            const platform::Vec2& v = polygon[i];
            const platform::Vec2& w = polygon[(i + 1) % n];
            // Also refuses a point on the extension of a side beyond its end.
            if (v == point || fnTwoPointPassingPoint(v, w, point)) return false;
        }
    }
    int crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const platform::Vec2& v = polygon[i];
        const platform::Vec2& w = polygon[(i + 1) % n];
        // Comparing with > on both ends counts a corner at the ray's height consistently and skips
        // level sides, so the division below never has a zero divisor.
        if ((v.y > point.y) == (w.y > point.y)) continue;
        // A ray from the point towards +x: sides crossing it to the right of the point count.
        const float x = v.x + (point.y - v.y) * (w.x - v.x) / (w.y - v.y);
        if (x > point.x) ++crossings;
    }
    // An odd count means inside: in the square (0,0) to (4,4), the point (1,2) has only the side
    // at x = 4 to its right. An empty polygon gives false.
    return crossings % 2 == 1;
}

float MathManager::fnGetPolygonArea(const std::vector<platform::Vec2>& polygon) {
    const std::size_t n = polygon.size();
    float sum = 0.f;
    for (std::size_t i = 0; i < n; ++i) {
        const platform::Vec2& v = polygon[i];
        const platform::Vec2& w = polygon[(i + 1) % n];
        sum += v.x * w.y - w.x * v.y;
    }
    // The sum is negative for clockwise corners, hence the absolute value. A 4 x 4 square sums to
    // 32 and gives 16; one or two points give 0.
    return std::fabs(sum * 0.5f);
}

bool MathManager::fnCrossCheckofLinesAndArea(const std::vector<platform::Vec2>& polygon, const platform::Vec2& a,
                                             const platform::Vec2& b, bool unused) {
    (void)unused;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const platform::Vec2& v = polygon[i];
        const platform::Vec2& w = polygon[(i + 1) % n];
        // Only a strict crossing counts, so a segment wholly inside or merely touching a side
        // gives false. The first side crossed decides the result.
        if (fnLinetoLineCollition2(a, b, v, w, false) != 1) continue;
        // A segment running along that side does not count as crossing it.
        const float segment = degreeOf(a, b);
        // Both directions of the side are compared, since the segment may run either way along it.
        return !(segment == degreeOf(v, w) || segment == degreeOf(w, v));
    }
    return false;
}

// Both lists are copies, so the caller's points stay as they are. The result follows the order of
// the triangles, not that of the input.
std::vector<platform::Vec2> MathManager::fnPolygonAreaInOutPointCheck(std::vector<platform::Vec2> polygon,
                                                                      std::vector<platform::Vec2> points,
                                                                      bool excludeEdges) {
    std::vector<platform::Vec2> inside;
    if (polygon.size() < 3) return inside;
    auto collect = [&](const std::vector<platform::Vec2>& shape) {
        for (auto it = points.begin(); it != points.end();) {
            if (fnPolygonInOutCheck(*it, shape, excludeEdges)) {
                inside.push_back(*it);
                // A point already taken leaves the list, so later shapes cannot report it again.
                it = points.erase(it);
            } else {
                ++it;
            }
        }
    };
    // Fans the polygon out from its first corner: five corners give the triangles 0-1-2, 0-2-3 and
    // 0-3-4.
    for (std::size_t i = 0; i + 2 < polygon.size(); ++i) {
        collect({polygon[0], polygon[i + 1], polygon[i + 2]});
    }
    // With `excludeEdges`, points on a diagonal shared by two triangles are refused by both; the
    // pass over the whole polygon can still take them.
    if (polygon.size() > 3) collect(polygon);
    return inside;
}
