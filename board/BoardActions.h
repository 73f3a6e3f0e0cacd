#pragma once
// Block-sprite animations that the match-3 board and the tutorial demo board play alike, and the
// swing-out curve that the flights of the demo board and of the effect layer share.
//
// Each builder returns a new action for the caller to tag and run; nothing here knows a board
// class or touches a cell record.
#include "platform/action.h"
#include "platform/geometry.h"
#include "platform/random.h"

namespace board_actions {

// ---- the change to the next area -------------------------------------------------------------------
constexpr float kVanishStep = 0.07f;  // delay per step of row + column
constexpr float kVanishFade = 0.5f;
constexpr float kVanishSwell = 0.1f;
constexpr float kVanishSwellScale = 0.6f;
constexpr float kVanishShrink = 0.4f;

// The delay of cell (col, row): the board empties from the lower left corner.
constexpr float VanishDelay(int col, int row) { return float(row + col) * kVanishStep; }

// After `wait`, a 0.5 s fade-out together with a swell to 0.6 and a shrink to 0.
inline platform::Action* AreaChangeVanish(float wait) {
    namespace act = platform::act;
    return act::sequence(
        {act::wait(wait), act::together({act::fadeOut(kVanishFade),
                                         act::sequence({act::scaleTo(kVanishSwell, kVanishSwellScale),
                                                        act::scaleTo(kVanishShrink, 0.f)})})});
}

// ---- a bomb waiting for its second blast ------------------------------------------------------------
constexpr float kBlinkTint = 0.2f;

// For ever: a tint to white and a tint to dark grey, 0.2 s each.
inline platform::Action* SecondBlastBlink() {
    namespace act = platform::act;
    return act::forever(
        act::sequence({act::wait(0.f), act::tintTo(kBlinkTint, 255, 255, 255), act::tintTo(kBlinkTint, 50, 50, 50)}));
}

// ---- the post box struck where it stands ------------------------------------------------------------
// A squash with a dip of 5, a pause, then a stretch and two settles back to `rest` while it hops up
// 15 and drops back to `centre` (the caller puts the sprite on `centre` at `rest` first).
inline platform::Action* PostBoxBounce(const platform::Vec2& centre, float rest) {
    namespace act = platform::act;
    return act::sequence(
        {act::together({act::scaleBy(0.05f, 1.1f, 0.9f), act::moveBy(0.05f, platform::Vec2(0.f, -5.f))}),
         act::wait(0.05f),
         act::together({act::sequence({act::scaleBy(0.1f, 0.8f, 1.2f), act::scaleTo(0.05f, rest),
                                       act::scaleBy(0.05f, 1.1f, 0.9f), act::scaleTo(0.05f, rest)}),
                        act::sequence({act::moveBy(0.1f, platform::Vec2(0.f, 15.f)), act::wait(0.05f),
                                       act::moveTo(0.05f, centre)})})});
}

// ---- the sparks of a blast on one cell ---------------------------------------------------------------
constexpr float kBlastSparkTurn = 120.f;  // the first spark turns this way, the second the other
constexpr float kBlastSparkScale = 0.25f; // the scale a spark starts at

// From kBlastSparkScale: a turn by `turn` and a growth to 0.75 over 0.5 s while it fades out over
// the last 0.2 s; then the spark removes itself.
inline platform::Action* BlastSpark(float turn) {
    namespace act = platform::act;
    return act::sequence({act::together({act::rotateBy(0.5f, turn), act::scaleTo(0.5f, 0.75f),
                                         act::sequence({act::wait(0.3f), act::fadeOut(0.2f)})}),
                          act::removeSelf()});
}

// ---- the swing-out curve of a flight -------------------------------------------------------------------
// A flying picture swings out along a cubic Bezier curve whose control points lie to one side of a
// point L: the first `reach` beside L, the second a further `further` out and `rise` higher. The
// three integers are drawn from the shared random generator, in that order.
constexpr int kSwingReachMin = 60, kSwingReachMax = 200;
constexpr int kSwingFarMin = 50, kSwingFarMax = 150;
constexpr int kSwingRiseMin = 100, kSwingRiseMax = 250;

struct SwingDraws {
    int reach = 0;
    int further = 0;
    int rise = 0;
};

// The three draws of one curve, in their order.
inline SwingDraws DrawSwing() {
    SwingDraws d;
    d.reach = platform::random::randInt(kSwingReachMin, kSwingReachMax);
    d.further = platform::random::randInt(kSwingFarMin, kSwingFarMax);
    d.rise = platform::random::randInt(kSwingRiseMin, kSwingRiseMax);
    return d;
}

// The control points beside `from`: to its right when `right`, else to its left.
inline void SwingControls(const platform::Vec2& from, bool right, const SwingDraws& d, platform::Vec2& c1,
                          platform::Vec2& c2) {
    const float side = right ? 1.f : -1.f;
    c1 = platform::Vec2(from.x + side * float(d.reach), from.y);
    c2 = platform::Vec2(from.x + side * float(d.reach + d.further), from.y + float(d.rise));
}

}  // namespace board_actions
