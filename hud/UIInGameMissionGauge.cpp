// The mission panel's bubble-gun gauge: its parts, its look for the level, its fill from the
// board's removed blocks, the double flash of a change and the unlock show.
//
// Invariants: every part is a child of the gauge background and stands at the background's centre
// (the icon and the lock a little off it); a part that could not be made is skipped everywhere.
// The flares turn from the panel's first entry into the scene on.
// Only one fill (tag 1) runs at a time; a flash never stops one still running.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/PuzzlePlay.h"
#include "hud/UIInGameMissionHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"

namespace act = platform::act;
using platform::Vec2;

namespace {

constexpr const char* kGaugeBackgroundImage = "play_ui_gage01.png";
constexpr const char* kGaugeFillImage = "play_ui_gage02.png";
constexpr const char* kGaugeIconImage = "play_ui_gage03.png";
constexpr const char* kGaugeLockImage = "play_item_bt_lock.png";
constexpr const char* kFlareImage = "eff_bomb_f_3.png";
constexpr const char* kGlowImage = "eff_gauge.png";

// Offsets from the background's centre, scales and local z of the parts.
const Vec2 kIconOffset(-3.f, 1.f);
const Vec2 kLockOffset(0.f, 5.f);
constexpr float kIconScale = 0.9f;
constexpr int kLockZ = 2;
constexpr int kEffectZ = 3;
constexpr float kFlareScale = 0.6f;
// Degrees per second of the two flares' endless turn.
constexpr float kFlareTurns[2] = {100.f, -120.f};
constexpr float kGlow2Turn = 180.f;

constexpr std::uint8_t kOpaque = 255;
constexpr std::uint8_t kClear = 0;

// The double flash: each glow's angle range (whole degrees, bounds included), its start scale, the
// second glow's delay, the flash opacity and the time of one burst.
constexpr int kGlowAngleMin[2] = {10, 190};
constexpr int kGlowAngleMax[2] = {170, 350};
constexpr float kGlowStartScale[2] = {1.f, 0.5f};
constexpr float kGlowDelay = 0.125f;
constexpr std::uint8_t kGlowOpacity = 200;
constexpr float kGlowBurstTime = 0.25f;

// The unlock show: the common wait, the icon's extra wait and fade, the lock's wiggle and fade,
// the sparkles' pace (half the first-open flight's) and local z.
constexpr float kUnlockWait = 0.2f;
constexpr float kIconExtraWait = 1.0f;
constexpr float kIconFadeTime = 0.1f;
constexpr float kWiggleAngle = 10.f;
constexpr int kWiggleTurns = 8;
constexpr float kWiggleTime = 0.1f;
constexpr float kSettleAngles[] = {5.f, -5.f, 5.f, 0.f};
constexpr float kSettleTime = 0.05f;
constexpr float kLockFadeTime = 0.2f;
constexpr float kSparklePace = 0.5f;
constexpr int kSparkleZ = 1;

// An additive effect sprite of the gauge at its centre, or null (logged).
platform::SpriteNode* makeEffect(const char* frame, platform::Node* parent, const Vec2& at, float scale) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("UIInGameMissionHud: no frame %s", frame);
        return nullptr;
    }
    sprite->setPosition(at);
    sprite->setBlend(platform::blend::kOne, platform::blend::kOne);
    sprite->setScale(scale);
    sprite->setOpacity(kClear);
    parent->addChild(sprite, kEffectZ);
    return sprite;
}

void setLook(platform::Node* part, bool visible, std::uint8_t opacity) {
    if (!part) return;
    part->setVisible(visible);
    part->setOpacity(opacity);
}

