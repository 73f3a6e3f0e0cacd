#include "popups/shop/UIHeartInfPopup.h"

UIHeartInfPopup::UIHeartInfPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
