#include "events/UIMagicPassGuidePopup.h"

UIMagicPassGuidePopup::UIMagicPassGuidePopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
