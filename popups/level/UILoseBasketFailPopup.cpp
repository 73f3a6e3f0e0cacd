#include "popups/level/UILoseBasketFailPopup.h"

// A tap outside never closes this popup.
UILoseBasketFailPopup::UILoseBasketFailPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
