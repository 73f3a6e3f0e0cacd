#include "tasks/UINewAreaPopup.h"

UINewAreaPopup::UINewAreaPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
