#pragma once
// The base of every full-screen overlay. It declares one show operation per overlay kind, each
// empty by default; each overlay class overrides the one of its kind.
#include <vector>

#include "platform/node.h"

class BaseFx : public platform::Node {
public:
    BaseFx();
    ~BaseFx() override;

    static BaseFx* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* typeName() const override { return "BaseFx"; }

    // Reveals the non-zero positions of a reward list (eleven counts by reward kind) and flies
    // them to the HUD after a tap (overlay 1).
    virtual void RunShowRewardFx(const std::vector<int>& rewards);
    // The piggy bank paying out the amount (overlay 5).
    virtual void RunShowPayPiggyBankFx(int amount);
    // The same reveal as RunShowRewardFx, flown home without a tap (overlay 6).
    virtual void RunShowAutoRewardFx(const std::vector<int>& rewards);
    // The magic pass's gold track being unlocked (overlay 9).
    virtual void RunMagicPassTicketUnlockFx();
    // The booster draw that a rewarded video grants at the level start (overlay 10).
    virtual void RunShowAdsBoosterFx();
    // A flight to the home HUD of a star (0) or of an event's progress (overlay 3); for now only
    // journalled as "[BaseFx] home flight <kind>".
    virtual void RunShowGetHomeFx(int kind);
    // The coins of a won level flown to the home HUD (overlay 14); for now only journalled as
    // "[BaseFx] home coin flight <coins>".
    virtual void RunShowCoinHomeRewardFx(int coins);
};
