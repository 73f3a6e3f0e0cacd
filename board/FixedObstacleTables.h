#pragma once
// The fixed obstacles' tables and motions that the match-3 board and the tutorial demo board
// share: the pinwheel's colour bits and the random order of its colours, the bird house's doors
// and birds and the choice of the cells its objects fly to, the bush's spread square and the
// flight of its pieces, the vase's wobble and the magic hat's lights and timelines.
//
// Free functions, tables and action builders only: nothing here knows a board class or touches a
// cell record. Each board passes what it reads of its own cells (a predicate, a candidate list)
// and applies the result itself. Random draws come from the shared engine, in the order written,
// so a run replays from its seed.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BlockKinds.h"
#include "board/BoardGeometry.h"
#include "board/ListShuffle.h"
#include "platform/action.h"
#include "platform/geometry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace fixed_obstacles {

// ---- the pinwheel's colour bits ----------------------------------------------------------------
// Wing k (colour k, 1 to 6) is bit k - 1 of the pinwheel's hit points; n colours fill the lowest n.
constexpr int kWingColours = 6;
constexpr int kFullColourMasks[kWingColours] = {1, 3, 7, 15, 31, 63};
constexpr int kColourBits[kWingColours] = {1, 2, 4, 8, 16, 32};

// The mask of the lowest n bits for n 1 to 6, else 0.
constexpr int FullColourMask(int n) { return n >= 1 && n <= kWingColours ? kFullColourMasks[n - 1] : 0; }
// Bit k - 1 for k 1 to 6, else 0.
constexpr int ColourBit(int k) { return k >= 1 && k <= kWingColours ? kColourBits[k - 1] : 0; }

// The random order of the colours 1 to `count`: kWingOrderSwaps exchanges, each between a
// position drawn in the first half (0 to count / 2 - 1) and one drawn in the second half (count / 2
// to count - 1). Fewer than two colours stay in order and draw nothing.
constexpr int kWingOrderSwaps = 100;
inline std::vector<int> ShuffledWingOrder(int count) {
    std::vector<int> order;
    for (int c = 1; c <= count; ++c) order.push_back(c);
    if (count < 2) return order;
    const int half = count / 2;
    for (int i = 0; i < kWingOrderSwaps; ++i) {
        const int a = platform::random::randInt(0, half - 1);
        const int b = platform::random::randInt(half, count - 1);
        std::swap(order[std::size_t(a)], order[std::size_t(b)]);
    }
    return order;
}

// ---- the bird house's doors and birds ----------------------------------------------------------
// Door k and bird k on the bird house's picture (x as a share of its width); the doors hang from
// their top edge, the third bird looks the other way.
struct BirdPlace {
    float doorX, doorY;
    float birdX, birdY;
    bool mirrored;
};
constexpr BirdPlace kBirdPlaces[] = {
    {0.25f, 140.f, 0.22f, 70.f, false},
    {0.5f, 110.f, 0.47f, 55.f, false},
    {0.75f, 140.f, 0.78f, 70.f, true},
};
constexpr int kMaxBirds = 3;
constexpr const char* kBirdDoorFrame = "block_special_doughnutoven_04_2.png";
constexpr const char* kBirdFrame = "block_special_doughnutoven_04.png";
// The newest pair arrives: its door unfolds from height 0 and its bird drops from this height.
constexpr float kBirdArrival = 0.5f;
constexpr float kBirdStartHeight = 125.f;

// ---- the bird house's targets ------------------------------------------------------------------
// The objects go to at most kBirdHouseTargets cells; the pool is shuffled kBirdHouseShuffles times.
constexpr int kBirdHouseTargets = 3;
constexpr int kBirdHouseShuffles = 100;

// From the free cells gathered row by row from the bottom (column, row): the last three, then every
// earlier one in the row of the third; the pool is shuffled with exchanges only inside one row (so
// the highest row stays first) and its first three entries are the targets, in that order.
inline std::vector<std::pair<int, int>> PickBirdHouseCells(const std::vector<std::pair<int, int>>& candidates) {
    std::vector<std::pair<int, int>> pool;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (int(pool.size()) >= kBirdHouseTargets && it->second != pool[kBirdHouseTargets - 1].second) break;
        pool.push_back(*it);
    }
    board_shuffle::swapShuffle(pool, kBirdHouseShuffles, [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        return a.second == b.second;
    });
    if (int(pool.size()) > kBirdHouseTargets) pool.resize(kBirdHouseTargets);
    return pool;
}

// ---- the bush ----------------------------------------------------------------------------------
// A cell that takes nothing from a neighbouring bush: a post box, a magic hat, another bush.
constexpr bool RefusesWeeds(int type) {
    return type == BLOCK_POST_BOX || type == BLOCK_MAGIC_HAT || type == BLOCK_BUSH || type == BLOCK_BUSH_PART;
}

