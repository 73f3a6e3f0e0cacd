#pragma once
// The geometry the two option fold-outs (home and board) share: where a fanned-out button stands
// and how long its move there (or back) takes.
//
// Invariants: angles are in degrees, counted anticlockwise from the positive x axis; a point is
// the centre plus radius × (cos angle, sin angle), in the option button's own space.
#include <cmath>

#include "platform/geometry.h"

namespace option_fan {

// Seconds of a fold-out or fold-in move.
constexpr float kMoveTime = 0.15f;
// The global z order of an open and of a folded fold-out.
constexpr float kOpenGlobalZ = 1.0f;
constexpr float kFoldedGlobalZ = 0.0f;

// The point at `angleDeg` and `radius` around `centre`.
inline platform::Vec2 FanPoint(const platform::Vec2& centre, float angleDeg, float radius) {
    constexpr float kPi = 3.14159265358979f;
    const float rad = angleDeg * kPi / 180.f;
    return centre + platform::Vec2(radius * std::cos(rad), radius * std::sin(rad));
}

}  // namespace option_fan
