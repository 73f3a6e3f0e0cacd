#include "popups/level/UILosePropellerGiveUpPopup.h"

// A tap outside never closes this popup.
UILosePropellerGiveUpPopup::UILosePropellerGiveUpPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
