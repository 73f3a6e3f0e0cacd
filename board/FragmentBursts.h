#pragma once
// The fragment bursts that layer obstacles throw when they break (webs, box layers, hidden tiles,
// infections, stones, butterfly stones, and the demo board's ice), shared by the match-3 board and
// the tutorial demo board.
//
// A burst is a list of pieces. Each piece is one sprite frame placed at the burst point plus its
// offset, at local z 2100, and runs four tracks at once: a fall (an optional ease-in hop up by h
// over 0.2 s, then an ease-out drop over 1.0 s, then its removal), an ease-in drift sideways over
// 1.8 s, a fade after the piece's delay over 0.3 s and a spin over 1.8 s. Every range is a uniform
// integer draw with both bounds included, made per piece in the order hop, drift, spin; h is drawn
// even for a piece that does not hop, since the drop may be measured from it.
//
// The two boards draw their bursts from their own tables where their numbers differ (the web's
// fourth piece, the stones, the butterfly's last four offsets) and from one table where they agree.
// Nothing here knows a board class: a board passes its parent node, its removal of a finished
// piece and its own frame lists, and plays its own sounds.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/action.h"
#include "platform/frames.h"
#include "platform/geometry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace fragment_bursts {

constexpr int kPieceZ = 2100;
constexpr float kHopSeconds = 0.2f;
constexpr float kHopRate = 0.5f;
constexpr float kFallSeconds = 1.0f;
constexpr float kFallRate = 0.4f;
constexpr float kDriftSeconds = 1.8f;
constexpr float kDriftRate = 0.9f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kSpinSeconds = 1.8f;
constexpr float kLightCircleFrameSeconds = 0.05f;
constexpr const char* kLightCircleFrame = "eff_light_circle0001.png";

struct Range {
    int lo = 0;
    int hi = 0;
};

// One piece of a burst before its draws.
struct PieceSpec {
    std::string frame;
    platform::Vec2 offset;
    bool hops = false;
    Range hop;                 // range of h
    float fallDepth = 900.f;   // K
    bool dropLessHop = true;   // the drop is K - h; otherwise K
    int driftSign = 1;         // +1 right, -1 left
    int driftMax = 0;          // the drift's size is drawn from 0 to this
    float fadeDelay = 1.7f;
    Range spin;                // degrees
};

// One piece with its numbers drawn.
struct Piece {
    std::string frame;
    platform::Vec2 offset;
    bool hops = false;
    float hop = 0.f;    // h, upward
    float drop = 0.f;   // downward after the hop
    float drift = 0.f;  // signed, x
    float fadeDelay = 0.f;
    float spin = 0.f;
};

inline Piece drawPiece(const PieceSpec& piece) {
    using platform::random::randInt;
    Piece p;
    p.frame = piece.frame;
    p.offset = piece.offset;
    p.hops = piece.hops;
    p.hop = float(randInt(piece.hop.lo, piece.hop.hi));
    p.drop = piece.dropLessHop ? piece.fallDepth - p.hop : piece.fallDepth;
    p.drift = float(piece.driftSign * randInt(0, piece.driftMax));
    p.fadeDelay = piece.fadeDelay;
    p.spin = float(randInt(piece.spin.lo, piece.spin.hi));
    return p;
}

// Makes the piece's sprite at `point` + its offset on `parent` and starts its four tracks; the fall
// ends in `removal` of the sprite (without one the sprite removes itself). False (logged) when the
// frame is missing or there is no parent.
inline bool throwPiece(platform::Node* parent, const platform::Vec2& point, const Piece& p,
                       const std::function<void(platform::Node*)>& removal) {
    namespace act = platform::act;
    using EaseKind = act::EaseKind;
    if (!parent) return false;
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(p.frame);
    if (!sprite) {
        platform::log("fragment burst: no frame %s", p.frame.c_str());
        return false;
    }
    sprite->setPosition(point + p.offset);
    parent->addChild(sprite, kPieceZ);
    std::vector<platform::Action*> fall;
    if (p.hops) fall.push_back(act::ease(EaseKind::PowerIn, act::moveBy(kHopSeconds, platform::Vec2(0.f, p.hop)), kHopRate));
    fall.push_back(act::ease(EaseKind::PowerOut, act::moveBy(kFallSeconds, platform::Vec2(0.f, -p.drop)), kFallRate));
    fall.push_back(removal ? act::callWithNode(removal) : act::removeSelf());
    sprite->run(act::sequence(fall));
    sprite->run(act::ease(EaseKind::PowerIn, act::moveBy(kDriftSeconds, platform::Vec2(p.drift, 0.f)), kDriftRate));
    sprite->run(act::sequence({act::wait(p.fadeDelay), act::fadeOut(kFadeSeconds)}));
    sprite->run(act::rotateBy(kSpinSeconds, p.spin));
    return true;
}

