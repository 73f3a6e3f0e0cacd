#pragma once
// The warning that giving up loses the blocks collected for the propeller event: stay returns to
// the level; exit on the last warning of the chain goes home.
//
// Popup POPUP_LOSE_PROPELLER_GIVE_UP of the popup manager, which makes it once and keeps it;
// a queued home event opens it. The design, the show, the touches and the closes are
// UILoseEventPopup's; this class names the pair and the event and changes the centre picture.
// A tap outside it never closes it.
// Invariant: without a current propeller period the centre picture is left as it stands.
#include "popups/level/UILoseEventPopup.h"
#include "ui/UIManager.h"

class UILosePropellerGiveUpPopup : public UILoseEventPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_LOSE_PROPELLER_GIVE_UP;

    UILosePropellerGiveUpPopup();
    const char* typeName() const override { return "UILosePropellerGiveUpPopup"; }

    // Shows the picture of the block kind the current propeller period asks for, at scale 0.9; with
    // no current period, or a kind without a picture, the picture stays as it is.
    void changePropellerImg();

protected:
    void changeCenterImg() override { changePropellerImg(); }
};
