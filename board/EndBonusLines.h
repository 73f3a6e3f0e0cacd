#pragma once
// The geometry, timing and draws of the end bonus that both boards share: when the lines leave and
// land and what they look like, the turn of a flying line, the two control points of its curved
// flight, and the mixed visiting order of a firing pass.
//
// Pure: nothing here knows a board class; the draws come from the shared random engine in a fixed
// order (one statement each), so a run is replayed from its seed and both boards draw alike.
#include <cmath>
#include <utility>

#include "platform/geometry.h"
#include "platform/random.h"

namespace end_bonus_lines {

// The candidates are mixed by this many swaps of two independently drawn positions.
constexpr int kCandidateSwaps = 100;
// Line k leaves kFirstLineWait + k * kLineStep after the bonus starts and flies kLineFlight.
constexpr float kFirstLineWait = 0.2f;
constexpr float kLineStep = 0.2f;
constexpr float kLineFlight = 0.6f;
// The blast step follows the last line by this much; a bonus without a line falls after kFallWait.
constexpr float kEndStepWait = 1.5f;
constexpr float kFallWait = 0.3f;
// A line's picture, its local z and its global z.
constexpr const char* kLineFrame = "eff_line4px.png";
constexpr int kZLine = 10001;
constexpr float kLineGlobalZ = 1000.f;

// The size of a visiting order (the board's columns or rows).
constexpr int kOrderSize = 9;
// A firing pass mixes its orders by this many swaps of one of the first four entries with one of
// the last five.
constexpr int kOrderSwaps = 100;
constexpr int kFrontLast = 3;
constexpr int kBackFirst = 4;

// The first control point's x offset and the second's further x offset are drawn from these.
constexpr int kFirstSpreadMin = -10;
constexpr int kFirstSpreadMax = 80;
constexpr int kSecondSpreadMin = -10;
constexpr int kSecondSpreadMax = 90;

// The clockwise turn in degrees of a line flying from `from` to `to`: the angle of the unit
// vector's x, taken from the other end when the target lies higher than the start and outside its
// column. `pi` is the board's own value of the constant.
inline float lineRotation(const platform::Vec2& from, const platform::Vec2& to, float pi) {
    platform::Vec2 d = to - from;
    if (to.y > from.y && to.x != from.x) d = from - to;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float ux = length > 0.f ? d.x / length : 1.f;
    return std::acos(ux) * 180.f / pi;
}

// The two control points of a line's flight from `start` to `end`: x offsets a and a + b beside
// the start, and drops p and q below it drawn within half and the whole height of the flight.
// Four draws, in the order a, b, p, q.
inline std::pair<platform::Vec2, platform::Vec2> lineControlPoints(const platform::Vec2& start,
                                                                   const platform::Vec2& end) {
    const int h = int(start.y - end.y);
    const int h2 = int((start.y - end.y) / 2.f);
    const int ra = platform::random::randInt(kFirstSpreadMin, kFirstSpreadMax);
    const int rb = platform::random::randInt(kSecondSpreadMin, kSecondSpreadMax);
    const int rc = platform::random::randInt(0, h2 > 1 ? h2 : 1);
    const int re = platform::random::randInt(h2, h > h2 ? h : h2 + 1);
    return {platform::Vec2(start.x + float(ra), start.y - float(rc)),
            platform::Vec2(start.x + float(ra + rb), start.y - float(re))};
}

// One swap step of a visiting order.
inline void swapFrontWithBack(int (&order)[kOrderSize]) {
    const int front = platform::random::randInt(0, kFrontLast);
    const int back = platform::random::randInt(kBackFirst, kOrderSize - 1);
    std::swap(order[front], order[back]);
}

// The visiting orders of a firing pass: both 0 to 8, then mixed step by step, the columns first in
// each step.
inline void mixVisitOrders(int (&cols)[kOrderSize], int (&rows)[kOrderSize]) {
    for (int i = 0; i < kOrderSize; ++i) cols[i] = rows[i] = i;
    for (int step = 0; step < kOrderSwaps; ++step) {
        swapFrontWithBack(cols);
        swapFrontWithBack(rows);
    }
}

}  // namespace end_bonus_lines
