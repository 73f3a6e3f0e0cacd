#include "popups/shop/UIEarnStarPopup.h"

UIEarnStarPopup::UIEarnStarPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
