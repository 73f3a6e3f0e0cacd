// Overlay 9's making (its two sheets) and its show: the front dark back, the lock and the label
// through their three timed steps, and the end at 1.45 s whether or not the lock could be made.
#include "events/MagicPassGoldTicketUnlockFx.h"

#include "common/CustomLabel.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/skeleton.h"

namespace act = platform::act;

MagicPassGoldTicketUnlockFx* MagicPassGoldTicketUnlockFx::create() {
    return platform::create<MagicPassGoldTicketUnlockFx>();
}

bool MagicPassGoldTicketUnlockFx::init() {
    if (!BaseFx::init()) return false;
    platform::FrameCache& cache = platform::frameCache();
    for (const char* sheet : kSheets) {
        if (cache.isSheetLoaded(sheet)) continue;
        if (!cache.addSheet(sheet)) platform::log("[MagicPassGoldTicketUnlockFx] sheet %s not loaded", sheet);
    }
    return true;
}

void MagicPassGoldTicketUnlockFx::RunMagicPassTicketUnlockFx() {
    showFrontBack(true);
    makeLock();
    makeCaption(kLabelText, kLabelFontSize, kLabelMaxWidth,
                platform::Vec2(visibleOrigin().x + kLabelPlaceX * visibleSize().width,
                               visibleOrigin().y + kLabelPlaceY * visibleSize().height));

    if (m_pLockSpine) {
        m_pLockSpine->setScale(0.f);
        m_pLockSpine->run(timedSteps({}, [this] { CBOpenLockPD(); }, [this] { finishAction(); }));
        m_pLockSpine->setAnimation(0, kWaitAnimation, true);
    }
    if (m_pLockLabel) {
        m_pLockLabel->setScale(0.f);
        // Without the lock the label's steps end the show, so the front dark back still goes.
        std::function<void()> end;
        if (!m_pLockSpine) end = [this] { finishAction(); };
        m_pLockLabel->run(timedSteps({}, nullptr, end));
    } else if (!m_pLockSpine) {
        run(act::sequence({act::wait(kShowLength), act::call([this] { finishAction(); })}));
    }
}

void MagicPassGoldTicketUnlockFx::CBOpenLockPD() { openLock(); }
