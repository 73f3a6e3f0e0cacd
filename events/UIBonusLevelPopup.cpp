#include "events/UIBonusLevelPopup.h"

UIBonusLevelPopup::UIBonusLevelPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
