// Popup POPUP_LOSE_PROPELLER_GIVE_UP: the give-up pair's propeller warning
// (see UILosePropellerGiveUpPopup.h).
#include "popups/level/UILosePropellerGiveUpPopup.h"

UILosePropellerGiveUpPopup::UILosePropellerGiveUpPopup()
    : UILoseEventPopup(LOSE_PAIR_GIVE_UP, LOSE_EVENT_PROPELLER) {}

void UILosePropellerGiveUpPopup::changePropellerImg() {
    // Asked for anew at each call, so a popup kept since an earlier period still takes its picture
    // from the period current now.
    DataInfo::tagPROPELLEREVENTPERIOD* period = currentPropellerPeriod();
    if (!period) return;
    setCenterFrame(PropellerFrameForKind(period->nCondition), kPropellerPictureScale);
}
