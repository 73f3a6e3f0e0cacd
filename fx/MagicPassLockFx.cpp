// The shared padlock show of the magic pass's lock overlays (see MagicPassLockFx.h): the lock and
// its light, the caption, the timed steps, the opening and the end.
#include "fx/MagicPassLockFx.h"

#include <utility>

#include "common/CustomLabel.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

constexpr float kFullTurn = 360.f;
const platform::Color4B kCaptionColour(255, 255, 255, 255);

}  // namespace

// The visible rectangle is read once, here, and every position of the show is worked out from this
// copy; a later change of the screen is not followed.
MagicPassLockFx::MagicPassLockFx() {
    const platform::Runtime& rt = platform::Runtime::instance();
    m_sizeVisible = rt.visibleSize();
    m_posVisibleOrigin = rt.visibleOrigin();
}

platform::Vec2 MagicPassLockFx::visibleCentre() const {
    return platform::Vec2(m_posVisibleOrigin.x + m_sizeVisible.width / 2.f,
                          m_posVisibleOrigin.y + m_sizeVisible.height / 2.f);
}

// Static, so that the timed steps can call it from a lambda that captures nothing; without a HUD
// it does nothing.
void MagicPassLockFx::showFrontBack(bool show) {
    if (MainHud* hud = mainHud()) hud->ShowFrontBackBG(show);
}

platform::SkeletonNode* MagicPassLockFx::makeLock() {
    // Cleared before the attempt, so a failed show leaves null instead of the lock of an earlier
    // show; openLock tests this pointer.
    m_pLockSpine = nullptr;
    platform::SkeletonNode* lock = platform::SkeletonNode::createFromFiles(kLockSkeletonFile, kLockAtlasFile, 1.f);
    if (!lock) {
        platform::log("[%s] lock skeleton %s cannot be made; no lock is shown", typeName(), kLockSkeletonFile);
        return nullptr;
    }
    m_pLockSpine = lock;
    lock->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    lock->setPosition(visibleCentre());
    lock->setScale(1.f);
    lock->setAnimation(0, kWaitAnimation, true);
    lock->setGlobalZOrder(kLockGlobalZ);

    if (platform::SpriteNode* light = platform::SpriteNode::createWithFrameName(kLightFrame)) {
        // The light is a child of the lock at the lock's own origin, so it pops in and shrinks
        // with the lock's scale and needs no timed steps of its own. Its global z of 4 against the
        // lock's 5 keeps it behind.
        light->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        light->setPosition(platform::Vec2(0.f, 0.f));
        // One turn of 360 degrees in 10 s is 36 degrees per second, repeated until the lock is
        // removed.
        light->run(act::forever(act::rotateBy(kLightTurnTime, kFullTurn)));
        light->setGlobalZOrder(kLightGlobalZ);
        lock->addChild(light, kLightLocalZ);
    } else {
        platform::log("[%s] light %s cannot be made", typeName(), kLightFrame);
    }
    addChild(lock, 0);
    return lock;
}

CustomLabel* MagicPassLockFx::makeCaption(const std::string& text, float fontSize, float maxWidth,
                                          const platform::Vec2& position) {
    m_pLockLabel = nullptr;
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    // Without language data the font name is empty and the label is still attempted.
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label =
        maxWidth > 0.f
            ? CustomLabel::create(text, font, fontSize, platform::Size(), platform::TextHAlign::Center,
                                  platform::TextVAlign::Center, maxWidth, /*keepFitting=*/false, /*systemFont=*/false)
            : CustomLabel::create(text, font, fontSize, platform::Size(), platform::TextHAlign::Center,
                                  platform::TextVAlign::Center, /*systemFont=*/false);
    if (!label) {
        platform::log("[%s] the caption cannot be made; the lock shows without it", typeName());
        return nullptr;
    }
    m_pLockLabel = label;
    label->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    label->setTextColor(kCaptionColour);
    label->setPosition(position);
    label->setScale(1.f);
    label->setGlobalZOrder(kCaptionGlobalZ);
    addChild(label, 0);
    return label;
}

// The scale steps act on the node that runs the sequence, so the caller must set that node to
// scale 0 first or no pop-in is seen. After a lead of 2 s the whole lasts 2 + 0.2 + 1 + 0.25 =
// 3.45 s.
platform::Action* MagicPassLockFx::timedSteps(std::vector<platform::Action*> lead, std::function<void()> open,
                                              std::function<void()> end) {
    std::vector<platform::Action*> steps = std::move(lead);
    steps.push_back(act::ease(act::EaseKind::BackOut, act::scaleTo(kPopInTime, 1.f)));
    // Both forms last kOpenTime, because the call takes no time beside the wait. A caption built
    // without `open` therefore stays in step with its lock.
    steps.push_back(open ? act::together({act::call(std::move(open)), act::wait(kOpenTime)}) : act::wait(kOpenTime));
    steps.push_back(act::ease(act::EaseKind::BackIn, act::scaleTo(kShrinkTime, 0.f)));
    if (end) steps.push_back(act::call(std::move(end)));
    return act::sequence(steps);
}

void MagicPassLockFx::openLock() {
    if (!m_pLockSpine) return;
    playShowSound(kOpenSound);
    m_pLockSpine->setAnimation(0, kOpenAnimation, false);
    // Queued on the same track with no extra delay, so "3" takes over when the single run of "2"
    // ends.
    m_pLockSpine->addAnimation(0, kOpenedAnimation, true, 0.f);

    platform::ParticleNode* twinkle = platform::ParticleNode::createFromFile(kOpenParticle);
    if (!twinkle) {
        platform::log("[%s] particle %s cannot be made", typeName(), kOpenParticle);
        return;
    }
    twinkle->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    twinkle->setPosition(visibleCentre());
    twinkle->setAutoRemoveOnFinish(true);
    twinkle->setGlobalZOrder(kParticleGlobalZ);
    // Added to the overlay and not to the lock, so the lock's closing shrink does not scale the
    // twinkle.
    addChild(twinkle, kParticleLocalZ);
}

void MagicPassLockFx::finishAction() {
    showFrontBack(false);
    // Both pointers are dropped before the children go, so the getters return null afterwards and
    // a late openLock does nothing.
    m_pLockSpine = nullptr;
    m_pLockLabel = nullptr;
    removeAllChildren();
}
