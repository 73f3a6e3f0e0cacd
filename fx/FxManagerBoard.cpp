// The board's effects and flights to the HUD. Each flight ends by running its call-back as a timed
// action on this layer after the length its kind documents in the header; the pictures of the
// flights themselves are not drawn yet.
#include <utility>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/skeleton.h"

namespace act = platform::act;

namespace {
constexpr long long kSoundIntervalMs = 150;
}  // namespace

void FxManager::runAfter(float seconds, Callback done, const char* what) {
    if (!isRunning()) {
        platform::log("[FxManager] %s: the layer is not in the running scene; the show ends at once", what);
        if (done) done();
        return;
    }
    run(act::sequence({act::wait(seconds < 0.f ? 0.f : seconds), act::call(std::move(done))}));
}

float FxManager::fnSpecialEqualCreateProduction(const std::string& skelFile, const std::string& atlasFile,
                                                const platform::Vec2&, platform::Node*, bool) {
    // Only the animation's length is taken from the skeleton data; the production is not played.
    float length = 0.f;
    platform::skel::Atlas* atlas = platform::skel::loadAtlas(atlasFile);
    platform::skel::AttachmentLoader* loader = platform::skel::makeAttachmentLoader(atlas);
    platform::skel::SkeletonData* data = platform::skel::readBinary(loader, skelFile);
    bool found = false;
    if (data) {
        if (auto d = data->animationDuration("animation")) {
            length = *d;
            found = true;
        }
    }
    if (!found) {
        platform::log("[FxManager] fnSpecialEqualCreateProduction: no animation in %s", skelFile.c_str());
    }
    platform::skel::disposeSkeletonData(data);
    platform::skel::disposeAttachmentLoader(loader);
    platform::skel::disposeAtlas(atlas);
    return length;
}

void FxManager::MakeEffect(const platform::Vec2&, const std::string& frame, float, platform::Node*, int) {
    platform::log("[FxManager] MakeEffect %s: the spinning glow is not drawn yet", frame.c_str());
}

void FxManager::MakeBreakEffect(const platform::Vec2&, const std::string&, int, int, float, float, Callback done,
                                float) {
    runAfter(kBreakEffectSeconds, std::move(done), "MakeBreakEffect");
}

void FxManager::MakeBreakEffectBig(const platform::Vec2&, const std::string&, int, int, float, float, Callback done,
                                   float) {
    runAfter(kBreakEffectSeconds, std::move(done), "MakeBreakEffectBig");
}

void FxManager::MakeEffectForBalloon(const std::vector<platform::Vec2>&, int col, int row, const platform::Vec2&,
                                     float delay, Callback done) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("Balloon", kSoundIntervalMs, false);
    if (!isRunning()) {
        platform::log("[FxManager] MakeEffectForBalloon: the layer is not in the running scene; the show ends at once");
        ++m_nCurrentEffectCount;
        actionEndForBalloon(col, row);
        if (done) done();
        return;
    }
    // The show counts as running until its end frees the cell.
    ++m_nCurrentEffectCount;
    run(act::sequence({act::wait(kBalloonShowSeconds + (delay < 0.f ? 0.f : delay)), act::call([this, col, row] {
                           actionEndForBalloon(col, row);
                       }),
                       act::call(std::move(done))}));
}

void FxManager::actionEndForBalloon(int col, int row) {
    if (m_nCurrentEffectCount > 0) --m_nCurrentEffectCount;
    GameManager* game = GameManager::PeekInstance();
    if (PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr) board->setBlockMoveAction_Lock(col, row, false);
}

void FxManager::MakeEffectGetMissionForCoin(const platform::Vec2&, const std::string&, float delay, float,
                                            Callback done, bool) {
    const float share = float(platform::random::randInt(0, 30)) * (kCoinFlightSpreadSeconds / 30.f);
    runAfter(kCoinFlightSeconds + (delay < 0.f ? 0.f : delay) + share, std::move(done), "MakeEffectGetMissionForCoin");
}

void FxManager::MakeEffectGetMissionForMail(const platform::Vec2&, const std::string&, float delay, float,
                                            Callback done) {
    runAfter(kMissionFlightSeconds + (delay < 0.f ? 0.f : delay), std::move(done), "MakeEffectGetMissionForMail");
}

void FxManager::MakeEffectGetMissionForOtherBlocks(const platform::Vec2&, const std::string&, int, float,
                                                   Callback done, float delay) {
    runAfter(kMissionFlightSeconds + (delay < 0.f ? 0.f : delay), std::move(done),
             "MakeEffectGetMissionForOtherBlocks");
}

// ---- to be built ----

void FxManager::MakeEffectGetMissionForPinwheel(const platform::Vec2&, float, Callback done) {
    if (done) done();
}

float FxManager::MakeEffectGetMissionForButterfly(int, const platform::Vec2&, float, Callback done) {
    if (done) done();
    return 0.f;
}

float FxManager::MakeGetMissionForStatue(int, const platform::Vec2&, float, Callback done) {
    if (done) done();
    return 0.f;
}

void FxManager::MakeParticleForPinwheel(const platform::Vec2&) {}
