#include "events/UIBeginnersPackPopup.h"

UIBeginnersPackPopup::UIBeginnersPackPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}
