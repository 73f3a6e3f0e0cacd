// The demo board's result: the board is cleared and the splash plays over it (a shade, the
// "complete" words, a wave and three bursts); 2.5 s later the start label hides and the ending
// action ends.
//
// Invariants:
// - the result reports nothing outside the board: a scripted demonstration is not a player's
//   stage success, so no analytics event is sent and no star is computed;
// - every piece of the splash removes itself when its actions end (the particles when they have
//   finished), so repeated endings leave nothing behind.
#include <vector>

#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

constexpr float kSplashWait = 0.f;
constexpr float kResultUiWait = 2.5f;

// The shade.
constexpr const char* kShadeFrame = "back_bg.png";
constexpr float kShadeGlobalZ = 1000.f;
constexpr std::uint8_t kShadeOpacity = 180;
constexpr float kShadeFade = 0.2f;
constexpr float kShadeHold = 2.3f;

// The words, at a screen point given as parts of the visible size.
constexpr const char* kWordsFrame = "result_complete.png";
constexpr int kZWords = 1;
constexpr float kWordsGlobalZ = 1001.f;
constexpr float kWordsScreenX = 0.5f;
constexpr float kWordsScreenY = 0.75f;
constexpr float kWordsWait = 0.6f;
constexpr float kWordsPop = 0.2f;
constexpr float kWordsHold = 1.4f;
constexpr float kWordsFade = 0.2f;

// The wave: from kWaveStartY through the stops (kWaveStep each) to kWaveEndY.
constexpr const char* kWaveFrame = "eff_wave.png";
constexpr int kZWave = 1;
constexpr float kWaveGlobalZ = 1006.f;
constexpr float kWaveStartY = -400.f;
constexpr float kWaveStops[] = {-220.f, -240.f, -210.f, -290.f};
constexpr float kWaveStep = 0.5f;
constexpr float kWaveEndY = -350.f;
constexpr float kWaveLast = 0.2f;
constexpr float kWaveFade = 0.2f;

// The bursts: x and the drop below the top of the visible area.
constexpr const char* kBurstFile = "Particles/result_boom.plist";
constexpr int kZBurst = 10;
constexpr float kBurstGlobalZ = 1000.f;
constexpr float kFirstBurstWait = 0.6f;
constexpr float kBurstStep = 0.4f;
struct BurstPlace {
    float x;
    float belowTop;
};
constexpr BurstPlace kBursts[] = {{-300.f, 100.f}, {0.f, 50.f}, {250.f, 140.f}};

constexpr const char* kBubblesSound = "Growing Bubbles";
constexpr const char* kWinSound = "Win Bubbles";
constexpr const char* kBurstSound = "Explosion";

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

// A splash sprite; a missing frame is logged and gives a bare sprite, so the timing stays.
platform::SpriteNode* splashSprite(const char* frame) {
    if (platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame)) return sprite;
    platform::log("[PuzzlePlaytuto] Action_AquaSplash2: no sprite frame %s", frame);
    return platform::SpriteNode::create();
}

}  // namespace

void PuzzlePlaytuto::showEndingResult() {
    ClearMap();
    run(act::sequence({act::wait(kSplashWait), act::call([this] { Action_AquaSplash2(); })}));
    run(act::sequence({act::wait(kResultUiWait), act::call([this] { Delay_Result_UI_Action(); })}));
}

void PuzzlePlaytuto::Action_AquaSplash2() {
    platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    const float boardScale = scale() != 0.f ? scale() : 1.f;

    platform::SpriteNode* shade = splashSprite(kShadeFrame);
    shade->setOpacity(0);
    shade->setContentSize(visible);
    shade->setGlobalZOrder(kShadeGlobalZ);
    shade->setColor(platform::Color3B::black());
    addChild(shade);
    shade->run(act::sequence({act::fadeTo(kShadeFade, kShadeOpacity), act::wait(kShadeHold), act::fadeTo(kShadeFade, 0),
                              act::removeSelf()}));

    platform::SpriteNode* words = splashSprite(kWordsFrame);
    words->setOpacity(0);
    words->setScale(0.f);
    words->setGlobalZOrder(kWordsGlobalZ);
    words->setPosition(origin + toLocal(platform::Vec2(visible.width * kWordsScreenX, visible.height * kWordsScreenY)));
    addChild(words, kZWords);
    words->run(act::sequence({act::wait(kWordsWait),
                              act::together({act::fadeIn(kWordsPop), act::ease(EaseKind::SineOut, act::scaleTo(kWordsPop, 1.f))}),
                              act::wait(kWordsHold), act::fadeOut(kWordsFade), act::removeSelf()}));
    // The pop-in grows from the board's inverse scale, so the words show at their own size.
    words->setScale(1.f / boardScale);

    const float centreX = origin.x + visible.width / 2.f - position().x;
    platform::SpriteNode* wave = splashSprite(kWaveFrame);
    wave->setAnchorPoint(platform::Vec2(0.5f, 1.f));
    wave->setGlobalZOrder(kWaveGlobalZ);
    wave->setScale(1.f / boardScale);
    wave->setPosition(platform::Vec2(centreX, kWaveStartY));
    addChild(wave, kZWave);
    std::vector<platform::Action*> waveSteps;
    for (float y : kWaveStops) waveSteps.push_back(act::moveTo(kWaveStep, platform::Vec2(centreX, y)));
    waveSteps.push_back(act::moveTo(kWaveLast, platform::Vec2(centreX, kWaveEndY)));
    waveSteps.push_back(act::fadeOut(kWaveFade));
    waveSteps.push_back(act::removeSelf());
    wave->run(act::sequence(waveSteps));

    run(act::sequence({act::wait(kFirstBurstWait), act::call([this] { Action_ResultBoom_1(); }), act::wait(kBurstStep),
                       act::call([this] { Action_ResultBoom_2(); }), act::wait(kBurstStep),
                       act::call([this] { Action_ResultBoom_3(); })}));

    playSound(kBubblesSound);
    playSound(kWinSound);
}

namespace {

void addBurst(platform::Node* board, const BurstPlace& place) {
    if (platform::ParticleNode* burst = platform::ParticleNode::createFromFile(kBurstFile)) {
        const float top = platform::Runtime::instance().visibleSize().height / 2.f;
        burst->setAutoRemoveOnFinish(true);
        burst->setGlobalZOrder(kBurstGlobalZ);
        burst->setPosition(platform::Vec2(place.x, top - place.belowTop));
        board->addChild(burst, kZBurst);
    } else {
        platform::log("[PuzzlePlaytuto] Action_ResultBoom: no particles %s", kBurstFile);
    }
    playSound(kBurstSound);
}

}  // namespace

void PuzzlePlaytuto::Action_ResultBoom_1() { addBurst(this, kBursts[0]); }
void PuzzlePlaytuto::Action_ResultBoom_2() { addBurst(this, kBursts[1]); }
void PuzzlePlaytuto::Action_ResultBoom_3() { addBurst(this, kBursts[2]); }

void PuzzlePlaytuto::Delay_Result_UI_Action() {
    if (m_pStartLabel) m_pStartLabel->setVisible(false);
    m_IsEnddingAction = false;
}
