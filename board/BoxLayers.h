#pragma once
// The layers of a box on a cell's block sprite and how each one leaves, as the match-3 board and
// the tutorial demo board take them off.
//
// A box is drawn as up to four named children of the block sprite, outermost first: "BoxRibbon",
// "BoxLine", "BoxTop" and "BoxBottom". One hit takes the outermost part that the sprite still
// carries. A part loses its name as it starts to leave, so a second hit during its exit takes the
// next part instead of the same one again. Nothing here knows a board class: each board adds its
// bursts, sounds and counters itself and passes its own removal of the leaving part.
#include <functional>
#include <utility>

#include "platform/action.h"
#include "platform/geometry.h"
#include "platform/sprite.h"

namespace box_layers {

enum class Layer { None = -1, Bottom = 0, Top = 1, Line = 2, Ribbon = 3 };

struct Taken {
    Layer layer = Layer::None;
    platform::Node* part = nullptr;  // unnamed already; still the sprite's child
};

constexpr float kRibbonFade = 0.2f;
constexpr float kLineDrop = 0.4f;
constexpr float kLineScaleX = 2.0f;
constexpr float kLineScaleY = 0.1f;
constexpr float kTopJump = 0.5f;
constexpr float kTopJumpHeight = 60.f;
constexpr float kTopTurn = 90.f;
inline const platform::Vec2 kTopJumpBy{60.f, 20.f};

// The outermost part that the sprite still carries, detached from its name; None on a null
// sprite or a sprite without parts.
inline Taken takeOuter(platform::SpriteNode* sprite) {
    if (!sprite) return {};
    static const struct {
        const char* name;
        Layer layer;
    } kOrder[] = {{"BoxRibbon", Layer::Ribbon}, {"BoxLine", Layer::Line}, {"BoxTop", Layer::Top},
                  {"BoxBottom", Layer::Bottom}};
    for (const auto& entry : kOrder) {
        if (platform::Node* part = sprite->childByName(entry.name)) {
            part->setName("");
            return {entry.layer, part};
        }
    }
    return {};
}

// How a taken part leaves, ending in a call of `removal` (the board's removal of the part): the ribbon fades
// out over 0.2 s; the line drops over 0.4 s to height 0 of its parent (x kept) while flattening to
// (2.0, 0.1); the top jumps over 0.5 s to its place + (60, 20), 60 high, turning to 90 degrees.
// The bottom leaves at once: null, and the caller removes it itself.
inline platform::Action* leaveAction(const Taken& taken, std::function<void()> removal) {
    namespace act = platform::act;
    if (!taken.part || taken.layer == Layer::Bottom) return nullptr;
    const platform::Vec2 from = taken.part->position();
    platform::Action* remove = act::call(std::move(removal));
    switch (taken.layer) {
        case Layer::Ribbon:
            return act::sequence({act::fadeOut(kRibbonFade), remove});
        case Layer::Line:
            return act::sequence({act::together({act::moveTo(kLineDrop, platform::Vec2(from.x, 0.f)),
                                                 act::scaleTo(kLineDrop, kLineScaleX, kLineScaleY)}),
                                  remove});
        case Layer::Top:
            return act::sequence({act::together({act::jumpTo(kTopJump, from + kTopJumpBy, kTopJumpHeight, 1),
                                                 act::rotateTo(kTopJump, kTopTurn)}),
                                  remove});
        default:
            return remove;
    }
}

}  // namespace box_layers
