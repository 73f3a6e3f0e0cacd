#include "popups/level/UISuccessPopup.h"

// A tap outside never closes this popup.
UISuccessPopup::UISuccessPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