// Draws and throws every piece of a burst; returns how many were thrown.
inline int throwBurst(platform::Node* parent, const platform::Vec2& point, const std::vector<PieceSpec>& specs,
                      const std::function<void(platform::Node*)>& removal) {
    int thrown = 0;
    for (const PieceSpec& piece : specs) {
        if (throwPiece(parent, point, drawPiece(piece), removal)) ++thrown;
    }
    return thrown;
}

// The light circle of a break: an additive "eff_light_circle0001.png" at `point` on `parent`
// (at `z`) that plays `frames` once at 0.05 s a frame and then goes through `removal` (without
// one it removes itself). Null
// (logged) without a parent or without the picture.
inline platform::SpriteNode* showLightCircle(platform::Node* parent, const platform::Vec2& point,
                                             const std::vector<platform::Frame*>& frames,
                                             const std::function<void(platform::Node*)>& removal, int z = 0) {
    namespace act = platform::act;
    if (!parent) return nullptr;
    platform::SpriteNode* circle = platform::SpriteNode::createWithFrameName(kLightCircleFrame);
    if (!circle) {
        platform::log("light circle: no frame %s", kLightCircleFrame);
        return nullptr;
    }
    circle->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
    circle->setPosition(point);
    parent->addChild(circle, z);
    std::vector<platform::Action*> steps;
    if (platform::FrameAnimation* anim = platform::FrameAnimation::create(frames, kLightCircleFrameSeconds)) {
        steps.push_back(act::frames(anim));
    }
    steps.push_back(removal ? act::callWithNode(removal) : act::removeSelf());
    circle->run(act::sequence(steps));
    return circle;
}

// ---- the tables -------------------------------------------------------------------------------

// The four diagonal offsets every burst starts with, then the centre.
inline const platform::Vec2 kDiagonals[4] = {{10.f, 10.f}, {-10.f, 10.f}, {10.f, -10.f}, {-10.f, -10.f}};
inline const platform::Vec2 kCentre{0.f, 0.f};

inline std::string numbered(const std::string& stem, int n) {
    return stem + (n < 10 ? "000" : "00") + std::to_string(n) + ".png";
}
inline std::vector<std::string> numberedRun(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(numbered(stem, i));
    return names;
}

// The high throw: a hop of 100 to 200, a drop of 900 - h, fade after 1.7 s, a spin of 700 to 1400.
inline PieceSpec highThrow(const std::string& frame, const platform::Vec2& offset, int driftSign, int driftMax) {
    PieceSpec s;
    s.frame = frame;
    s.offset = offset;
    s.hops = true;
    s.hop = {100, 200};
    s.fallDepth = 900.f;
    s.driftSign = driftSign;
    s.driftMax = driftMax;
    s.fadeDelay = 1.7f;
    s.spin = {700, 1400};
    return s;
}

// The drift of piece i in the four-piece pattern: right narrow, right wide, left narrow, left wide.
inline int driftSignAt(std::size_t i) { return i % 4 < 2 ? 1 : -1; }
inline int driftMaxAt(std::size_t i, int narrow, int wide) { return i % 2 == 0 ? narrow : wide; }

// Four high-throw pieces at the diagonals with drifts 300 / 600.
inline std::vector<PieceSpec> diagonalHighThrow(const std::vector<std::string>& frames) {
    std::vector<PieceSpec> specs;
    for (std::size_t i = 0; i < frames.size() && i < 4; ++i) {
        specs.push_back(highThrow(frames[i], kDiagonals[i], driftSignAt(i), driftMaxAt(i, 300, 600)));
    }
    return specs;
}

// Shared by both boards.

