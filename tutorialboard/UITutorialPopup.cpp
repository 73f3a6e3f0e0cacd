#include "tutorialboard/UITutorialPopup.h"

// A tap outside never closes this popup.
UITutorialPopup::UITutorialPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
