#include "popups/level/UILoseBasketGiveUpPopup.h"

// A tap outside never closes this popup.
UILoseBasketGiveUpPopup::UILoseBasketGiveUpPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
