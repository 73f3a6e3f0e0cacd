#pragma once
// Overlay 6: the reward reveal flown home without a tap. The icons rise into their own place order
// over the dark back, float, and once the reveal is over fly to the home buttons (coin icon, heart
// icon, start button) whatever the screen; then a home event fills the propeller gauge. It has no
// continue label, no listener and no room-complete lift; infinite hearts are counted in minutes.
//
// Invariant: the flights are started once per show, by the show's own delayed call.
#include "fx/RewardFx.h"

class AutoRewardFx : public RewardFx {
public:
    static AutoRewardFx* create();
    bool init() override;
    // No listeners: only what the base overlay does.
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "AutoRewardFx"; }

    // Overlay 6 answers only its own show.
    void RunShowRewardFx(const std::vector<int>& rewards) override;
    void RunShowAutoRewardFx(const std::vector<int>& rewards) override;

    using RewardFx::moveRewardItems;
    // Flies every revealed icon home and queues the propeller gauge's fill.
    void moveRewardItems();

protected:
    bool writesRevealLog() const override { return false; }
    std::string countLabelText(int kind, int count) const override;
    platform::Vec2 countLabelPosition(int kind, platform::SpriteNode* icon) const override;
    bool countLabelShadow() const override { return false; }
    bool namesCoinLabel() const override { return false; }
    bool setsDrawOrder() const override { return false; }
    bool looksAtSceneComplete() const override { return false; }
    std::vector<platform::Vec2> placeOrder(int count, float lift) const override;
    platform::Action* labelAfterRise(int kind, float riseLength) const override;
    platform::Node* targetButton(int kind) const override;
    void finishReveal(int icons) override;
};
