#include "tasks/UITaskPopup.h"

UITaskPopup::UITaskPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

bool UITaskPopup::setInfoBeforeShowAction() {
    // The task rows decide this per show once they exist; until then an outside tap closes.
    setCanOutSideCollison(true);
    return UIStandardPopup::setInfoBeforeShowAction();
}
