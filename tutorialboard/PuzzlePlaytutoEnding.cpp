// The demo board's ending start and its celebration: the rising bubbles, the dimmer, the hop of
// every block and the 24 logo pieces that fly in and out, and the timers that lead to the bonus.
//
// Invariants:
// - the dimmer and the logo pieces are made once, at the first ending of the run, and kept as the
//   board's children; every later ending only restarts their actions;
// - every random draw is one statement of the shared engine, made in a fixed order (per block its
//   hop x, hop y, rise and settle times; per logo pair one rise), so a seed replays the celebration;
// - nothing here reads or writes state outside the board: the game's flags are left alone.
#include <cmath>
#include <cstdio>

#include "common/SoundManager.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

// The bubbles.
constexpr const char* kBubbleFile = "Particles/Missionbubble2.plist";
constexpr int kZBubbles = 100;
// One above the dimmer's 218, so the bubbles draw in front of the darkened board whatever their
// local z; the logo pieces at 2000 lie above both.
constexpr float kBubblesGlobalZ = 219.f;
constexpr float kBubblesRise = 0.5f;
constexpr float kBubblesHold = 0.8f;
constexpr float kBubblesLeave = 0.5f;
constexpr float kBubblesExitMargin = 300.f;

// The dimmer.
constexpr const char* kDimmerFrame = "back_bg.png";
constexpr std::uint8_t kDimmerMadeOpacity = 153;
constexpr float kDimmerGlobalZ = 218.f;
constexpr int kZDimmer = 0;
constexpr std::uint8_t kDimmerOpacity = 70;
constexpr float kDimmerFade = 0.2f;
// Fade in, hold and fade out add up to 0.2 + 2.1 + 0.2 = 2.5 s, so with moves left the dimmer is
// gone before the bonus starts at 3.0 s.
constexpr float kDimmerHold = 2.1f;

// The timers of the ending start, with and without moves left.
constexpr float kEndingActionWithMoves = 1.6f;
// With moves left the bonus aims its lines at the sprites' current positions, so it has to start
// after the hop has settled. The ninth row waits 0.64 s and then needs at most 0.4 + 0.8 s, about
// 1.84 s in all.
constexpr float kBonusWithMoves = 3.0f;
constexpr float kEndingActionNoMoves = 1.4f;
constexpr float kBonusNoMoves = 1.5f;
constexpr int kEndingTutoIndex = 100;

// The hop of the blocks.
constexpr float kHopRowStep = 0.08f;
constexpr int kHopXMin = -12;
constexpr int kHopXMax = 12;
constexpr int kHopYMin = 20;
constexpr int kHopYMax = 30;
constexpr float kHopRise = 0.3f;
constexpr float kHopRiseSpread = 0.1f;
constexpr float kHopSettle = 0.6f;
constexpr float kHopSettleSpread = 0.2f;

// The logo pieces.
constexpr int kLogoPieces = 24;
constexpr const char* kLogoFrameFormat = "eff_logo_%02d.png";
constexpr float kLogoGlobalZ = 2000.f;
constexpr float kLogoSquashX = 0.9f;
constexpr float kLogoSquashY = 1.1f;
constexpr float kLogoStretchX = 1.0f;
constexpr float kLogoStretchY = 0.9f;
constexpr float kLogoWobble = 0.4f;
constexpr float kLogoWobbleSpread = 0.2f;
constexpr float kLogoStartX = -20.f;
constexpr float kLogoStartY = -200.f;
constexpr float kLogoPairStep = 0.03f;
constexpr float kLogoArrive = 0.5f;
constexpr float kLogoFadeIn = 0.2f;
constexpr float kLogoHold = 1.1f;
constexpr float kLogoLeave = 0.5f;
constexpr float kLogoLeaveRise = 200.f;
constexpr float kLogoLeaveSpread = 100.f;
// This wait and the fade-out after it add up to kLogoLeave (0.4 + 0.1 = 0.5), so a piece turns
// invisible just as its leaving move ends. Change the three together.
constexpr float kLogoFadeWait = 0.4f;
constexpr float kLogoFadeOut = 0.1f;
// The target of each pair of pieces, offset from the screen centre's x and in board y.
constexpr platform::Vec2 kLogoTargets[kLogoPieces / 2] = {
    {-120.f, 100.f}, {-55.f, 100.f}, {5.f, 100.f},   {65.f, 100.f},  {130.f, 100.f}, {-210.f, -20.f},
    {-140.f, -20.f}, {-80.f, -20.f}, {-20.f, -20.f}, {50.f, -20.f},  {130.f, -20.f}, {210.f, -20.f},
};

