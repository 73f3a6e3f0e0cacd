#pragma once
// The warning that stopping after running out of moves loses the blocks collected for the
// propeller event: stay buys five moves for 300 coins (the coin shop with fewer); exit opens the
// level start popup unless another warning of this failure is still queued.
//
// Popup POPUP_LOSE_PROPELLER_FAIL of the popup manager, which makes it once and keeps it;
// a queued home event opens it. The design, the show, the touches and the closes are
// UILoseEventPopup's; this class names the pair and the event and changes the centre picture.
// A tap outside it never closes it.
// Invariant: without a current propeller period the centre picture is left as it stands.
#include "popups/level/UILoseEventPopup.h"
#include "ui/UIManager.h"

class UILosePropellerFailPopup : public UILoseEventPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_LOSE_PROPELLER_FAIL;

    UILosePropellerFailPopup();
    const char* typeName() const override { return "UILosePropellerFailPopup"; }

    // Shows the picture of the block kind the current propeller period asks for, at scale 0.9; with
    // no current period, or a kind without a picture, the picture stays as it is.
    void changePropellerImg();

protected:
    void changeCenterImg() override { changePropellerImg(); }
};
