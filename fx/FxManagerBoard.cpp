// The board's flights to the HUD and the balloon, magic hat and bird house effects (the break
// effects are in FxManagerBreak.cpp). Each flight ends by running its call-back as a timed action
// on this layer after the length its kind documents in the header; the pictures of the flights
// themselves are not drawn yet.
#include <utility>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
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
// Minimum gap in milliseconds that the balloon, butterfly and statue sounds below pass to the
// sound manager.
constexpr long long kSoundIntervalMs = 150;
}  // namespace

// Outside the running scene the call-back runs inside this call, before it returns, so a caller
// must have its own state ready beforehand. Otherwise the call-back is moved into an action on
// this layer and runs later. The check for an empty call-back belongs to the immediate path, which
// invokes it directly.
void FxManager::runAfter(float seconds, Callback done, const char* what) {
    if (!isRunning()) {
        platform::log("[FxManager] %s: the layer is not in the running scene; the show ends at once", what);
        if (done) done();
        return;
    }
    run(act::sequence({act::wait(seconds < 0.f ? 0.f : seconds), act::call(std::move(done))}));
}

namespace {
// Clamps a delay before it is added to a length. Without it a delay of -1 s on a 0.6 s throw would
// put the first call-back at -0.45 s.
float nonNegative(float seconds) { return seconds < 0.f ? 0.f : seconds; }
}  // namespace

// Raises the effect count, waits, then ends the show through actionEndForBalloon. The points, the
// centre and their number have no influence on the timing.
void FxManager::MakeEffectForBalloon(const std::vector<platform::Vec2>&, int col, int row, const platform::Vec2&,
                                     float delay, Callback done) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("Balloon", kSoundIntervalMs, false);
    if (!isRunning()) {
        platform::log("[FxManager] MakeEffectForBalloon: the layer is not in the running scene; the show ends at once");
        // Raised although nothing is shown, because actionEndForBalloon lowers the count again.
        // Without this step the end would take away the count of another effect still in flight.
        ++m_nCurrentEffectCount;
        actionEndForBalloon(col, row);
        if (done) done();
        return;
    }
    // The show counts as running until its end frees the cell.
    ++m_nCurrentEffectCount;
    // One sequence holds both steps, which fixes their order: the cell is unlocked and the count
    // lowered before the call-back runs, as on the immediate path above. A negative delay counts
    // as 0, so it cannot shorten the show itself.
    run(act::sequence({act::wait(kBalloonShowSeconds + (delay < 0.f ? 0.f : delay)), act::call([this, col, row] {
                           actionEndForBalloon(col, row);
                       }),
                       act::call(std::move(done))}));
}

// Counterpart of the increment in MakeEffectForBalloon. The count stops at 0, and without a game
// or a board the unlocking is skipped while the count is still lowered.
void FxManager::actionEndForBalloon(int col, int row) {
    if (m_nCurrentEffectCount > 0) --m_nCurrentEffectCount;
    GameManager* game = GameManager::PeekInstance();
    if (PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr) board->setBlockMoveAction_Lock(col, row, false);
}

void FxManager::MakeEffectGetMissionForCoin(const platform::Vec2&, const std::string&, float delay, float,
                                            Callback done, bool) {
    // Spreads the landings of coins started together in steps of 0.01 s. A draw of 15 adds 0.15 s,
    // so with a delay of 0.2 s the call-back comes at 0.9 + 0.2 + 0.15 = 1.25 s. The draw is made
    // before the running check, so the shared generator advances even when the show ends at once.
    const float share = float(platform::random::randInt(0, 30)) * (kCoinFlightSpreadSeconds / 30.f);
    runAfter(kCoinFlightSeconds + (delay < 0.f ? 0.f : delay) + share, std::move(done), "MakeEffectGetMissionForCoin");
}

void FxManager::MakeEffectGetMissionForMail(const platform::Vec2&, const std::string&, float delay, float,
                                            Callback done) {
    // Same base length as the flight of the other blocks, so equal delays give equal call-back
    // times.
    runAfter(kMissionFlightSeconds + (delay < 0.f ? 0.f : delay), std::move(done), "MakeEffectGetMissionForMail");
}

void FxManager::MakeEffectGetMissionForOtherBlocks(const platform::Vec2&, const std::string&, int, float,
                                                   Callback done, float delay) {
    runAfter(kMissionFlightSeconds + (delay < 0.f ? 0.f : delay), std::move(done),
             "MakeEffectGetMissionForOtherBlocks");
}

// ---- flights of statues, butterflies and pinwheels ----

void FxManager::MakeEffectGetMissionForPinwheel(const platform::Vec2&, float delay, Callback done) {
    // The delay is added to the flight: 0.5 s gives a call-back at 2.9 s, and a negative delay
    // gives 2.4 s.
    runAfter(kPinwheelFlightSeconds + (delay < 0.f ? 0.f : delay), std::move(done), "MakeEffectGetMissionForPinwheel");
}

