// The break effects of the obstacles. They change no board state: each builds its sprites, starts
// their actions and lets them remove themselves.
#include <algorithm>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

using platform::random::randInt;

// Board sound cues of the bursts.
constexpr int kCueStoneRemove = 48;
constexpr int kCueSlimeRemove = 52;
constexpr int kCueObjectRemove = 23;

// A fragment's four actions: the jump, the fall, the fade and the drift with its spin.
constexpr int kFragmentZ = 2100;
constexpr float kJumpSeconds = 0.2f;
constexpr float kFallSeconds = 1.0f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kDriftSeconds = 1.8f;
constexpr float kFlashFrameSeconds = 0.05f;

// One fragment of a burst, its numbers drawn.
struct Fragment {
    std::string frame;
    bool jumps = false;
    float jump = 0.f;   // J, upward
    float fall = 0.f;   // F, downward
    float fadeWait = 0.f;  // D
    float drift = 0.f;  // X
    float spin = 0.f;   // R, degrees
};

// The first four fragments start at the four diagonal offsets, any further one at (+10, +10).
platform::Vec2 startOffset(std::size_t index) {
    static const platform::Vec2 kOffsets[4] = {
        platform::Vec2(10.f, 10.f), platform::Vec2(-10.f, 10.f), platform::Vec2(10.f, -10.f),
        platform::Vec2(-10.f, -10.f)};
    return index < 4 ? kOffsets[index] : kOffsets[0];
}

// Even fragments draw the drift's size from 0 to `narrow`, odd ones from 0 to `wide`; fragments 0,
// 1, 4, 5 drift right and 2, 3, 6, 7 left.
float drawDrift(std::size_t index, int narrow, int wide) {
    const int size = randInt(0, index % 2 == 0 ? narrow : wide);
    return float(index % 4 < 2 ? size : -size);
}

// The jump-and-fall fragment of the infections and the special stone: J 100 to 200, F 900 - J,
// D 1.7 s, X up to 300 or 600, R 700 to 1400.
Fragment highThrow(const std::string& frame, std::size_t index) {
    Fragment f;
    f.frame = frame;
    f.jumps = true;
    f.jump = float(randInt(100, 200));
    f.fall = 900.f - f.jump;
    f.fadeWait = 1.7f;
    f.drift = drawDrift(index, 300, 600);
    f.spin = float(randInt(700, 1400));
    return f;
}

std::vector<std::string> numberedFrames(const char* stem, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::string("000") + std::to_string(i) + ".png");
    return names;
}

}  // namespace

// The break flash: an additive light circle at the point that plays its twelve frames once.
static void makeBreakFlash(PuzzlePlay& board, platform::Node* parent, const platform::Vec2& point) {
    platform::SpriteNode* flash = platform::SpriteNode::createWithFrameName("eff_light_circle0001.png");
    if (!flash) {
        platform::log("[PuzzlePlay] break flash: no frame eff_light_circle0001.png");
        return;
    }
    flash->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
    flash->setPosition(point);
    parent->addChild(flash);
    std::vector<platform::Action*> steps;
    if (platform::FrameAnimation* anim = platform::FrameAnimation::create(board.AnimationFrames[0], kFlashFrameSeconds)) {
        steps.push_back(act::frames(anim));
    }
    PuzzlePlay* owner = &board;
    steps.push_back(act::callWithNode([owner](platform::Node* n) { owner->Remove_Delete_Effect(n); }));
    flash->run(act::sequence(steps));
}

// Adds the fragments to the batch node around the point and starts all their actions at once.
static void throwFragments(platform::Node* batch, const platform::Vec2& point, const std::vector<Fragment>& fragments) {
    using EaseKind = act::EaseKind;
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        const Fragment& f = fragments[i];
        platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(f.frame);
        if (!sprite) {
            platform::log("[PuzzlePlay] fragment burst: no frame %s", f.frame.c_str());
            continue;
        }
        sprite->setPosition(point + startOffset(i));
        batch->addChild(sprite, kFragmentZ);
        // The fall's end removes the fragment, which stops its other actions.
        std::vector<platform::Action*> vertical;
        if (f.jumps) {
            vertical.push_back(act::ease(EaseKind::PowerIn, act::moveBy(kJumpSeconds, platform::Vec2(0.f, f.jump)), 0.5f));
        }
        vertical.push_back(act::ease(EaseKind::PowerOut, act::moveBy(kFallSeconds, platform::Vec2(0.f, -f.fall)), 0.4f));
        vertical.push_back(act::removeSelf());
        sprite->run(act::sequence(vertical));
        sprite->run(act::sequence({act::wait(f.fadeWait), act::fadeOut(kFadeSeconds)}));
        sprite->run(act::ease(EaseKind::PowerIn, act::moveBy(kDriftSeconds, platform::Vec2(f.drift, 0.f)), 0.9f));
        sprite->run(act::rotateBy(kDriftSeconds, f.spin));
    }
}