// One burst of a glow onto `steps`: at once full size and opacity 200 (and the angle, when one is
// given), then shrinking to nothing while fading.
void addGlowBurst(std::vector<platform::Action*>& steps, const float* angle) {
    std::vector<platform::Action*> atOnce{act::scaleTo(0.f, 1.f), act::fadeTo(0.f, kGlowOpacity)};
    if (angle) atOnce.push_back(act::rotateTo(0.f, *angle));
    steps.push_back(act::together(atOnce));
    steps.push_back(act::together({act::scaleTo(kGlowBurstTime, 0.f), act::fadeTo(kGlowBurstTime, kClear)}));
}

}  // namespace

bool UIInGameMissionHud::initGauge() {
    const platform::Size& size = contentSize();
    m_pGaugeBG = platform::ui::PushButton::create(kGaugeBackgroundImage, kGaugeBackgroundImage, kGaugeBackgroundImage,
                                                  platform::ui::TextureSource::Frame);
    if (!m_pGaugeBG) {
        platform::log("UIInGameMissionHud: the gauge with %s could not be made", kGaugeBackgroundImage);
        return true;
    }
    m_pGaugeBG->setPosition(Vec2(size.width * 0.5f, kGaugeHeight));
    addChild(m_pGaugeBG);
    const platform::Size& bg = m_pGaugeBG->contentSize();
    const Vec2 c(bg.width * 0.5f, bg.height * 0.5f);

    if ((m_pGaugeIcon = platform::SpriteNode::createWithFrameName(kGaugeIconImage))) {
        m_pGaugeIcon->setPosition(c + kIconOffset);
        m_pGaugeIcon->setScale(kIconScale);
        m_pGaugeIcon->setVisible(false);
        m_pGaugeBG->addChild(m_pGaugeIcon);
    } else {
        platform::log("UIInGameMissionHud: no frame %s", kGaugeIconImage);
    }
    if ((m_pGaugeLock = platform::SpriteNode::createWithFrameName(kGaugeLockImage))) {
        m_pGaugeLock->setPosition(c + kLockOffset);
        m_pGaugeLock->setVisible(false);
        m_pGaugeBG->addChild(m_pGaugeLock, kLockZ);
    } else {
        platform::log("UIInGameMissionHud: no frame %s", kGaugeLockImage);
    }
    platform::SpriteNode* fill = platform::SpriteNode::createWithFrameName(kGaugeFillImage);
    if ((m_pGaugeProgress = platform::ProgressNode::create(fill))) {
        m_pGaugeProgress->setType(platform::ProgressType::Radial);
        m_pGaugeProgress->setMidpoint(Vec2(0.5f, 0.5f));
        m_pGaugeProgress->setBarChangeRate(Vec2(1.f, 0.f));
        m_pGaugeProgress->setPercentage(0.f);
        m_pGaugeProgress->setPosition(c);
        m_pGaugeBG->addChild(m_pGaugeProgress);
    } else {
        platform::log("UIInGameMissionHud: no frame %s", kGaugeFillImage);
    }
    for (std::size_t i = 0; i < m_pFlare.size(); ++i) {
        m_pFlare[i] = makeEffect(kFlareImage, m_pGaugeBG, c, kFlareScale);
    }
    for (std::size_t i = 0; i < m_pGlow.size(); ++i) {
        m_pGlow[i] = makeEffect(kGlowImage, m_pGaugeBG, c, 1.f);
        if (m_pGlow[i]) m_pGlow[i]->setVisible(false);
    }
    if (m_pGlow[1]) m_pGlow[1]->setRotation(kGlow2Turn);
    return true;
}

void UIInGameMissionHud::startFlares() {
    // Once: leaving the scene pauses the turns and entering again resumes them.
    for (std::size_t i = 0; i < m_pFlare.size(); ++i) {
        platform::SpriteNode* flare = m_pFlare[i];
        if (flare && flare->runningActionCount() == 0) flare->run(act::forever(act::rotateBy(1.f, kFlareTurns[i])));
    }
}