// The box layer's pieces: 3 ribbon "c", 2 line "d" (d1, d2, d3, d2), 1 top "b", 0 bottom "a".
// Any other layer gives the line's pieces.
inline std::vector<PieceSpec> boxLayer(int layer) {
    switch (layer) {
        case 3: return diagonalHighThrow(numberedRun("eff_map_top_box_c", 1, 4));
        case 1: return diagonalHighThrow(numberedRun("eff_map_top_box_b", 1, 4));
        case 0: return diagonalHighThrow(numberedRun("eff_map_top_box_a", 1, 4));
        default:
            return diagonalHighThrow({numbered("eff_map_top_box_d", 1), numbered("eff_map_top_box_d", 2),
                                      numbered("eff_map_top_box_d", 3), numbered("eff_map_top_box_d", 2)});
    }
}

// The hidden tile's pieces: "b" at level left 1, else "a"; no hop (h 100 to 200 still drawn), a
// drop of 900 - h, drifts 200 / 400, fade after 0.7 s, a spin of -400 to 400.
inline std::vector<PieceSpec> hiddenTile(int levelLeft) {
    const std::vector<std::string> frames = numberedRun(levelLeft == 1 ? "eff_tile_hidden_b" : "eff_tile_hidden_a", 1, 4);
    std::vector<PieceSpec> specs;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        PieceSpec s;
        s.frame = frames[i];
        s.offset = kDiagonals[i];
        s.hops = false;
        s.hop = {100, 200};
        s.fallDepth = 900.f;
        s.driftSign = driftSignAt(i);
        s.driftMax = driftMaxAt(i, 200, 400);
        s.fadeDelay = 0.7f;
        s.spin = {-400, 400};
        specs.push_back(s);
    }
    return specs;
}

inline std::vector<PieceSpec> badInfection() { return diagonalHighThrow(numberedRun("eff_map_bottom_infect_bad", 1, 4)); }
inline std::vector<PieceSpec> areaInfection() { return diagonalHighThrow(numberedRun("eff_map_area_infect", 1, 4)); }

inline const std::vector<std::string>& butterflyFrames() {
    static const std::vector<std::string> kFrames = {
        "eff_map_special_01.png", "eff_map_special_02.png", "eff_map_special_03.png", "eff_map_special_04.png",
        "eff_map_special_04.png", "eff_map_special_03.png", "eff_map_special_02.png", "eff_map_special_01.png"};
    return kFrames;
}

// The stone's pictures by hit points left: 0 "a" 1-8; 1 "b" 1-2 then "a" 3-8; 2 "c" 1-8; 3 or
// more "d" 1-4 then "c" 1-4. Empty below 0.
// The butterfly stone's pieces: its frames thrown high, each from the board's own offset for it.
inline std::vector<PieceSpec> butterflyStoneFrom(platform::Vec2 (*offsetAt)(std::size_t)) {
    std::vector<PieceSpec> specs;
    const std::vector<std::string>& frames = butterflyFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        specs.push_back(highThrow(frames[i], offsetAt(i), driftSignAt(i), driftMaxAt(i, 300, 600)));
    }
    return specs;
}

inline std::vector<std::string> stoneFrames(int hpLeft) {
    std::vector<std::string> frames;
    if (hpLeft < 0) return frames;
    switch (hpLeft) {
        case 0: return numberedRun("eff_tile_stone_a", 1, 8);
        case 1:
            frames = numberedRun("eff_tile_stone_b", 1, 2);
            for (const std::string& f : numberedRun("eff_tile_stone_a", 3, 8)) frames.push_back(f);
            return frames;
        case 2: return numberedRun("eff_tile_stone_c", 1, 8);
        default:
            frames = numberedRun("eff_tile_stone_d", 1, 4);
            for (const std::string& f : numberedRun("eff_tile_stone_c", 1, 4)) frames.push_back(f);
            return frames;
    }
}

// ---- the match-3 board's own numbers ----------------------------------------------------------
namespace main_board {

// The web: five high throws, the diagonals then the centre; only the second drifts wide.
inline std::vector<PieceSpec> webLock() {
    std::vector<PieceSpec> specs;
    for (int i = 0; i < 5; ++i) {
        specs.push_back(highThrow(numbered("eff_map_top_web", i + 1), i < 4 ? kDiagonals[i] : kCentre, i < 2 ? 1 : -1,
                                  i == 1 ? 600 : 300));
    }
    return specs;
}

// Any piece past the fourth starts at (+10, +10).
inline platform::Vec2 offsetAt(std::size_t i) { return i < 4 ? kDiagonals[i] : kDiagonals[0]; }

// The stone: even pieces hop 50 to 100 and drop 750, odd ones hop 50 to 130 and drop 700 (the
// drop does not take off the hop); the first fades after 1.0 s, the others after 1.7 s.
inline std::vector<PieceSpec> stone(int hpLeft) {
    const std::vector<std::string> frames = stoneFrames(hpLeft);
    std::vector<PieceSpec> specs;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        PieceSpec s;
        s.frame = frames[i];
        s.offset = offsetAt(i);
        s.hops = true;
        s.hop = i % 2 == 0 ? Range{50, 100} : Range{50, 130};
        s.fallDepth = i % 2 == 0 ? 750.f : 700.f;
        s.dropLessHop = false;
        s.driftSign = driftSignAt(i);
        s.driftMax = driftMaxAt(i, 300, 600);
        s.fadeDelay = i == 0 ? 1.0f : 1.7f;
        s.spin = {-400, 400};
        specs.push_back(s);
    }
    return specs;
}

