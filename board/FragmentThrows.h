#pragma once
// The tunable fragment throws that the match-3 board and the tutorial demo board share: the three
// tuning sets of the effect layer's tunable throw and the throws built on them.
//
// Tables and one forwarding template only: nothing here knows a board class or the effect layer's
// type, so both boards include it; each passes its own effect layer and board scale.
#include <string>
#include <utility>

#include "platform/geometry.h"

namespace board_throws {

// The tuning values t1 to t20 of a tunable fragment throw (FxManager::MakeBreakEffectBigNew).
struct ThrowTuning {
    float t[20];
};
// The three tuning sets of the board's tunable throws: slow pieces, quick pieces and the single
// burst. The rise (t2), the drift's upper bound (t18) and the start offsets (t19, t20) are set
// per throw (TunedThrow); the zeros here are never used.
constexpr ThrowTuning kSlowPieces = {
    {1.f, 0.f, 3.f, 1.f, 1.f, 0.7f, 0.1f, 0.4f, 0.08f, 0.2f, 0.6f, 0.8f, 0.9f, 1.0f, 1.0f, 1.2f, 1.f, 0.f, 0.f, 0.f}};
constexpr ThrowTuning kQuickPieces = {
    {1.f, 0.f, 8.f, 1.f, 1.f, 0.2f, 0.2f, 0.4f, 0.1f, 0.25f, 0.55f, 0.6f, 0.7f, 1.1f, 1.0f, 1.2f, 15.f, 0.f, 0.f, 0.f}};
constexpr ThrowTuning kBurst = {
    {1.f, 0.f, 8.f, 1.f, 1.f, 0.15f, 0.8f, 1.0f, 0.08f, 0.1f, 0.55f, 0.6f, 0.8f, 1.5f, 0.9f, 1.1f, 230.f, 0.f, 0.f, 0.f}};

// One tunable throw: pieces per wave, waves, the piece scale as a factor of the board's, the
// tuning set and the per-throw values.
struct TunedThrow {
    int pieces;
    int waves;
    float scale;
    const ThrowTuning* set;
    float rise, driftMax, offsetMin, offsetMax;
};

// The usual per-throw values of each set.
constexpr TunedThrow slowThrow(int pieces, int waves, float scale, float rise = 10.f, float offsetMax = 10.f) {
    return {pieces, waves, scale, &kSlowPieces, rise, 120.f, 0.f, offsetMax};
}
constexpr TunedThrow quickThrow(int pieces, int waves, float scale, float rise, float driftMax, float offset = 10.f) {
    return {pieces, waves, scale, &kQuickPieces, rise, driftMax, offset, offset};
}
constexpr TunedThrow burstThrow(int pieces, int waves, float scale) {
    return {pieces, waves, scale, &kBurst, 12.5f, 260.f, 0.f, 0.f};
}

// The vase's two throws: the bowl pieces of a hit (slow, 5 x 2 at 0.8 of the board's scale) and
// of the break (quick, 4 x 1 at half the board's scale).
constexpr TunedThrow kVaseHitThrow = {5, 2, 0.8f, &kSlowPieces, 3.f, 120.f, 0.f, 10.f};
constexpr TunedThrow kVaseBreakThrow = {4, 1, 0.5f, &kQuickPieces, 4.f, 70.f, 10.f, 10.f};

// Starts `th` on the effect layer `fx` from `point` with delay 0; `done` runs when the throw says.
template <class Fx, class Done>
void ThrowTuned(Fx& fx, const platform::Vec2& point, const std::string& format, const TunedThrow& th,
                float boardScale, Done done) {
    const float* t = th.set->t;
    fx.MakeBreakEffectBigNew(point, format, th.pieces, th.waves, 0.f, boardScale * th.scale, std::move(done), t[0],
                             th.rise, t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13],
                             t[14], t[15], t[16], th.driftMax, th.offsetMin, th.offsetMax);
}

}  // namespace board_throws
