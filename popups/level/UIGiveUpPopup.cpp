#include "popups/level/UIGiveUpPopup.h"

UIGiveUpPopup::UIGiveUpPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
