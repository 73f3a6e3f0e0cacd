#pragma once
// Overlay 4: the piggy bank saving the coins of a won level.
//
// For now the overlay has no show of its own: it names the call in the log and opens the success
// popup (popup 2), as the saving show does when it ends, so that a won level past the piggy
// bank's open level still reaches its result. The show comes with the overlays' own step.
#include "fx/BaseFx.h"

class SaveCoinFx : public BaseFx {
public:
    static SaveCoinFx* create();
    const char* typeName() const override { return "SaveCoinFx"; }

    void RunShowSaveCoinFx() override;
};