void UIInGameMissionHud::changeGaugeImg() {
    PuzzlePlay* play = board();
    const int level = play ? play->getMapIndex() : 0;
    const int open = gaugeOpenLevel();
    if (level > open) {
        setLook(m_pGaugeLock, false, kClear);
        setLook(m_pGaugeIcon, true, kOpaque);
        setLook(m_pGaugeBG, true, kOpaque);
    } else if (level == open) {
        // The state the unlock show starts from.
        setLook(m_pGaugeLock, false, kOpaque);
        setLook(m_pGaugeIcon, false, kClear);
        setLook(m_pGaugeBG, true, kOpaque);
    } else {
        setLook(m_pGaugeLock, false, kOpaque);
        setLook(m_pGaugeIcon, false, kClear);
        setLook(m_pGaugeBG, false, kClear);
    }
}

void UIInGameMissionHud::refreshGauge(PuzzlePlay& play, int level) {
    if (!m_pGaugeProgress || level < gaugeOpenLevel()) return;
    const float removed = static_cast<float>(std::max(play.getDeleteBlockCount(), 0));
    const float percent = std::min(removed / kFullGaugeBlocks * 100.f, 100.f);
    if (m_pGaugeProgress->runningActionCountByTag(kFillActionTag) > 0) return;
    if (percent == m_pGaugeProgress->percentage()) return;
    platform::Action* fillTo = act::progressTo(kFillTime, percent);
    fillTo->setTag(kFillActionTag);
    m_pGaugeProgress->run(fillTo);
    const auto opacity = static_cast<std::uint8_t>(static_cast<int>(percent / 100.f * kFullFlareOpacity));
    for (platform::SpriteNode* flare : m_pFlare) {
        if (flare) flare->setOpacity(opacity);
    }
    playChargeAction();
}

void UIInGameMissionHud::playChargeAction() {
    for (std::size_t i = 0; i < m_pGlow.size(); ++i) {
        platform::SpriteNode* glow = m_pGlow[i];
        if (!glow) continue;
        glow->setVisible(false);
        glow->setOpacity(kClear);
        glow->setScale(kGlowStartScale[i]);
        glow->setRotation(static_cast<float>(platform::random::randInt(kGlowAngleMin[i], kGlowAngleMax[i])));
    }
    for (std::size_t i = 0; i < m_pGlow.size(); ++i) {
        platform::SpriteNode* glow = m_pGlow[i];
        if (!glow) continue;
        const float second = static_cast<float>(platform::random::randInt(kGlowAngleMin[i], kGlowAngleMax[i]));
        std::vector<platform::Action*> steps;
        if (i > 0) steps.push_back(act::wait(kGlowDelay));
        steps.push_back(act::show());
        addGlowBurst(steps, nullptr);
        addGlowBurst(steps, &second);
        steps.push_back(act::hide());
        glow->run(act::sequence(steps));
    }
}

void UIInGameMissionHud::RunActionGaugeFirstOpen() {
    setLook(m_pGaugeLock, true, kOpaque);
    setLook(m_pGaugeIcon, false, kClear);
    if (m_pGaugeIcon) {
        m_pGaugeIcon->run(act::sequence(
            {act::wait(kUnlockWait), act::wait(kIconExtraWait), act::show(), act::fadeIn(kIconFadeTime)}));
    }
    if (!m_pGaugeLock) return;
    std::vector<platform::Action*> wiggle{act::wait(kUnlockWait)};
    for (int i = 0; i < kWiggleTurns; ++i) {
        wiggle.push_back(act::rotateTo(kWiggleTime, i % 2 == 0 ? kWiggleAngle : -kWiggleAngle));
    }
    for (float angle : kSettleAngles) wiggle.push_back(act::rotateTo(kSettleTime, angle));
    wiggle.push_back(act::fadeOut(kLockFadeTime));
    wiggle.push_back(act::hide());
    m_pGaugeLock->run(act::sequence(wiggle));
    RunSparkles(m_pGaugeLock->parent(), m_pGaugeLock->position(), kSparkleZ, kSparklePace,
                "UIInGameMissionHud::RunActionGaugeFirstOpen");
}
