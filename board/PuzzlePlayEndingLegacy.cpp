// Pieces of the success ending that nothing calls any more: the older move-count step, the result
// booms, the completion particles and the waiting animation of the specials. They keep their
// behaviour for a show that may use them again.
#include <vector>

#include "board/PuzzlePlay.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

constexpr int kExplosionCue = 12;
constexpr const char* kBoomParticles = "Particles/result_boom.plist";
constexpr const char* kClearParticles = "Particles/clear_Expro.plist";
constexpr const char* kStarParticles = "Particles/star_clear_particle_001_texture.plist";
constexpr int kZShow = 10;
constexpr float kBoomGlobalZ = 1000.f;
// One step above kBoomGlobalZ, so completion particles sort after the booms even though burst adds
// both at the same local order, kZShow.
constexpr float kCompleteGlobalZ = 1001.f;

// A one-shot particle system on the board, removed when it has finished.
void burst(PuzzlePlay& board, const char* file, const platform::Vec2& at, float globalZ) {
    // A missing or unreadable particle file costs only the picture: the failure is logged and the
    // caller carries on, so the booms still play their cue.
    platform::ParticleNode* p = platform::ParticleNode::createFromFile(file);
    if (!p) {
        platform::log("[PuzzlePlay] no particles %s", file);
        return;
    }
    // No pointer to the node is kept after this function, so the node has to remove itself from
    // the board when it ends.
    p->setAutoRemoveOnFinish(true);
    p->setPosition(at);
    p->setGlobalZOrder(globalZ);
    board.addChild(p, kZShow);
}

float visibleHeight() { return platform::Runtime::instance().visibleSize().height; }

// The centre of the screen in board space, offset.
platform::Vec2 screenCentre(const PuzzlePlay& board, float dx, float dy) {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size v = rt.visibleSize();
    // The offset is added after the conversion, so dx and dy are in board units and do not depend
    // on where the board sits on the screen.
    return board.toLocal(rt.visibleOrigin() + platform::Vec2(v.width * 0.5f, v.height * 0.5f)) + platform::Vec2(dx, dy);
}

// randInt includes both ends, so the delay runs from 0.1 s to 1.4 s in steps of 0.1 s; a draw of 4
// gives 0.5 s.
float randomDelay() { return 0.1f + 0.1f * float(platform::random::randInt(0, 13)); }

}  // namespace

void PuzzlePlay::CBStageClearMoveCountAction() { ++UserMoveCount; }

void PuzzlePlay::Action_ResultBoom_1() { fnSoundControllAtIndex(kExplosionCue); }

void PuzzlePlay::Action_ResultBoom_2() {
    // This point is already in board space and skips screenCentre: with a visible height of 1280
    // it is (0, 590).
    burst(*this, kBoomParticles, platform::Vec2(0.f, visibleHeight() / 2.f - 50.f), kBoomGlobalZ);
    fnSoundControllAtIndex(kExplosionCue);
}

void PuzzlePlay::Action_ResultBoom_3() {
    // To the right of the second boom and 90 lower: with a visible height of 1280 it is (250,
    // 500).
    burst(*this, kBoomParticles, platform::Vec2(250.f, visibleHeight() / 2.f - 140.f), kBoomGlobalZ);
    fnSoundControllAtIndex(kExplosionCue);
}

void PuzzlePlay::Play_CompleteAnimation() {
    burst(*this, kClearParticles, screenCentre(*this, 200.f, -500.f), kCompleteGlobalZ);
}

void PuzzlePlay::Play_BackLight1_CompleteAnimation() {
    burst(*this, kStarParticles, screenCentre(*this, -200.f, 300.f), kCompleteGlobalZ);
}

void PuzzlePlay::Play_BackLight2_CompleteAnimation() {
    burst(*this, kStarParticles, screenCentre(*this, 200.f, 400.f), kCompleteGlobalZ);
}

void PuzzlePlay::Play_BackLight3_CompleteAnimation() {
    burst(*this, kStarParticles, screenCentre(*this, 50.f, 500.f), kCompleteGlobalZ);
}

void PuzzlePlay::Play_Charicter_CompleteAnimation() {}

// Runs one round of animation on each special that is free to move. Cells without a sprite, locked
// cells and cells with something on top are left alone. Nothing here repeats the round.
void PuzzlePlay::Action_Special_Block() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            platform::SpriteNode* s = b.Sprite;
            if (!s || b.Special == SPECIAL_NONE || BlockMoveLock[r][c] || b.TopType != 0) continue;
            if (b.Special == SPECIAL_ROW || b.Special == SPECIAL_COLUMN) {
                const bool column = b.Special == SPECIAL_COLUMN;
                // Steps are written for the row special; the column special gets the same steps
                // with the axes swapped, so (0.57, 0.47) becomes (0.47, 0.57).
                auto to = [column](float d, float x, float y) {
                    return column ? act::scaleTo(d, y, x) : act::scaleTo(d, x, y);
                };
                // The last step returns both axes to 0.5. The steps after the random delay take
                // 1.3 s in total.
                s->run(act::sequence({act::wait(randomDelay()), act::wait(0.3f), to(0.1f, 0.57f, 0.47f),
                                      act::ease(EaseKind::SineOut, to(0.4f, 0.65f, 0.45f)),
                                      act::ease(EaseKind::SineIn, to(0.4f, 0.62f, 0.47f)), act::scaleTo(0.1f, 0.5f)}));
            } else if (b.Special == SPECIAL_BOMB) {
                std::vector<platform::Action*> blink{act::wait(randomDelay()), act::wait(0.2f)};
                // Ten steps of 0.1 s make one second of pulsing, 0.575 on even steps and 0.61 on
                // odd ones.
                for (int i = 0; i < 10; ++i) blink.push_back(act::scaleTo(0.1f, i % 2 == 0 ? 0.575f : 0.61f));
                s->run(act::sequence(blink));
                s->run(act::sequence({act::wait(1.f), act::scaleTo(0.f, 0.5f)}));
            } else {
                // Every remaining kind of special rocks instead. The angles are absolute, so the
                // closing turn to 0 leaves the sprite upright, 1.3 s after its random delay.
                s->run(act::sequence({act::wait(randomDelay()), act::rotateTo(0.2f, 10.f), act::rotateTo(0.3f, -10.f),
                                      act::rotateTo(0.3f, 10.f), act::rotateTo(0.3f, -10.f), act::rotateTo(0.2f, 0.f)}));
                s->run(act::sequence({act::wait(0.7f), act::scaleTo(0.f, 0.5f)}));
            }
        }
    }
}
