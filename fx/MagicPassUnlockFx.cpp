// Overlay 11's show: the lock and its caption pop in after the delay, the lock opens, both shrink
// away and the overlay is emptied. The returned length is the duration of the lock's own action
// sequence, so it always matches what was built.
#include "fx/MagicPassUnlockFx.h"

#include <string>

#include "common/CustomLabel.h"
#include "platform/action.h"
#include "platform/object.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

MagicPassUnlockFx* MagicPassUnlockFx::create() { return platform::create<MagicPassUnlockFx>(); }

void MagicPassUnlockFx::update(float) {}

float MagicPassUnlockFx::RunFxUnlockMagicPassLockBtn(float delay) {
    createLockSpine();
    if (!m_pLockSpine) return 0.f;

    m_pLockSpine->setScale(0.f);
    platform::Action* lockShow = timedSteps({act::wait(delay), act::call([] { showFrontBack(true); })},
                                            [this] { openLock(); }, [this] { finishAction(); });
    const float length = lockShow->duration();
    m_pLockSpine->run(lockShow);
    m_pLockSpine->setAnimation(0, kWaitAnimation, true);

    if (m_pLockLabel) {
        m_pLockLabel->setScale(0.f);
        m_pLockLabel->run(timedSteps({act::wait(delay)}, nullptr, nullptr));
    }
    return length;
}

void MagicPassUnlockFx::createLockSpine() {
    m_pLockLabel = nullptr;
    if (!makeLock()) return;

    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string text = language ? language->FindLanguageByIndex(kCaptionTextIndex) : std::string();
    makeCaption(text, kCaptionFontSize, 0.f,
                platform::Vec2(visibleOrigin().x + visibleSize().width / 2.f, visibleOrigin().y + kCaptionHeight));
}
