// Popup POPUP_LOSE_BASKET_FAIL: the out-of-moves pair's basket warning
// (see UILoseBasketFailPopup.h).
#include "popups/level/UILoseBasketFailPopup.h"

UILoseBasketFailPopup::UILoseBasketFailPopup()
    : UILoseEventPopup(LOSE_PAIR_OUT_OF_MOVES, LOSE_EVENT_BASKET) {}

void UILoseBasketFailPopup::changeBasketImg() {
    m_nBasketStack = currentBasketStack();
    setCenterFrame(BasketFrameForStack(m_nBasketStack), kBasketPictureScale);
}
