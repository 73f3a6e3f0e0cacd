#include "events/UIBasketPopup.h"

// A tap outside never closes this popup.
UIBasketPopup::UIBasketPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
