// The home cat's timed states: idle (10 to 15 s), sleep (10 to 20 s), the two specials (once,
// for their own length) and the endless idle. Each plays one animation on track 0 of the cat's
// skeleton and, but for the endless idle, waits and then asks the cat for the next state with
// its own number.
//
// Invariants: nothing happens without a cat or its skeleton; each chain runs on the cat node, so
// stopping the cat's actions ends it; one real draw per looping state.
#include "home/CatState.h"

#include "platform/action.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/skeleton.h"

namespace {

constexpr int kTrack = 0;
constexpr const char* kIdleAnimation = "idle";
constexpr const char* kSleepAnimation = "sleep";
constexpr const char* kSpecial01Animation = "special01";
constexpr const char* kSpecial02Animation = "special02";
constexpr float kIdleMinSeconds = 10.f;
constexpr float kIdleExtraSeconds = 5.f;
constexpr float kSleepMinSeconds = 10.f;
constexpr float kSleepExtraSeconds = 10.f;

// Plays the animation, then waits `seconds` and draws the state after `finished`.
void playThenDraw(Cat* cat, const char* animation, bool loop, float seconds, Cat::eCatState finished) {
    cat->GetSpine()->setAnimation(kTrack, animation, loop);
    cat->run(platform::act::sequence({platform::act::wait(seconds),
                                      platform::act::call([cat, finished] { cat->ChangeStateRandom(finished); })}));
}

bool ready(Cat* cat) { return cat && cat->GetSpine(); }

}  // namespace

#define VELMORA_CAT_STATE_BASICS(ClassName, Number)            \
    ClassName* ClassName::createState() { return platform::create<ClassName>(); } \
    bool ClassName::init() {                                   \
        if (!CatState::init()) return false;                   \
        setState(Number);                                      \
        return true;                                           \
    }

VELMORA_CAT_STATE_BASICS(CatStateIdle, Cat::CAT_STATE_IDLE)
VELMORA_CAT_STATE_BASICS(CatStateSleep, Cat::CAT_STATE_SLEEP)
VELMORA_CAT_STATE_BASICS(CatStateSpecial_01, Cat::CAT_STATE_SPECIAL_01)
VELMORA_CAT_STATE_BASICS(CatStateSpecial_02, Cat::CAT_STATE_SPECIAL_02)
VELMORA_CAT_STATE_BASICS(CatStateInfIdle, Cat::CAT_STATE_INF_IDLE)

#undef VELMORA_CAT_STATE_BASICS

void CatStateIdle::RunAction(Cat* cat) {
    if (!ready(cat)) return;
    const float seconds = kIdleMinSeconds + kIdleExtraSeconds * platform::random::randReal01();
    playThenDraw(cat, kIdleAnimation, true, seconds, Cat::CAT_STATE_IDLE);
}

void CatStateSleep::RunAction(Cat* cat) {
    if (!ready(cat)) return;
    const float seconds = kSleepMinSeconds + kSleepExtraSeconds * platform::random::randReal01();
    playThenDraw(cat, kSleepAnimation, true, seconds, Cat::CAT_STATE_SLEEP);
}

void CatStateSpecial_01::RunAction(Cat* cat) {
    if (!ready(cat)) return;
    const float seconds = cat->GetSpine()->animationDuration(kSpecial01Animation);
    playThenDraw(cat, kSpecial01Animation, false, seconds, Cat::CAT_STATE_SPECIAL_01);
}

void CatStateSpecial_02::RunAction(Cat* cat) {
    if (!ready(cat)) return;
    const float seconds = cat->GetSpine()->animationDuration(kSpecial02Animation);
    playThenDraw(cat, kSpecial02Animation, false, seconds, Cat::CAT_STATE_SPECIAL_02);
}

void CatStateInfIdle::RunAction(Cat* cat) {
    if (!ready(cat)) return;
    cat->GetSpine()->setAnimation(kTrack, kIdleAnimation, true);
}
