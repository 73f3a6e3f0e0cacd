#include "events/UICeilingGuidePopup.h"

UICeilingGuidePopup::UICeilingGuidePopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
