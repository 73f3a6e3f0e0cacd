#include "popups/shop/UISpecialPackPopup.h"

UISpecialPackPopup::UISpecialPackPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
