// Popup POPUP_LOSE_BASKET_GIVE_UP: the give-up pair's basket warning
// (see UILoseBasketGiveUpPopup.h).
#include "popups/level/UILoseBasketGiveUpPopup.h"

UILoseBasketGiveUpPopup::UILoseBasketGiveUpPopup()
    : UILoseEventPopup(LOSE_PAIR_GIVE_UP, LOSE_EVENT_BASKET) {}

void UILoseBasketGiveUpPopup::changeBasketImg() {
    m_nBasketStack = currentBasketStack();
    setCenterFrame(BasketFrameForStack(m_nBasketStack), kBasketPictureScale);
}
