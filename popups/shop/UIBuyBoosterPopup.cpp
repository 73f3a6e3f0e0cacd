#include "popups/shop/UIBuyBoosterPopup.h"

UIBuyBoosterPopup::UIBuyBoosterPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