// Returns the flight's length for the caller to time by. A kind other than 150 is refused before
// any sound: its call-back runs at once and the result is 0, so nobody waits for a flight that
// never starts.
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

// Accepts the kinds 140 to 142, both ends included. Any other kind runs its call-back inside the
// call and returns 0, as for the butterfly.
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

// ---- thrown blocks of the magic hat and the bird house ----

float FxManager::ThrownBlockFlightSeconds(float distance) {
    // The limits are strict: exactly 400 units takes 0.8 s and exactly 600 takes 1.0 s. The
    // shortest result must stay above kThrownBlockFirstCallbackLead, which flyThrownBlock
    // subtracts from it.
    if (distance < 400.f) return 0.6f;
    if (distance < 600.f) return 0.8f;
    return 1.0f;
}

// Hat and bird house share one flight and differ here in the name written to the log.
void FxManager::MakeBlockEffectForMagicHat(const platform::Vec2& start, const platform::Vec2& end,
                                           const std::string& frame, float delay, float scale, Callback first,
                                           Callback second) {
    flyThrownBlock(start, end, frame, delay, scale, std::move(first), std::move(second), "MakeBlockEffectForMagicHat");
}

void FxManager::MakeBlockEffectForBirdHouse(const platform::Vec2& start, const platform::Vec2& end,
                                            const std::string& frame, float delay, float scale, Callback first,
                                            Callback second) {
    flyThrownBlock(start, end, frame, delay, scale, std::move(first), std::move(second), "MakeBlockEffectForBirdHouse");
}

// Runs the two call-backs in the order first, second on all three paths: layer not running, frame
// missing, and normal flight.
void FxManager::flyThrownBlock(const platform::Vec2& start, const platform::Vec2& end, const std::string& frame,
                               float delay, float scale, Callback first, Callback second, const char* what) {
    if (!isRunning()) {
        platform::log("[FxManager] %s: the layer is not in the running scene; the block lands at once", what);
        if (first) first();
        if (second) second();
        return;
    }
    const float wait = nonNegative(delay);
    // The distance is taken between the points as given, before the conversion to this layer's
    // space that the curve uses.
    const float flight = ThrownBlockFlightSeconds((end - start).length());
    // For 500 units and a delay of 0.3 s the flight lasts 0.8 s, so the first call-back comes at
    // 1.05 s and the second at 1.3 s.
    const float firstAt = wait + flight - kThrownBlockFirstCallbackLead;
    const float secondAt = wait + flight + kThrownBlockSquashSeconds;
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("[FxManager] %s: no frame %s; the block lands without a flight", what, frame.c_str());
        // Keeps the same moments without a picture: the second wait is the lead plus the squash,
        // 0.05 + 0.2 = 0.25 s. It runs on the layer because there is no sprite to carry it.
        run(act::sequence({act::wait(firstAt), act::call(std::move(first)),
                           act::wait(secondAt - firstAt), act::call(std::move(second))}));
        return;
    }
    const platform::Vec2 from = toLocal(start);
    const platform::Vec2 to = toLocal(end);
    // The curve rises above the straight line, the more the longer the flight.
    const platform::Vec2 lift(0.f, 150.f + 0.25f * (to - from).length());
    // Both control points get the same lift, which makes the arc symmetrical about its middle. For
    // a level flight of 400 units the lift is 150 + 100 = 250, and the curve peaks at three
    // quarters of that, 187.5 units.
    const platform::Vec2 c1 = from + (to - from) * 0.25f + lift;
    const platform::Vec2 c2 = from + (to - from) * 0.75f + lift;
    sprite->setPosition(from);
    sprite->setScale(scale);
    sprite->setVisible(false);
    addChild(sprite, kThrownBlockZ);
    // The first call-back sits beside the curve, so it fires before the landing without
    // lengthening the flight. The four 0.05 s steps after it must add up to
    // kThrownBlockSquashSeconds, or this path and the one without a frame would drift apart. The
    // second call-back precedes removeSelf because the chain runs on the sprite being removed.
    sprite->run(act::sequence({
        act::wait(wait),
        act::show(),
        act::together({act::bezierTo(flight, c1, c2, to),
                       act::sequence({act::wait(flight - kThrownBlockFirstCallbackLead), act::call(std::move(first))})}),
        act::scaleTo(0.05f, scale * 1.2f, scale * 0.8f),
        act::wait(0.05f),
        act::scaleTo(0.05f, scale),
        act::wait(0.05f),
        act::call(std::move(second)),
        act::removeSelf(),
    }));
}

// ---- a colour block's flight to its mission cell ----

void FxManager::MakeEffectGetMissionForNormalBlocks(const platform::Vec2&, const std::string&, float, Callback done,
                                                    float delay) {
    // The delay is clamped before the sum, so the call-back never comes earlier than the full
    // flight length while the layer is running.
    runAfter(nonNegative(delay) + kNormalBlockFlightSeconds, std::move(done), "MakeEffectGetMissionForNormalBlocks");
}
