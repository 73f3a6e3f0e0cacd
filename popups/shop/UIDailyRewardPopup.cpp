#include "popups/shop/UIDailyRewardPopup.h"

UIDailyRewardPopup::UIDailyRewardPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
