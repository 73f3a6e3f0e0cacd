#include "popups/shop/UIHeartLackPopup.h"

UIHeartLackPopup::UIHeartLackPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
