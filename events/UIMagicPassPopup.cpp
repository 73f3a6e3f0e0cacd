#include "events/UIMagicPassPopup.h"

// A tap outside never closes this popup.
UIMagicPassPopup::UIMagicPassPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
