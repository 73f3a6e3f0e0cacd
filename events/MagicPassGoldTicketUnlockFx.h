#pragma once
// Overlay 9: the magic pass's gold track being unlocked.
//
// Made without arguments; its initialisation loads the two pass sheets when they are not loaded
// (a sheet that does not load is logged; the overlay is still made) and succeeds. The show only
// names the call in the log for now (no tagged action); the unlock show comes with the magic
// pass's own step.
#include "fx/BaseFx.h"

class MagicPassGoldTicketUnlockFx : public BaseFx {
public:
    static constexpr const char* kSheets[] = {"Img/popup/popup_premiumpass_01.plist",
                                              "Img/popup/popup_premiumpass_02.plist"};

    static MagicPassGoldTicketUnlockFx* create();
    bool init() override;
    const char* typeName() const override { return "MagicPassGoldTicketUnlockFx"; }

    void RunMagicPassTicketUnlockFx() override;
};
