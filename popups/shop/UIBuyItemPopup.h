#pragma once
// Popup 11, buying three pieces of one in-game item for coins. The board's item bar opens it for
// an item whose stock is 0, after telling it which one (SetItemIndex).
//
// Popup POPUP_BUY_ITEM of the popup manager, which makes it once and keeps it. The layout, the
// show, the purchase and the coin button's z are UIBuyGoodsPopup's; this class holds the item
// table, the to-shop flag and its closes with the board's HUD.
//
// Invariants:
// - the item index is always 0 to 3 (0 until set): a value outside is refused (logged) and the one
//   held stays, so it always indexes the price table and the pictures;
// - the to-shop flag is the closing marker: cleared at every show, set only on the way to the
//   shop; a close with it set leaves the HUD, the dark back and the coin button to the shop;
// - a close without the flag puts the coin button back at 0, turns the dark back off and brings
//   the board's HUD back (modes 12 then 3; a tap outside sets mode 3 only).
#include "popups/shop/UIBuyGoodsPopup.h"

class UIBuyItemPopup : public UIBuyGoodsPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BUY_ITEM;
    // The in-game items the popup sells, 0 to 3.
    static constexpr int kItemCount = 4;

    UIBuyItemPopup();
    const char* typeName() const override { return "UIBuyItemPopup"; }

    // The in-game item to sell (0 to 3), set before the popup opens; 0 until the first call.
    // Another value is refused (logged) and the index held stays.
    void SetItemIndex(int index) { setGoodsIndex(index); }
    int getItemIndex() const { return goodsIndex(); }
    // True from a coin-short tap on the buy button until the next show.
    bool isGoingToShop() const { return m_bToShop; }

protected:
    // The closing marker is the to-shop flag; the common show clears it.
    void resetCloseMarker() override { m_bToShop = false; }
    bool closesPlainly() const override { return !m_bToShop; }
    void onShortOfCoins() override { m_bToShop = true; }
    // The board's HUD back, unless the popup closes for the coin shop.
    void onClose(bool outside) override;

private:
    bool m_bToShop = false;
};
