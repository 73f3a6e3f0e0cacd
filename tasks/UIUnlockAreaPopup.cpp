#include "tasks/UIUnlockAreaPopup.h"

UIUnlockAreaPopup::UIUnlockAreaPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
