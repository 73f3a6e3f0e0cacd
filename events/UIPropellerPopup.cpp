#include "events/UIPropellerPopup.h"

// A tap outside never closes this popup.
UIPropellerPopup::UIPropellerPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
