#include "popups/shop/UIInAppShopPopup.h"

// A tap outside never closes this popup.
UIInAppShopPopup::UIInAppShopPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
