// The shuffle item: arming, the show (a character sweeps across the board while every plain block
// moves one step along a random cycle of their cells) and the release of the board.
//
// Invariants:
// - from arming to the end of the show or the cancel, both touch-disable flags and TouchLock keep
//   every touch away from the board and the HUD, and UseItemNumber 4 keeps the idle hint off;
// - every started show ends in fnSuffleFinish, also when the skeleton cannot be made or fewer than
//   two plain blocks are on the board, so the board is never left locked;
// - the exchange moves whole block records (sprite, type, top kind, special kind, hit points), so
//   a sprite travels with its data; only the flag byte is cleared;
// - the shuffle skeleton is made once and reused by every later show;
// - each of the three steps (arming, the show, the release) writes one log line.
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {

// The skeleton and its particles.
constexpr const char* kSkeletonFile = "Img/play/spine/shuffle.skel";
constexpr const char* kAtlasFile = "Img/play/spine/shuffle.atlas";
constexpr const char* kParticleFile = "Particles/duckeggeffect.plist";
constexpr float kSkeletonScale = 1.f;
constexpr int kZSkeleton = 100000;
constexpr int kZParticle = -1;
constexpr const char* kLoopAnimation = "animation";
constexpr const char* kArriveAnimation = "animation2";
constexpr float kArriveMix = 0.3f;

// The sweep: in from the left, a stay, out to the right (x as a share of the visible width).
constexpr float kStartShare = -0.7f;
constexpr float kEndShare = 1.f;
constexpr float kInTime = 0.2f;
constexpr float kStayTime = 2.3f;
constexpr float kOutTime = 0.1f;
constexpr float kAfterOutWait = 0.3f;

// The sound once the character has arrived.
constexpr float kSoundDelay = 0.1f;
constexpr const char* kShuffleSound = "Item_Shuffle";
constexpr long long kSoundIntervalMs = 150;

// The block exchange.
constexpr float kBlockMoveTime = 1.2f;
constexpr float kFinishDelay = 1.4f;

// A cell of type 1 to 7 with no top-layer object and no special.
bool isPlainBlock(const BlockType& b) {
    return b.Type >= BLOCK_COLOR_1 && b.Type <= 7 && b.TopType == 0 && b.Special == SPECIAL_NONE;
}

float visibleWidth() { return platform::Runtime::instance().visibleSize().width; }

}  // namespace

void PuzzlePlay::fnSuffleInit() {
    platform::log("[PuzzlePlay] fnSuffleInit");
    board_cells::setBothTouchDisable(true);
    TouchLock = true;
    UseItemNumber = 4;
}

void PuzzlePlay::fnSuffleProduction() {
    platform::log("[PuzzlePlay] fnSuffleProduction");
    const platform::Vec2 start(kStartShare * visibleWidth(), 0.f);
    if (!ShuffleSpine) {
        platform::SkeletonNode* node = platform::SkeletonNode::createFromFiles(kSkeletonFile, kAtlasFile, kSkeletonScale);
        if (node) {
            node->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
            node->setPosition(start);
            node->setVisible(false);
            if (platform::ParticleNode* particles = platform::ParticleNode::createFromFile(kParticleFile)) {
                particles->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
                particles->setPosition(platform::Vec2(0.f, 0.f));
                node->addChild(particles, kZParticle);
            } else {
                platform::log("[PuzzlePlay] fnSuffleProduction: no particles %s", kParticleFile);
            }
            addChild(node, kZSkeleton);
            ShuffleSpine = node;
        }
    }
    SuffleAction = true;
    auto* skeleton = dynamic_cast<platform::SkeletonNode*>(ShuffleSpine.get());
    if (!skeleton) {
        // The item is already taken: exchange the blocks at once so the board is still released.
        platform::log("[PuzzlePlay] fnSuffleProduction: no shuffle skeleton %s", kSkeletonFile);
        fnSuffleBlock();
        return;
    }
    // A board rebuilt since the last show may have dropped its children.
    if (skeleton->parent() != this) {
        if (skeleton->parent()) skeleton->removeFromParent();
        addChild(skeleton, kZSkeleton);
    }
    skeleton->stopActions();
    skeleton->setPosition(start);
    skeleton->setVisible(true);
    skeleton->run(act::sequence({
        act::moveTo(kInTime, platform::Vec2(0.f, 0.f)),
        act::together({act::call([this] { CBSuffleSpineAnimationChange(); }), act::wait(kStayTime)}),
        act::moveTo(kOutTime, platform::Vec2(kEndShare * visibleWidth(), 0.f)),
        act::wait(kAfterOutWait),
        act::hide(),
        act::call([this] { fnSuffleBlock(); }),
    }));
    skeleton->setAnimation(0, kLoopAnimation, true);
}

void PuzzlePlay::CBSuffleSpineAnimationChange() {
    if (auto* skeleton = dynamic_cast<platform::SkeletonNode*>(ShuffleSpine.get())) {
        skeleton->setMix(kArriveAnimation, kLoopAnimation, kArriveMix);
        skeleton->setAnimation(0, kArriveAnimation, false);
        skeleton->addAnimation(0, kLoopAnimation, true);
    }
    run(act::sequence({
        act::wait(kSoundDelay),
        act::call([] {
            if (SoundManager* sound = SoundManager::GetInstance()) {
                sound->PlaySoundEffect(kShuffleSound, kSoundIntervalMs, false);
            }
        }),
    }));
}

void PuzzlePlay::fnSuffleBlock() {
    std::vector<std::pair<int, int>> cells;  // (column, row), row by row
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (Blocks[r][c].Sprite && isPlainBlock(Blocks[r][c])) cells.emplace_back(c, r);
        }
    }
    const int count = static_cast<int>(cells.size());
    if (count >= 2) {
        const std::vector<int> order = fnRandomNumber(0, count - 1);
        const int n = static_cast<int>(order.size());
        if (n == count) {
            std::vector<BlockType> moving;
            moving.reserve(static_cast<std::size_t>(n));
            for (int i : order) {
                const auto& [c, r] = cells[static_cast<std::size_t>(i)];
                moving.push_back(Blocks[r][c]);
            }
            board_cells::endTouchProduction(moving.front().Sprite);
            // The block of the k-th cell of the order goes to the (k + 1)-th cell, the last to the first.
            for (int k = 0; k < n; ++k) {
                const auto& [c, r] = cells[static_cast<std::size_t>(order[static_cast<std::size_t>((k + 1) % n)])];
                BlockType moved = moving[static_cast<std::size_t>(k)];
                moved.SkipCrash = false;
                Blocks[r][c] = moved;
                moved.Sprite->run(
                    act::ease(act::EaseKind::BackInOut, act::moveTo(kBlockMoveTime, BlockPos[r][c])));
            }
        } else {
            platform::log("[PuzzlePlay] fnSuffleBlock: the random order has %d of %d cells; nothing moves", n, count);
        }
    }
    run(act::sequence({act::wait(kFinishDelay), act::call([this] { fnSuffleFinish(); })}));
}

void PuzzlePlay::fnSuffleFinish() {
    platform::log("[PuzzlePlay] fnSuffleFinish");
    board_cells::setBothTouchDisable(false);
    TouchLock = false;
    UseItemNumber = 0;
    SuffleAction = false;
    BlockMove_EmptyPos();
}
