// Popup POPUP_LOSE_PROPELLER_FAIL: the out-of-moves pair's propeller warning
// (see UILosePropellerFailPopup.h).
#include "popups/level/UILosePropellerFailPopup.h"

UILosePropellerFailPopup::UILosePropellerFailPopup()
    : UILoseEventPopup(LOSE_PAIR_OUT_OF_MOVES, LOSE_EVENT_PROPELLER) {}

void UILosePropellerFailPopup::changePropellerImg() {
    DataInfo::tagPROPELLEREVENTPERIOD* period = currentPropellerPeriod();
    // The period is asked for at each call and not kept, so the picture follows the period that is
    // current at that moment.
    if (!period) return;
    setCenterFrame(PropellerFrameForKind(period->nCondition), kPropellerPictureScale);
}
