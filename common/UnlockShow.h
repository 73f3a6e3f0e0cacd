#pragma once
// The unlock show of a newly opened feature: its padlock wiggles, fades and hides, its pieces fade
// in once the padlock is gone, and two sparkles pop where the padlock stood. The sparkles alone
// also crown a HUD button's first-open flight.
//
// Every part starts after the same 0.2 s wait, so parts started together stay in step. The actions
// are built unstarted; the caller runs them on its own nodes.
#include "platform/geometry.h"

namespace platform {
class Action;
class Node;
}  // namespace platform

namespace unlockshow {

// The wait before every part of the show.
constexpr float kStartWait = 0.2f;
// The sparkles' frame.
constexpr const char* kSparkleFrame = "eff_daily.png";

// The padlock's part: the wait, turns to +10 and -10 degrees alternately eight times at 0.1 s
// each, then to 5, -5, 5 and 0 degrees at 0.05 s each, a fade-out of 0.2 s, and hidden.
platform::Action* LockAway();
// A piece's part: the wait and 1 s more, shown, and a fade-in of 0.1 s.
platform::Action* PieceIn();
// Two sparkles at `at` in `parent` (local z `z`), from scale 0.1: each waits, then grows to 1.5,
// turns by 180 degrees and, later, fades out while shrinking back to 0.1, and removes itself.
// `pace` scales every time after the wait (1: grow 0.3 s, turn 1.3 s, fade from 1 s on for 0.3 s
// while shrinking for 0.4 s). False (logged with `who`) without a parent or when the frame does
// not resolve.
bool AddSparkles(platform::Node* parent, const platform::Vec2& at, int z, float pace, const char* who);

}  // namespace unlockshow
