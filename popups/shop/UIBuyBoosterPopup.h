#pragma once
// Popup 10, buying three pieces of one start booster for coins. The level start popup opens it
// for a booster whose stock is 0, after telling it which one (SetBoosterIndex).
//
// Popup POPUP_BUY_BOOSTER of the popup manager, which makes it once and keeps it. The layout, the
// show, the purchase and the common closes are UIBuyGoodsPopup's; this class holds the booster
// table and what is the booster popup's own.
//
// Invariants:
// - the booster index is always 0 to 2 (0 until set): a value outside is refused (logged) and the
//   one held stays, so it always indexes the price table and the pictures;
// - after a purchase (pieces added, price spent, popup closed) the level start popup beneath plays
//   the bought boosters' flight into its button;
// - both closes put the coin HUD button back at z 0 and leave the HUD mode and the dark back to
//   the level start popup beneath.
#include "popups/shop/UIBuyGoodsPopup.h"

class UIBuyBoosterPopup : public UIBuyGoodsPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BUY_BOOSTER;
    // The start boosters on sale: 0 rocket, 1 bomb, 2 special block.
    static constexpr int kBoosterCount = 3;

    UIBuyBoosterPopup();
    const char* typeName() const override { return "UIBuyBoosterPopup"; }

    // The booster to sell (0 to 2), set before the popup opens; 0 until the first call. Another
    // value is refused (logged) and the index held stays.
    void SetBoosterIndex(int index) { setGoodsIndex(index); }
    int getBoosterIndex() const { return goodsIndex(); }

protected:
    // The level start popup's flight of the three bought boosters.
    void onBought(UIManager& ui) override;
};