inline std::vector<PieceSpec> butterflyStone() { return butterflyStoneFrom(offsetAt); }

}  // namespace main_board

// ---- the demo board's own numbers -------------------------------------------------------------
namespace demo_board {

// The web: five high throws, the diagonals then the centre; drifts right 300, right 600, left 300,
// left 600, left 600.
inline std::vector<PieceSpec> webLock() {
    static const int kSign[5] = {1, 1, -1, -1, -1};
    static const int kMax[5] = {300, 600, 300, 600, 600};
    std::vector<PieceSpec> specs;
    for (int i = 0; i < 5; ++i) {
        specs.push_back(highThrow(numbered("eff_map_top_web", i + 1), i < 4 ? kDiagonals[i] : kCentre, kSign[i], kMax[i]));
    }
    return specs;
}

// Any piece past the fourth starts at the centre.
inline platform::Vec2 offsetAt(std::size_t i) { return i < 4 ? kDiagonals[i] : kCentre; }

// The ice by level left: 0 "a", 1 "b", any other "c"; pictures 1, 2, 3, 4, 1, 2 at the diagonals,
// the centre and (0, +15); no hop (h 100 to 200 still drawn), a drop of 900 - h, drifts right 200,
// right 400, then left 200, 400, 400, 400, fade after 0.7 s, a spin of -400 to 400.
inline std::vector<PieceSpec> ice(int levelLeft) {
    const char* stem = levelLeft == 0 ? "eff_tile_ice_a" : levelLeft == 1 ? "eff_tile_ice_b" : "eff_tile_ice_c";
    static const int kPicture[6] = {1, 2, 3, 4, 1, 2};
    static const int kSign[6] = {1, 1, -1, -1, -1, -1};
    static const int kMax[6] = {200, 400, 200, 400, 400, 400};
    std::vector<PieceSpec> specs;
    for (int i = 0; i < 6; ++i) {
        PieceSpec s;
        s.frame = numbered(stem, kPicture[i]);
        s.offset = i < 4 ? kDiagonals[i] : i == 4 ? kCentre : platform::Vec2(0.f, 15.f);
        s.hops = false;
        s.hop = {100, 200};
        s.fallDepth = 900.f;
        s.driftSign = kSign[i];
        s.driftMax = kMax[i];
        s.fadeDelay = 0.7f;
        s.spin = {-400, 400};
        specs.push_back(s);
    }
    return specs;
}

// The stone: hops 50 to 100 and 50 to 130 in turn (the eighth 50 to 100), drops of 750 - h for
// odd-numbered pieces and 700 - h for even-numbered ones, drifts 300 / 600, every piece fading
// after 1.0 s, a spin of -400 to 400.
inline std::vector<PieceSpec> stone(int hpLeft) {
    const std::vector<std::string> frames = stoneFrames(hpLeft);
    std::vector<PieceSpec> specs;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        PieceSpec s;
        s.frame = frames[i];
        s.offset = offsetAt(i);
        s.hops = true;
        s.hop = (i % 2 == 1 && i != 7) ? Range{50, 130} : Range{50, 100};
        s.fallDepth = i % 2 == 0 ? 750.f : 700.f;
        s.driftSign = driftSignAt(i);
        s.driftMax = driftMaxAt(i, 300, 600);
        s.fadeDelay = 1.0f;
        s.spin = {-400, 400};
        specs.push_back(s);
    }
    return specs;
}

inline std::vector<PieceSpec> butterflyStone() { return butterflyStoneFrom(offsetAt); }

}  // namespace demo_board

}  // namespace fragment_bursts
