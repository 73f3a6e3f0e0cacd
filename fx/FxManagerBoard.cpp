// The board's flights to the HUD (the break effects are in FxManagerBreak.cpp, the balloon, magic
// hat, bird house and cabinet effects in FxManagerObjects.cpp). Each flight ends by running its
// call-back as a timed action on this layer after the length its kind documents in the header;
// the pictures of the flights themselves are not drawn yet.
#include <utility>

#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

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

namespace {
float nonNegative(float seconds) { return seconds < 0.f ? 0.f : seconds; }
}  // namespace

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

// ---- flights of statues, butterflies and pinwheels ----

void FxManager::MakeEffectGetMissionForPinwheel(const platform::Vec2&, float delay, Callback done) {
    runAfter(kPinwheelFlightSeconds + (delay < 0.f ? 0.f : delay), std::move(done), "MakeEffectGetMissionForPinwheel");
}

float FxManager::MakeEffectGetMissionForButterfly(int missionKind, const platform::Vec2&, float, Callback done) {
    if (missionKind != 150) {
        platform::log("[FxManager] MakeEffectGetMissionForButterfly: mission kind %d is not the butterflies' (150)",
                      missionKind);
        if (done) done();
        return 0.f;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("Bat_Remove", kSoundIntervalMs, false);
    runAfter(kButterflyFlightSeconds, std::move(done), "MakeEffectGetMissionForButterfly");
    return kButterflyFlightSeconds;
}

float FxManager::MakeGetMissionForStatue(int missionKind, const platform::Vec2&, float, Callback done) {
    if (missionKind < 140 || missionKind > 142) {
        platform::log("[FxManager] MakeGetMissionForStatue: mission kind %d is not a statue's (140 to 142)",
                      missionKind);
        if (done) done();
        return 0.f;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("Boing", kSoundIntervalMs, false);
    runAfter(kStatueShowSeconds, std::move(done), "MakeGetMissionForStatue");
    return kStatueShowSeconds;
}

// ---- a colour block's flight to its mission cell ----

void FxManager::MakeEffectGetMissionForNormalBlocks(const platform::Vec2&, const std::string&, float, Callback done,
                                                    float delay) {
    runAfter(nonNegative(delay) + kNormalBlockFlightSeconds, std::move(done), "MakeEffectGetMissionForNormalBlocks");
}
