#include "tasks/UIAreaPopup.h"

// A tap outside never closes this popup.
UIAreaPopup::UIAreaPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
