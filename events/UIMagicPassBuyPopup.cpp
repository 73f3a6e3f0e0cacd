#include "events/UIMagicPassBuyPopup.h"

UIMagicPassBuyPopup::UIMagicPassBuyPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
