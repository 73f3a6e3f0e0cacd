#pragma once
// The two ray pictures that turn behind a centre picture for as long as it lives: the glow behind
// the bonus level notice's coin and behind the ceiling guide's picture.
//
// Invariants: both rays are children of the picture, behind it (z kRaysZ), at its centre; the
// first turns by +kTurnPerSecond and the second by -kTurnPerSecond every second, for ever, from
// the moment they are added.
#include <array>

namespace platform {
class Node;
class SpriteNode;
}  // namespace platform

namespace turningrays {

constexpr const char* kRayFrame = "bonus_imege_03.png";
// Degrees per second; the second ray turns the other way.
constexpr float kTurnPerSecond = 30.f;
// Behind the picture that carries them.
constexpr int kRaysZ = -1;

// The two rays, the forward one first.
using tRays = std::array<platform::SpriteNode*, 2>;

// Adds the two turning rays to `picture`. Both null (logged under `owner`) when `picture` is null
// or the ray frame is missing; then nothing is added.
tRays AddTurningRays(platform::Node* picture, const char* owner);

}  // namespace turningrays
