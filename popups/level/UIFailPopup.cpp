#include "popups/level/UIFailPopup.h"

// A tap outside never closes this popup.
UIFailPopup::UIFailPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