// The cells a bush with its anchor at (col, row) spreads to, as points (column, row): the 4 x 4
// square from (col - 1, row - 1), row by row and column by column; the bush's own four cells always,
// each other cell when it lies on the grid and `takes(col, row)` holds for it.
template <class Takes>
std::vector<platform::Vec2> BushSpreadCells(int row, int col, Takes takes) {
    std::vector<platform::Vec2> cells;
    for (int r = row - 1; r <= row + 2; ++r) {
        for (int c = col - 1; c <= col + 2; ++c) {
            const bool own = (r == row || r == row + 1) && (c == col || c == col + 1);
            if (!own && (!board_geometry::inGrid(c, r) || !takes(c, r))) continue;
            cells.push_back(platform::Vec2(float(c), float(r)));
        }
    }
    return cells;
}

// The flight of one bush piece (started at `start`, scale 0, opacity 0): after `delay`, together a
// 0.1 s fade-in, a 0.2 s cubic-out move to one unit past `end` with a cubic-out growth to 1.45 x
// `scale`, and `first` after 0.15 s; then 0.05 s onto `end` at `scale`, a 0.05 s hold, `second`
// and the piece's removal.
constexpr float kBushFlyFadeIn = 0.1f;
constexpr float kBushFlyOut = 0.2f;
constexpr float kBushFlyFirstCallback = 0.15f;
constexpr float kBushFlyOvershootScale = 1.45f;
constexpr float kBushFlySettle = 0.05f;
constexpr float kBushFlyHold = 0.05f;
inline platform::Action* BushPieceFlight(const platform::Vec2& start, const platform::Vec2& end, float delay,
                                         float scale, std::function<void()> first, std::function<void()> second) {
    namespace act = platform::act;
    const platform::Vec2 flight = end - start;
    const float length = flight.length();
    const platform::Vec2 beyond = length > 0.f ? end + flight / length : end;
    return act::sequence({
        act::wait(delay > 0.f ? delay : 0.f),
        act::together({
            act::fadeIn(kBushFlyFadeIn),
            act::ease(act::EaseKind::CubicOut, act::moveTo(kBushFlyOut, beyond)),
            act::ease(act::EaseKind::CubicOut, act::scaleTo(kBushFlyOut, scale * kBushFlyOvershootScale)),
            act::sequence({act::wait(kBushFlyFirstCallback), act::call(std::move(first))}),
        }),
        act::together({act::moveTo(kBushFlySettle, end), act::scaleTo(kBushFlySettle, scale)}),
        act::wait(kBushFlyHold),
        act::call(std::move(second)),
        act::removeSelf(),
    });
}

// ---- the vase -----------------------------------------------------------------------------------
constexpr const char* kCrackedVaseFrame = "block_special_bowl_02.png";
constexpr float kVaseScale = 0.5f;
// A broken vase's sprite, once vanished, stays this long before it leaves the tree.
constexpr float kVaseRemoveAfterVanish = 0.3f;

// The wobble of a vase left standing, to the side `d` (+1 or -1): a swing by 20 d degrees, a
// larger one back by -30 d, a small one by 12.5 d, then upright.
inline platform::Action* VaseWobble(float d) {
    namespace act = platform::act;
    return act::sequence({act::rotateBy(0.1f, 20.f * d), act::wait(0.075f), act::rotateBy(0.1f, -30.f * d),
                          act::wait(0.05f), act::rotateBy(0.075f, 12.5f * d), act::rotateTo(0.05f, 0.f)});
}

// ---- the magic hat ------------------------------------------------------------------------------
constexpr int kTagHatWobble = 336;  // the bounce of a hit that leaves hit points
constexpr int kTagHatThrow = 337;   // the emptying
constexpr float kHatScale = 0.5f;
constexpr float kHatStep = 0.05f;
constexpr float kHatLightFade = 0.8f;
constexpr const char* kHatLight1 = "Tag_Light_1";
constexpr const char* kHatLight2 = "Tag_Light_2";
constexpr const char* kHatLightMove = "Tag_Light_Move";
constexpr const char* kHatCover = "Tag_Cover";
constexpr const char* kHatLidFrame = "block_special_magichat_04.png";
constexpr float kHatLidRise = 100.f;  // the lid starts this far above the hat's top edge

// Removes the hat's stage lights ("Tag_Light_1", "Tag_Light_2", "Tag_Light_Move") it carries.
inline void RemoveHatLights(platform::Node* hat) {
    if (!hat) return;
    for (const char* name : {kHatLight1, kHatLight2, kHatLightMove}) {
        if (hat->childByName(name)) hat->removeChildByName(name, true);
    }
}

