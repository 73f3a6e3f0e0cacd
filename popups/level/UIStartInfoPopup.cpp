#include "popups/level/UIStartInfoPopup.h"

UIStartInfoPopup::UIStartInfoPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

void UIStartInfoPopup::RunShowAction() {
    m_eCloseType = CLOSE_TYPE_NONE;
    UIStandardPopup::RunShowAction();
}
