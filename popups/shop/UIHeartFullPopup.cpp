#include "popups/shop/UIHeartFullPopup.h"

UIHeartFullPopup::UIHeartFullPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
