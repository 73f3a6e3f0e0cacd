#pragma once
// Overlay 10: the start-booster draw a rewarded video grants at the level start.
//
// For now the overlay has no reveal of its own: it puts the HUD away under the dark back, draws
// two start boosters and puts one of each in use (the stock is not touched), then takes the dark
// back away, sets the board's HUD mode and starts the next level. The reveal comes with the
// overlays' own step.
#include "fx/BaseFx.h"

class AdsBoosterFx : public BaseFx {
public:
    // How many boosters the video grants, and the booster kinds they are drawn from (0 to 2).
    static constexpr int kDraws = 2;
    static constexpr int kFirstBooster = 0;
    static constexpr int kLastBooster = 2;

    static AdsBoosterFx* create();
    const char* typeName() const override { return "AdsBoosterFx"; }

    void RunShowAdsBoosterFx() override;
};
