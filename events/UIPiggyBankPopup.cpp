#include "events/UIPiggyBankPopup.h"

// A tap outside never closes this popup.
UIPiggyBankPopup::UIPiggyBankPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}
