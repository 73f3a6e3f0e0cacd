// The buy-item popup (see UIBuyItemPopup.h): the item table and the closes that bring the board's
// HUD back.
//
// Invariants kept here: the table holds kItemCount prices and pictures, one per in-game item; a
// close for the coin shop touches neither the HUD mode, the dark back nor the coin button. The item
// bar shows the new stock once the close brings the board's HUD back.
#include "popups/shop/UIBuyItemPopup.h"

namespace {

// The in-game items on sale: price in coins and picture of each, and the pictures' scale.
constexpr int kPrices[UIBuyItemPopup::kItemCount] = {1500, 3000, 5000, 2000};
constexpr const char* kGoodsFrames[UIBuyItemPopup::kItemCount] = {"a_icon_item_01.png", "a_icon_item_02.png",
                                                                  "a_icon_item_12.png", "a_icon_item_04.png"};
constexpr float kGoodsScale = 0.7f;

}  // namespace

void UIBuyItemPopup::onClose(bool outside) {
    // On the way to the coin shop the shop takes the HUD, the dark back and the coin button over;
    // a tap outside is never on that way.
    if (!outside && !closesPlainly()) return;
    UIBuyGoodsPopup::onClose(outside);
    showBackBG(false);
    // From the close button everything is hidden first, then the board's HUD shown again.
    if (!outside) setHudMode(HUD_MODE_HIDE_ALL);
    setHudMode(HUD_MODE_PLAY_GAME);
}

UIBuyItemPopup::UIBuyItemPopup()
    : UIBuyGoodsPopup(Goods(kPrices, kGoodsFrames, kGoodsScale, UserSaveData::INGAME_ITEM_INFO,
                            &DataInfo::AddInGameItemCount, "item", "UIBuyItemPopup::SetItemIndex: no in-game item ")) {}
