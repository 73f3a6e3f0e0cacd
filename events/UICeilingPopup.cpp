#include "events/UICeilingPopup.h"

// A tap outside never closes this popup.
UICeilingPopup::UICeilingPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
