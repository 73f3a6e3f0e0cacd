// The buy-item popup: its board and the item it is told to sell.
#include "popups/shop/UIBuyItemPopup.h"

#include "platform/log.h"

UIBuyItemPopup::UIBuyItemPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

void UIBuyItemPopup::SetItemIndex(int index) {
    if (index < 0 || index >= kItemCount) {
        platform::log("UIBuyItemPopup::SetItemIndex: no in-game item %d", index);
        return;
    }
    m_nItemIndex = index;
}
