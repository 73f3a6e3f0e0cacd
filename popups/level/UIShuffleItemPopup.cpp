#include "popups/level/UIShuffleItemPopup.h"

UIShuffleItemPopup::UIShuffleItemPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
