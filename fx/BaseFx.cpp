// The base of the overlays: the node hooks and the empty show operations.
//
// Invariant: every show here does nothing (slot 11 answers 0); the overlay classes give the shows
// of their kinds.
#include "fx/BaseFx.h"

#include "platform/log.h"
#include "platform/object.h"

bool BaseFx::s_bFailNextInit = false;

BaseFx::BaseFx() = default;
BaseFx::~BaseFx() = default;

BaseFx* BaseFx::create() { return platform::create<BaseFx>(); }

bool BaseFx::init() {
    if (s_bFailNextInit) {
        s_bFailNextInit = false;
        platform::log("[BaseFx] initialisation refused by the test hook");
        return false;
    }
    return platform::Node::init();
}

void BaseFx::onEnter() { platform::Node::onEnter(); }

void BaseFx::onExit() { platform::Node::onExit(); }

void BaseFx::update(float) {}

void BaseFx::RunFxUnlockTaskBtn(platform::ui::PushButton*, platform::ui::PushButton*, platform::ui::PushButton*,
                                const int&) {}

void BaseFx::RunShowRewardFx(const std::vector<int>&) {}

void BaseFx::RunShowContinueLabel() {}

void BaseFx::RunShowGetHomeFx(eGetHomeFxInfo) {}

void BaseFx::RunShowSaveCoinFx() {}

void BaseFx::RunShowPayPiggyBankFx(int) {}

void BaseFx::RunShowAutoRewardFx(const std::vector<int>&) {}

void BaseFx::RunMagicPassRewardFx(platform::Node*, int, const platform::Vec2&, DataInfo::eRewardItemKind) {}

void BaseFx::RunMagicPassTicketUnlockFx() {}

void BaseFx::RunShowAdsBoosterFx() {}

float BaseFx::RunFxUnlockMagicPassLockBtn(float) { return 0.f; }

void BaseFx::RunSceneCompleteFx(const std::vector<int>&) {}

void BaseFx::RunFxTaskParticle(const platform::Vec2&, platform::ui::PushButton*, platform::ui::PushButton*) {}

void BaseFx::RunShowCoinHomeRewardFx(int) {}

void BaseFx::RunShowPreRegistrationRewardFx(const std::vector<int>&) {}
