#pragma once
// Block-sprite animations that the match-3 board and the tutorial demo board play alike.
//
// Each builder returns a new action for the caller to tag and run; nothing here knows a board
// class or touches a cell record.
#include "platform/action.h"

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

}  // namespace board_actions
