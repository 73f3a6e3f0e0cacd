#pragma once
// What the two option fold-outs (home and board) share: their pairs of on and off buttons, where a
// fanned-out button stands and how long its move there (or back) takes.
//
// Invariants: angles are in degrees, counted anticlockwise from the positive x axis; a point is
// the centre plus radius × (cos angle, sin angle), in the option button's own space.
#include <cmath>
#include <functional>

#include "platform/geometry.h"
#include "savedata/DataInfo.h"

namespace platform {
class Node;
namespace ui {
class PushButton;
class WidgetNode;
}  // namespace ui
}  // namespace platform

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

// One pair of a fold-out: its two pictures and the option it shows (none for a plain button).
struct PairLook {
    const char* onImage;
    const char* offImage;
    bool hasOption;
    DataInfo::eOptionInfo option;
};

using TouchHandler = std::function<void(platform::ui::WidgetNode*, int)>;

// Makes the on and the off button of each of `count` pairs: one picture for all three states
// (sprite frames; none when `withPictures` is false), hidden at `middle`, the pressed zoom on,
// touches sent to `handler`, added to `owner`; on[i] and off[i] get pair i's. False when a button
// cannot be made.
bool MakePairs(platform::Node& owner, const platform::Vec2& middle, const PairLook* pairs, int count,
               bool withPictures, platform::ui::PushButton** on, platform::ui::PushButton** off,
               const TouchHandler& handler);

}  // namespace option_fan
