#include "fx/BaseFx.h"

#include "platform/log.h"
#include "platform/object.h"

BaseFx::BaseFx() = default;
BaseFx::~BaseFx() = default;

BaseFx* BaseFx::create() { return platform::create<BaseFx>(); }

bool BaseFx::init() { return platform::Node::init(); }

void BaseFx::onEnter() { platform::Node::onEnter(); }

void BaseFx::onExit() { platform::Node::onExit(); }

void BaseFx::update(float) {}

void BaseFx::RunShowRewardFx(const std::vector<int>&) {}

void BaseFx::RunShowPayPiggyBankFx(int) {}

void BaseFx::RunShowAutoRewardFx(const std::vector<int>&) {}

void BaseFx::RunMagicPassTicketUnlockFx() {}

void BaseFx::RunShowAdsBoosterFx() {}

void BaseFx::RunShowGetHomeFx(int kind) { platform::log("[BaseFx] home flight %d", kind); }

void BaseFx::RunShowCoinHomeRewardFx(int coins) { platform::log("[BaseFx] home coin flight %d", coins); }