void PuzzlePlay::CreateEffect_IceCrash(const platform::Vec2& point, int levelAfter, ENUM_OBJECT_ICE kind) {
    static const char* const kIce[3] = {"eff_tile_ice_a00%02d.png", "eff_tile_ice_b00%02d.png",
                                        "eff_tile_ice_c00%02d.png"};
    static const char* const kWeeds[3] = {"eff_weeds_01_%02d.png", "eff_weeds_02_%02d.png", "eff_weeds_03_%02d.png"};
    if (levelAfter < 0 || levelAfter > 2 || (kind != ICE_ICE && kind != ICE_WEEDS)) {
        platform::log("[PuzzlePlay] CreateEffect_IceCrash: no burst for kind %d at level %d", int(kind), levelAfter);
        return;
    }
    FxManager* fx = FxManager::PeekInstance();
    if (!fx) {
        platform::log("[PuzzlePlay] CreateEffect_IceCrash: no effect layer");
        return;
    }
    const bool ice = kind == ICE_ICE;
    board_cells::throwFragments(*fx, toWorld(point), ice ? kIce[levelAfter] : kWeeds[levelAfter], ice ? 4 : 3, 3, 0.5f,
                                scale(), nullptr);
}

void PuzzlePlay::CreateEffect_IceCoverCrash(const platform::Vec2& point, int levelAfter) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_IceCoverCrash: no batch node");
        return;
    }
    const std::vector<std::string> frames = numberedFrames(levelAfter == 1 ? "eff_tile_hidden_b" : "eff_tile_hidden_a", 4);
    std::vector<Fragment> fragments;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Fragment f;
        f.frame = frames[i];
        f.fall = float(900 - randInt(100, 200));
        f.fadeWait = 0.7f;
        f.drift = drawDrift(i, 200, 400);
        f.spin = float(randInt(-400, 400));
        fragments.push_back(f);
    }
    throwFragments(batch, point, fragments);
}

void PuzzlePlay::CreateEffect_InfectIceCrash(const platform::Vec2& point) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_InfectIceCrash: no batch node");
        return;
    }
    std::vector<Fragment> fragments;
    const std::vector<std::string> frames = numberedFrames("eff_map_bottom_infect_bad", 4);
    for (std::size_t i = 0; i < frames.size(); ++i) fragments.push_back(highThrow(frames[i], i));
    throwFragments(batch, point, fragments);
    makeBreakFlash(*this, batch, point);
    fnSoundControllAtIndex(kCueSlimeRemove);
}

void PuzzlePlay::CreateEffect_InfectStoneCrash(const platform::Vec2& point) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_InfectStoneCrash: no batch node");
        return;
    }
    std::vector<Fragment> fragments;
    const std::vector<std::string> frames = numberedFrames("eff_map_area_infect", 4);
    for (std::size_t i = 0; i < frames.size(); ++i) fragments.push_back(highThrow(frames[i], i));
    throwFragments(batch, point, fragments);
    makeBreakFlash(*this, batch, point);
    fnSoundControllAtIndex(kCueStoneRemove);
}

void PuzzlePlay::CreateEffect_StoneCrash(const platform::Vec2& point, int hpAfter) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_StoneCrash: no batch node");
        return;
    }
    if (hpAfter < 0) {
        platform::log("[PuzzlePlay] CreateEffect_StoneCrash: no burst for hit points %d", hpAfter);
        return;
    }
    std::vector<std::string> frames;
    switch (std::min(hpAfter, 3)) {
        case 0: frames = numberedFrames("eff_tile_stone_a", 8); break;
        case 1:
            frames = numberedFrames("eff_tile_stone_b", 2);
            for (int i = 3; i <= 8; ++i) frames.push_back("eff_tile_stone_a000" + std::to_string(i) + ".png");
            break;
        case 2: frames = numberedFrames("eff_tile_stone_c", 8); break;
        default:
            frames = numberedFrames("eff_tile_stone_d", 4);
            for (const std::string& name : numberedFrames("eff_tile_stone_c", 4)) frames.push_back(name);
            break;
    }
    std::vector<Fragment> fragments;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Fragment f;
        f.frame = frames[i];
        f.jumps = true;
        // Even fragments jump lower and fall further; the first fades early.
        f.jump = float(i % 2 == 0 ? randInt(50, 100) : randInt(50, 130));
        f.fall = i % 2 == 0 ? 750.f : 700.f;
        f.fadeWait = i == 0 ? 1.0f : 1.7f;
        f.drift = drawDrift(i, 300, 600);
        f.spin = float(randInt(-400, 400));
        fragments.push_back(f);
    }
    throwFragments(batch, point, fragments);
    fnSoundControllAtIndex(kCueObjectRemove);
}

void PuzzlePlay::CreateEffect_ButterFlyCrash(const platform::Vec2& point, int) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_ButterFlyCrash: no batch node");
        return;
    }
    static const char* const kFrames[8] = {"eff_map_special_01.png", "eff_map_special_02.png", "eff_map_special_03.png",
                                           "eff_map_special_04.png", "eff_map_special_04.png", "eff_map_special_03.png",
                                           "eff_map_special_02.png", "eff_map_special_01.png"};
    std::vector<Fragment> fragments;
    for (std::size_t i = 0; i < 8; ++i) fragments.push_back(highThrow(kFrames[i], i));
    throwFragments(batch, point, fragments);
}
