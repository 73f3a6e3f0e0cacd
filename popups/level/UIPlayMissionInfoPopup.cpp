#include "popups/level/UIPlayMissionInfoPopup.h"

// A tap outside never closes this popup.
UIPlayMissionInfoPopup::UIPlayMissionInfoPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
