#include "popups/shop/UIExitGamePopup.h"

UIExitGamePopup::UIExitGamePopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
