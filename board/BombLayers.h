#pragma once
// The fifteen layers of a bomb's explosion picture, as the match-3 board and the tutorial demo
// board draw them.
//
// Each layer starts at its own scale (a factor of the explosion size S), opacity, visibility and
// blend, and runs its own timeline; the caller adds the sprite at the cell centre, runs the
// timeline followed by its removal, and plays the sound. Every layer is on z kZBoomPicture but the
// underlay (layer kUnderlayLayer), which lies below the blocks' effects on kZBoomUnderlay. Nothing
// here knows a board class; each builder returns a new action for the caller to run.
#include "platform/action.h"

namespace bomb_layers {

constexpr int kLayerCount = 15;
constexpr int kUnderlayLayer = 13;
constexpr int kZBoomPicture = 10000;
constexpr int kZBoomUnderlay = 7999;

// One sprite of the explosion picture.
struct BoomPiece {
    const char* frame;
    float startScale;  // times S
    bool shown;
    int opacity;
    bool blended;  // the screen blend (one minus destination colour, one)
};

inline constexpr BoomPiece kPieces[kLayerCount] = {
    {"eff_bomb_a_1.png", 0.36f, true, 255, false},  {"eff_bomb_a_2.png", 0.36f, true, 255, true},
    {"eff_bomb_b_1.png", 0.56f, false, 255, false}, {"eff_bomb_b_2.png", 0.56f, false, 255, true},
    {"eff_bomb_c_1.png", 0.63f, false, 0, false},   {"eff_bomb_c_2.png", 0.76f, false, 130, true},
    {"eff_bomb_c_3.png", 1.22f, false, 191, true},  {"eff_bomb_d_1.png", 1.f, false, 255, false},
    {"eff_bomb_d_2.png", 1.f, false, 255, true},    {"eff_bomb_d_3.png", 1.f, false, 255, true},
    {"eff_bomb_e_1.png", 0.65f, false, 25, false},  {"eff_bomb_e_2.png", 0.4f, false, 145, true},
    {"eff_bomb_f_1.png", 1.f, false, 255, false},   {"eff_bomb_f_3.png", 0.66f, false, 255, true},
    {"eff_bomb_g_4.png", 0.8f, false, 255, true},
};

// The timeline of layer i (0 to 14, in the order of kPieces) for an explosion of size S, without
// the removal that follows it. The game board's underlay (layer 13) scales, fades and turns side by
// side.
inline platform::Action* layerTimeline(int i, float S) {
    namespace act = platform::act;
    switch (i) {
        case 0:
        case 1: return act::sequence({act::scaleTo(0.07f, 0.82f), act::scaleTo(0.1167f, S)});
        case 2:
        case 3: return act::sequence({act::wait(0.0933f), act::show(), act::scaleTo(0.14f, S), act::wait(0.0933f)});
        case 4:
            return act::sequence({act::wait(0.1633f), act::show(),
                                  act::together({act::scaleTo(0.1867f, S), act::fadeTo(0.21f, 255)}),
                                  act::fadeTo(0.0233f, 0)});
        case 5:
            return act::sequence({act::wait(0.1633f), act::show(),
                                  act::together({act::fadeTo(0.28f, 255), act::scaleTo(0.1633f, S * 1.22f)}),
                                  act::fadeTo(0.0467f, 0), act::wait(0.0233f)});
        case 6:
            return act::sequence(
                {act::wait(0.1633f), act::show(), act::scaleTo(0.1633f, S * 1.22f), act::wait(0.3033f)});
        case 7:
        case 8:
        case 9: {
            const float to = i == 7 ? S * 1.13f : S * 1.27f;
            return act::sequence(
                {act::wait(0.3967f), act::show(),
                 act::together({act::sequence({act::wait(0.1167f), act::fadeTo(0.07f, 0)}), act::scaleTo(0.1867f, to)})});
        }
        case 10:
        case 11: {
            const float to = i == 10 ? S : S * 1.09f;
            const float d = i == 10 ? 0.3033f : 0.5133f;
            return act::sequence(
                {act::wait(0.28f), act::show(),
                 act::together({act::sequence({act::fadeTo(0.1867f, 255), act::wait(0.07f), act::fadeTo(0.2567f, 0)}),
                                act::scaleTo(d, to)})});
        }
        case 12: return act::sequence({act::wait(0.35f), act::show(), act::scaleTo(0.35f, 0.f)});
        case 13:
            return act::sequence({act::wait(0.35f), act::show(),
                                  act::together({act::scaleTo(0.35f, S),
                                                 act::sequence({act::wait(0.35f), act::fadeTo(0.525f, 0)}),
                                                 act::sequence({act::wait(0.0933f), act::rotateTo(0.5367f, 40.f)})})});
        default:
            return act::sequence({act::wait(0.455f), act::show(),
                                  act::together({act::scaleTo(0.1867f, S), act::fadeTo(0.3267f, 0),
                                                 act::rotateTo(0.35f, 15.f)})});
    }
}

}  // namespace bomb_layers
