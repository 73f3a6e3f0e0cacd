#include "popups/shop/UIBuyItemPopup.h"

UIBuyItemPopup::UIBuyItemPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
