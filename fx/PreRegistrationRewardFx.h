#pragma once
// Overlay 16: the pre-registration gift, the reward reveal of overlay 1 with a title line above the
// icons, its own coin picture, labels below the icons, and the coin tag (67374) on the floating,
// the flight events and the flights, so that the HUD coin label keeps the old amount until the
// coins have landed.
//
// Invariant: the title shows from the start of a show until the tap.
#include "fx/RewardFx.h"

class PreRegistrationRewardFx : public RewardFx {
public:
    PreRegistrationRewardFx();
    static PreRegistrationRewardFx* create();
    bool init() override;
    const char* typeName() const override { return "PreRegistrationRewardFx"; }

    // Overlay 16 answers only its own show.
    void RunShowRewardFx(const std::vector<int>& rewards) override;
    void RunShowPreRegistrationRewardFx(const std::vector<int>& rewards) override;

    void showTitleLabel(bool show);
    void initTitleLabel();
    CustomLabel* getTitleLabel() const { return m_pTitleLabel; }

protected:
    std::string iconFrame(int kind) const override;
    std::vector<platform::Vec2> placeOrder(int count, float lift) const override;
    int floatingTag() const override;
    int flightTag() const override;
    void finishReveal(int icons) override;
    void onContinue() override;

private:
    platform::Vec2 m_posTitleLabel;
    platform::Color4B m_colorTitleText;
    platform::Color4B m_colorTitleOutline;
    float m_fTitleOutlineWidth = 5.f;
    CustomLabel* m_pTitleLabel = nullptr;
};
