#pragma once
// Overlay 9: the magic pass's gold track unlocked once the gold ticket is obtained. A show turns
// the HUD's front dark back on at once, makes the shared padlock (MagicPassLockFx) and the label
// "Unlock unlock", pops both in, opens the lock (CBOpenLockPD), shrinks both away and ends with
// finishAction, which turns the front dark back off and empties the overlay: 1.45 s in all.
//
// Made without arguments; its initialisation loads the two pass sheets when they are not loaded
// (a sheet that does not load is logged; the overlay is still made) and succeeds.
//
// Invariants: those of MagicPassLockFx; every show ends in finishAction kShowLength after the
// call, with or without the lock's skeleton (without it the label's steps carry the end, and
// without the label too the overlay waits out the same length), so the front dark back never
// stays on.
#include "fx/MagicPassLockFx.h"

class MagicPassGoldTicketUnlockFx : public MagicPassLockFx {
public:
    static constexpr const char* kSheets[] = {"Img/popup/popup_premiumpass_01.plist",
                                              "Img/popup/popup_premiumpass_02.plist"};
    // The label: its fixed text, font size, width it is fitted to and place as parts of the
    // visible size from the visible origin.
    static constexpr const char* kLabelText = "Unlock unlock";
    static constexpr float kLabelFontSize = 50.f;
    static constexpr float kLabelMaxWidth = 300.f;
    static constexpr float kLabelPlaceX = 0.5f;
    static constexpr float kLabelPlaceY = 0.3f;

    static MagicPassGoldTicketUnlockFx* create();
    bool init() override;
    const char* typeName() const override { return "MagicPassGoldTicketUnlockFx"; }

    void RunMagicPassTicketUnlockFx() override;

    // The opening step of the lock's show: the shared opening.
    void CBOpenLockPD();
};
