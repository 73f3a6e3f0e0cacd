#pragma once
// Overlay 5: the piggy bank paying out its coins.
//
// Made without arguments from the visible size and origin: the overlay spans the visible area and
// holds its continue label (hidden until a show uses it), centred near the bottom. Its
// initialisation builds the label and succeeds. The show only names the call in the log for now;
// the payout show comes with the piggy bank's own step.
#include "fx/BaseFx.h"

class CustomLabel;

class PayPiggyBankFx : public BaseFx {
public:
    // The continue label's font size and its height above the visible bottom.
    static constexpr float kContinueFontSize = 40.f;
    static constexpr float kContinueBottomOffset = 100.f;

    static PayPiggyBankFx* create();
    bool init() override;
    const char* typeName() const override { return "PayPiggyBankFx"; }

    void RunShowPayPiggyBankFx(int amount) override;

    CustomLabel* getContinueLabel() const { return m_pContinueLabel; }

private:
    CustomLabel* m_pContinueLabel = nullptr;  // a child of this overlay
};