constexpr const char* kCelebrationSound = "Growing Bubbles";

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

}  // namespace

// Entered from runLastAreaEnding on a settled turn. It only starts actions and timers and returns
// at once; the bonus and the blast loop follow from the timers set here.
void PuzzlePlaytuto::startLastAreaEnding() {
    m_bStartActionDone = false;
    const platform::Size visible = platform::Runtime::instance().visibleSize();

    if (platform::ParticleNode* bubbles = platform::ParticleNode::createFromFile(kBubbleFile)) {
        // A new bubble node is made for each ending, so it has to remove itself, unlike the dimmer
        // and the logo pieces.
        bubbles->setAutoRemoveOnFinish(true);
        bubbles->setGlobalZOrder(kBubblesGlobalZ);
        // Positions are in board coordinates. With a visible height of 1000 the bubbles start at y
        // -500, rise to 0, hold, and leave to 500 + 300 = 800.
        bubbles->setPosition(platform::Vec2(0.f, -visible.height / 2.f));
        addChild(bubbles, kZBubbles);
        bubbles->run(act::sequence(
            {act::ease(EaseKind::SineOut, act::moveTo(kBubblesRise, platform::Vec2(0.f, 0.f))), act::wait(kBubblesHold),
             act::ease(EaseKind::SineIn,
                       act::moveTo(kBubblesLeave, platform::Vec2(0.f, visible.height / 2.f + kBubblesExitMargin)))}));
    } else {
        platform::log("[PuzzlePlaytuto] startLastAreaEnding: no particles %s", kBubbleFile);
    }

    // If the frame was missing the pointer stays null, so a later ending tries again and this one
    // runs without a dimmer.
    if (!m_pEndingNode) {
        if (platform::SpriteNode* dimmer = platform::SpriteNode::createWithFrameName(kDimmerFrame)) {
            dimmer->setContentSize(visible);
            dimmer->setOpacity(kDimmerMadeOpacity);
            dimmer->setColor(platform::Color3B::black());
            dimmer->setPosition(platform::Vec2(0.f, 0.f));
            dimmer->setGlobalZOrder(kDimmerGlobalZ);
            addChild(dimmer, kZDimmer);
            m_pEndingNode = dimmer;
        } else {
            platform::log("[PuzzlePlaytuto] startLastAreaEnding: no sprite frame %s", kDimmerFrame);
        }
    }
    if (platform::Node* dimmer = m_pEndingNode) {
        // The previous run ended with hide, so visibility has to be restored before the fade can
        // show again.
        dimmer->setVisible(true);
        dimmer->setOpacity(0);
        dimmer->run(act::sequence({act::fadeTo(kDimmerFade, kDimmerOpacity), act::wait(kDimmerHold),
                                   act::fadeTo(kDimmerFade, 0), act::hide()}));
    }

    run(act::sequence({act::wait(0.f), act::call([this] { Action_AquaSplash(); })}));

    const MapDataLight* header = tutoHeader();
    // A missing header counts as no moves left, as it does in the bonus. With Move_Count 20 and 17
    // moves used the longer timers apply (1.6 and 3.0 s); with 20 used, the shorter ones (1.4 and
    // 1.5 s).
    const bool movesLeft = header && m_UserMoveCount < header->Move_Count;
    const float actionAt = movesLeft ? kEndingActionWithMoves : kEndingActionNoMoves;
    const float bonusAt = movesLeft ? kBonusWithMoves : kBonusNoMoves;
    // This must fire before the bonus timer in both cases: the bonus leads to settles that reach
    // the blast step only once m_IsEnddingAction is set.
    run(act::sequence({act::wait(actionAt), act::call([this] { Delay_EndFace_EndingAction(); })}));
    run(act::sequence({act::wait(bonusAt), act::call([this] { Make_SpecialBlock_GameSuccess(); })}));

    // From here runLastAreaEnding skips its start branch and returns early until the timer above
    // sets m_IsEnddingAction.
    m_IsMakeEnding = true;
    m_TutoIndex = kEndingTutoIndex;
}

