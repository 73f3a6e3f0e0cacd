#pragma once
// Geometry, random-number and screen-scale helpers of the game, on one shared stateless instance.
// Angles are in degrees unless said otherwise; arithmetic is single precision unless said
// otherwise. Random numbers come from the engine's shared generator through its own
// distributions, so the draws are the same on every standard library.
#include <vector>

#include "platform/geometry.h"

class MathManager {
public:
    // The shared instance, made on first use and never freed.
    static MathManager* getShareGameMath();

    MathManager() = default;
    ~MathManager() = default;

    // ---- distances, times and angles --------------------------------------------------------
    float fnDistanceOfPointInPoint(const platform::Vec2& a, const platform::Vec2& b);
    float fnMoveTimeCalculator(const platform::Vec2& from, const platform::Vec2& to, float speed);
    float fnSpeedCalculator(float distance, float time);
    // 180 - atan2(a - b) x 57.29747: about -0.0053 to about 360.0053.
    float fnDegreeOfPointInPoint(const platform::Vec2& a, const platform::Vec2& b);
    float fnDegreeOfPointInPoint_ForColorGlow(const platform::Vec2& a, const platform::Vec2& b);
    // The clockwise angle from the x axis of the direction from a to b.
    float fnDegreeOfPointInPointNomal(const platform::Vec2& a, const platform::Vec2& b);
    float fnConvertToDegreeToRadian(float degrees);
    // The point at `angle` and `radius` from the centre, each offset truncated to a whole number.
    platform::Vec2 fnGetCoordinates(const platform::Vec2& centre, float angle, float radius);
    // a / b, or 0 when either is 0.
    float fnChildScale(float a, float b);
    bool fnCheckPointsINCircles(const platform::Vec2& centre, float radius, const platform::Vec2& point);

    // ---- random numbers ---------------------------------------------------------------------
    // A whole number from a to max(a, b), both ends included.
    int fnRandom(int a, int b);
    // Each whole number from a to b once, in random order; empty (logged) when a > b or the
    // range is too large to list.
    std::vector<int> fnRandomNumber(int a, int b);

    // ---- screen -----------------------------------------------------------------------------
    float fnScreenViewSizeScale();
    // Visible width / 1560, at most 1.
    float fnScreenViewWidthSizeScale();
    // Visible height / 720, at most 1.
    float fnScreenViewHeightSizeScale();
    // With the design size 1560 x 720: the visible origin plus size x position / design size (a
    // zero size meaning the visible size); otherwise size x position / design size.
    platform::Vec2 fnDisPlaySizeToPos(platform::Size size, const platform::Vec2& position,
                                      const platform::Size& designSize);

    // ---- segments and polygons --------------------------------------------------------------
    // True when segment p1-p2 crosses segment p3-p4 (the start of each excluded, the end included).
    bool fnLinetoLineCollition(const platform::Vec2& p1, const platform::Vec2& p2, const platform::Vec2& p3,
                               const platform::Vec2& p4);
    // 0 apart, 1 crossing, 2 all four points on one line.
    int fnLinetoLineCollition2(const platform::Vec2& p1, const platform::Vec2& p2, const platform::Vec2& p3,
                               const platform::Vec2& p4, bool inclusive);
    // The crossing point of the lines through p1, p2 and p3, p4; (0, 0) for parallel lines.
    platform::Vec2 fnTheIntersectionOfTwoLines(const platform::Vec2& p1, const platform::Vec2& p2,
                                               const platform::Vec2& p3, const platform::Vec2& p4);
    // True when c equals a, or b and c lie in exactly the same direction seen from a.
    bool fnTwoPointPassingPoint(const platform::Vec2& a, const platform::Vec2& b, const platform::Vec2& c);
    bool fnLineISPassingThroughTheRectangle(const platform::Vec2& p1, const platform::Vec2& p2,
                                            const platform::Vec2& anchorPoint, const platform::Vec2& position,
                                            const platform::Size& size);
    bool fnPolygonInOutCheck(const platform::Vec2& point, const std::vector<platform::Vec2>& polygon,
                             bool excludeEdges);
    float fnGetPolygonArea(const std::vector<platform::Vec2>& polygon);
    bool fnCrossCheckofLinesAndArea(const std::vector<platform::Vec2>& polygon, const platform::Vec2& a,
                                    const platform::Vec2& b, bool unused);
    // The points inside the polygon, in the order they were found.
    std::vector<platform::Vec2> fnPolygonAreaInOutPointCheck(std::vector<platform::Vec2> polygon,
                                                             std::vector<platform::Vec2> points,
                                                             bool excludeEdges);

    static MathManager* sm_pGameMath;
};
