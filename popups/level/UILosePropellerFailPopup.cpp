#include "popups/level/UILosePropellerFailPopup.h"

// A tap outside never closes this popup.
UILosePropellerFailPopup::UILosePropellerFailPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