void PuzzlePlaytuto::Action_AquaSplash() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            platform::SpriteNode* sprite = m_Block[r][c].m_pSprite;
            if (!sprite) continue;
            // The four draws stay separate statements because C++ leaves the evaluation order of
            // call arguments open; drawn inside the nested calls below, a seed might not replay
            // the same hop.
            const int hopX = platform::random::randInt(kHopXMin, kHopXMax);
            const int hopY = platform::random::randInt(kHopYMin, kHopYMax);
            const float rise = kHopRise + kHopRiseSpread * platform::random::randReal01();
            const float settle = kHopSettle + kHopSettleSpread * platform::random::randReal01();
            // The wait grows with the row, so the hop runs upward as a wave: row 3 starts after
            // 0.24 s. The way back is a moveTo the cell's own position, not a reverse moveBy, so a
            // block lands exactly on its cell wherever it started.
            sprite->run(act::sequence(
                {act::wait(kHopRowStep * float(r)),
                 act::ease(EaseKind::SineOut, act::moveBy(rise, platform::Vec2(float(hopX), float(hopY)))),
                 act::ease(EaseKind::BackOut, act::ease(EaseKind::SineIn, act::moveTo(settle, m_posCell[r][c])))}));
        }
    }

    // Testing slot 0 is enough for the whole array, because the loop fills every slot, with an
    // empty sprite where a frame is missing.
    if (!m_pLogoSprite[0]) {
        for (int i = 0; i < kLogoPieces; ++i) {
            char frame[32];
            std::snprintf(frame, sizeof frame, kLogoFrameFormat, i + 1);
            platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(frame);
            if (!piece) {
                platform::log("[PuzzlePlaytuto] Action_AquaSplash: no sprite frame %s", frame);
                piece = platform::SpriteNode::create();
            }
            piece->setGlobalZOrder(kLogoGlobalZ);
            addChild(piece, i % 2);
            // Only the even piece of a pair wobbles. The action never ends, so it is started only
            // when the piece is made; starting it at each ending would stack another one on top.
            if (i % 2 == 0) {
                const float squash = kLogoWobble + kLogoWobbleSpread * platform::random::randReal01();
                const float stretch = kLogoWobble + kLogoWobbleSpread * platform::random::randReal01();
                piece->run(act::forever(
                    act::sequence({act::ease(EaseKind::SineOut, act::scaleTo(squash, kLogoSquashX, kLogoSquashY)),
                                   act::ease(EaseKind::SineOut, act::scaleTo(stretch, kLogoStretchX, kLogoStretchY))})));
            }
            m_pLogoSprite[i] = piece;
        }
    }

    platform::Runtime& rt = platform::Runtime::instance();
    // Turns the screen centre's x into board coordinates. With origin 0, width 720 and the board
    // at x 360 this gives 0, so the first pair's target is (-120, 100).
    const float centreX = rt.visibleOrigin().x + rt.visibleSize().width / 2.f - position().x;
    for (int k = 0; k < kLogoPieces / 2; ++k) {
        const platform::Vec2 target(centreX + kLogoTargets[k].x, kLogoTargets[k].y);
        // Drawn once per pair so that both pieces, 2k and 2k + 1, leave together at the same
        // height; pair 3 is pieces 6 and 7.
        const float rise = kLogoLeaveRise + kLogoLeaveSpread * platform::random::randReal01();
        for (int i = 2 * k; i <= 2 * k + 1; ++i) {
            platform::SpriteNode* piece = m_pLogoSprite[i];
            if (!piece) continue;
            // The last flight left the piece away from its start, so opacity and position are
            // reset first. A target of (-120, 100) gives a start at (-140, -100).
            piece->setOpacity(0);
            piece->setPosition(target + platform::Vec2(kLogoStartX, kLogoStartY));
            // Each pair starts 0.03 s after the one before. The last, k = 11, ends at 0.33 + 0.5 +
            // 1.1 + 0.5 = 2.43 s, before a bonus with moves left begins.
            piece->run(act::sequence(
                {act::wait(float(k) * kLogoPairStep),
                 act::together({act::ease(EaseKind::SineOut, act::moveTo(kLogoArrive, target)), act::fadeIn(kLogoFadeIn)}),
                 act::wait(kLogoHold),
                 act::together({act::ease(EaseKind::SineIn, act::moveTo(kLogoLeave, target + platform::Vec2(0.f, rise))),
                                act::sequence({act::wait(kLogoFadeWait), act::fadeOut(kLogoFadeOut)})})}));
        }
    }

    playSound(kCelebrationSound);
}

// Opens the blast branch of runLastAreaEnding. It also stops a blast step that finds no special
// from scheduling its own exit fall, since the caller then shows the result.
void PuzzlePlaytuto::Delay_EndFace_EndingAction() { m_IsEnddingAction = true; }