// The lights of a hat with 2 ("_02") or 1 ("_03") hit points left, replacing the old ones: the
// picture named "Tag_Light_1" and its "_b" twin named "Tag_Light_2" at the foot of the hat (anchor
// middle-bottom, z 0), the twin at opacity 0, pulsing against each other for ever (0.8 s fades). A
// missing picture is logged with `who` and left out. Nothing for another count.
inline void AddHatLights(platform::SpriteNode* hat, int hpLeft, const char* who) {
    namespace act = platform::act;
    if (!hat || (hpLeft != 1 && hpLeft != 2)) return;
    RemoveHatLights(hat);
    const std::string look = hpLeft == 2 ? "block_special_magichat_02" : "block_special_magichat_03";
    const platform::Vec2 foot(hat->contentSize().width * 0.5f, 0.f);
    const std::pair<const char*, std::string> lights[] = {{kHatLight1, look + ".png"}, {kHatLight2, look + "_b.png"}};
    for (const auto& light : lights) {
        platform::SpriteNode* glow = platform::SpriteNode::createWithFrameName(light.second);
        if (!glow) {
            platform::log("%s: no frame %s", who, light.second.c_str());
            continue;
        }
        const bool first = light.first == kHatLight1;
        glow->setAnchorPoint(platform::Vec2(0.5f, 0.f));
        glow->setPosition(foot);
        glow->setOpacity(first ? 255 : 0);
        hat->addChild(glow, 0, light.first);
        glow->run(act::forever(first ? act::sequence({act::fadeOut(kHatLightFade), act::fadeIn(kHatLightFade)})
                                     : act::sequence({act::fadeIn(kHatLightFade), act::fadeOut(kHatLightFade)})));
    }
}

// The hat's timelines: `unit` scales the distances, `rest` is the resting scale, `home` the
// resting point, `rise` and `fall` the eases of the jumps up and down.
struct HatMotion {
    float unit = 1.f;
    float rest = kHatScale;
    platform::Vec2 home;
    platform::act::EaseKind rise = platform::act::EaseKind::PowerOut;
    platform::act::EaseKind fall = platform::act::EaseKind::PowerIn;

    platform::Vec2 by(float x, float y) const { return platform::Vec2(x * unit, y * unit); }

    // Scale by 1.1 x 0.9 while moving down by 3.5.
    platform::Action* squash() const {
        namespace act = platform::act;
        return act::together({act::scaleBy(kHatStep, 1.1f, 0.9f), act::moveBy(kHatStep, by(0.f, -3.5f))});
    }
    platform::Action* settle() const {
        namespace act = platform::act;
        return act::together({act::moveTo(kHatStep, home), act::scaleTo(kHatStep, rest)});
    }

    // 0.45 s: squash, stretch up 15, come down 10, squash, settle.
    platform::Action* wobble() const {
        namespace act = platform::act;
        return act::sequence({act::wait(kHatStep), squash(), act::wait(kHatStep),
                              act::together({act::scaleBy(kHatStep, 0.8f, 1.2f),
                                             act::ease(rise, act::moveBy(kHatStep, by(0.f, 15.f)))}),
                              act::scaleTo(kHatStep, rest), act::ease(fall, act::moveBy(kHatStep, by(0.f, -10.f))),
                              squash(), act::wait(kHatStep), settle()});
    }

    // The throw: a shake, a squash, the jump up 25 (with `atTop` at its height), the shrink back to
    // `rest` (then `midFall`), the drop by 20, a squash and the settle; `atEnd` runs last.
    platform::Action* throwing(std::vector<platform::Action*> atTop, std::vector<platform::Action*> midFall,
                               platform::Action* atEnd) const {
        namespace act = platform::act;
        std::vector<platform::Action*> steps = {
            act::wait(kHatStep),
            act::together({act::scaleBy(kHatStep, 1.05f, 0.95f), act::moveBy(kHatStep, by(0.f, -5.f)),
                           act::rotateBy(kHatStep, -5.f)}),
            act::together({act::scaleTo(kHatStep, rest), act::moveTo(kHatStep, home), act::rotateTo(kHatStep, 0.f)}),
            act::together({act::scaleBy(kHatStep, 1.05f, 0.95f), act::moveBy(2.f * kHatStep, by(0.f, -5.f)),
                           act::rotateTo(2.f * kHatStep, 10.f)}),
            act::together({act::scaleTo(2.f * kHatStep, rest), act::moveTo(2.f * kHatStep, home),
                           act::rotateTo(2.f * kHatStep, 0.f)}),
            act::wait(kHatStep),
            squash(),
            act::wait(kHatStep),
            act::together({act::scaleBy(2.f * kHatStep, 0.7f, 1.4f),
                           act::ease(rise, act::moveBy(2.f * kHatStep, by(0.f, 25.f)))}),
        };
        for (platform::Action* a : atTop) steps.push_back(a);
        steps.push_back(act::scaleTo(2.f * kHatStep, rest));
        for (platform::Action* a : midFall) steps.push_back(a);
        for (platform::Action* a : {act::ease(fall, act::moveBy(2.f * kHatStep, by(0.f, -20.f))), act::wait(kHatStep),
                                    squash(), act::wait(kHatStep), settle()}) {
            steps.push_back(a);
        }
        if (atEnd) steps.push_back(atEnd);
        return act::sequence(steps);
    }
};

}  // namespace fixed_obstacles
