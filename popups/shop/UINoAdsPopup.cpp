#include "popups/shop/UINoAdsPopup.h"

// A tap outside never closes this popup.
UINoAdsPopup::UINoAdsPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
