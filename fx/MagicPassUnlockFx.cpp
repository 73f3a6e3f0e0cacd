// Overlay 11's show: the lock and its caption pop in after the delay, the lock opens, both shrink
// away and the overlay is emptied. The returned length is the duration of the lock's own action
// sequence, so it always matches what was built.
#include "fx/MagicPassUnlockFx.h"

#include "common/CustomLabel.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

constexpr float kFullTurn = 360.f;
const platform::Color4B kCaptionColour(255, 255, 255, 255);


void showFrontBack(bool show) {
    if (MainHud* hud = BaseFx::mainHud()) hud->ShowFrontBackBG(show);
}

platform::Vec2 centreOf(const platform::Vec2& origin, const platform::Size& size) {
    return platform::Vec2(origin.x + size.width / 2.f, origin.y + size.height / 2.f);
}

}  // namespace

MagicPassUnlockFx::MagicPassUnlockFx() {
    const platform::Runtime& rt = platform::Runtime::instance();
    m_sizeVisible = rt.visibleSize();
    m_posVisibleOrigin = rt.visibleOrigin();
}

MagicPassUnlockFx* MagicPassUnlockFx::create() { return platform::create<MagicPassUnlockFx>(); }

void MagicPassUnlockFx::update(float) {}

float MagicPassUnlockFx::RunFxUnlockMagicPassLockBtn(float delay) {
    createLockSpine();
    if (!m_pLockSpine) return 0.f;

    m_pLockSpine->setScale(0.f);
    platform::Action* lockShow = act::sequence({
        act::wait(delay),
        act::call([] { showFrontBack(true); }),
        act::ease(act::EaseKind::BackOut, act::scaleTo(kPopInTime, 1.f)),
        act::together({act::call([this] { openLock(); }), act::wait(kOpenTime)}),
        act::ease(act::EaseKind::BackIn, act::scaleTo(kShrinkTime, 0.f)),
        act::call([this] { finishAction(); }),
    });
    const float length = lockShow->duration();
    m_pLockSpine->run(lockShow);
    m_pLockSpine->setAnimation(0, kWaitAnimation, true);

    if (m_pLockLabel) {
        m_pLockLabel->setScale(0.f);
        m_pLockLabel->run(act::sequence({
            act::wait(delay),
            act::ease(act::EaseKind::BackOut, act::scaleTo(kPopInTime, 1.f)),
            act::wait(kOpenTime),
            act::ease(act::EaseKind::BackIn, act::scaleTo(kShrinkTime, 0.f)),
        }));
    }
    return length;
}

void MagicPassUnlockFx::createLockSpine() {
    m_pLockSpine = nullptr;
    m_pLockLabel = nullptr;

    platform::SkeletonNode* lock = platform::SkeletonNode::createFromFiles(kLockSkeletonFile, kLockAtlasFile, 1.f);
    if (!lock) {
        platform::log("[MagicPassUnlockFx] lock skeleton %s cannot be made; no lock is shown", kLockSkeletonFile);
        return;
    }
    m_pLockSpine = lock;
    lock->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    lock->setPosition(centreOf(m_posVisibleOrigin, m_sizeVisible));
    lock->setScale(1.f);
    lock->setAnimation(0, kWaitAnimation, true);
    lock->setGlobalZOrder(kLockGlobalZ);

    if (platform::SpriteNode* light = platform::SpriteNode::createWithFrameName(kLightFrame)) {
        light->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        light->setPosition(platform::Vec2(0.f, 0.f));
        light->run(act::forever(act::rotateBy(kLightTurnTime, kFullTurn)));
        light->setGlobalZOrder(kLightGlobalZ);
        lock->addChild(light, kLightLocalZ);
    } else {
        platform::log("[MagicPassUnlockFx] light %s cannot be made", kLightFrame);
    }
    addChild(lock, 0);

    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string text = language ? language->FindLanguageByIndex(kCaptionTextIndex) : std::string();
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label = CustomLabel::create(text, font, kCaptionFontSize, platform::Size(),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center, false);
    if (!label) {
        platform::log("[MagicPassUnlockFx] the caption cannot be made; the lock shows without it");
        return;
    }
    m_pLockLabel = label;
    label->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    label->setTextColor(kCaptionColour);
    label->setPosition(
        platform::Vec2(m_posVisibleOrigin.x + m_sizeVisible.width / 2.f, m_posVisibleOrigin.y + kCaptionHeight));
    label->setScale(1.f);
    label->setGlobalZOrder(kCaptionGlobalZ);
    addChild(label, 0);
}

void MagicPassUnlockFx::openLock() {
    if (!m_pLockSpine) return;
    playShowSound(kOpenSound);
    m_pLockSpine->setAnimation(0, kOpenAnimation, false);
    m_pLockSpine->addAnimation(0, kOpenedAnimation, true, 0.f);

    platform::ParticleNode* twinkle = platform::ParticleNode::createFromFile(kOpenParticle);
    if (!twinkle) {
        platform::log("[MagicPassUnlockFx] particle %s cannot be made", kOpenParticle);
        return;
    }
    twinkle->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    twinkle->setPosition(centreOf(m_posVisibleOrigin, m_sizeVisible));
    twinkle->setAutoRemoveOnFinish(true);
    twinkle->setGlobalZOrder(kParticleGlobalZ);
    addChild(twinkle, kParticleLocalZ);
}

void MagicPassUnlockFx::finishAction() {
    showFrontBack(false);
    m_pLockSpine = nullptr;
    m_pLockLabel = nullptr;
    removeAllChildren();
}

