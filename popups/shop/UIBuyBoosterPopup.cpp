// The buy-booster popup (see UIBuyBoosterPopup.h): the booster table and the flight the level
// start popup plays after a purchase.
//
// Invariants kept here: the table holds kBoosterCount prices and pictures, one per start booster;
// the flight runs only after the purchase is written and the popup closed.
#include "popups/shop/UIBuyBoosterPopup.h"

#include "platform/log.h"
#include "popups/level/UIStartInfoPopup.h"

namespace {

// The boosters on sale: price in coins and picture of each, and the pictures' scale.
constexpr int kPrices[UIBuyBoosterPopup::kBoosterCount] = {1000, 1500, 2500};
constexpr const char* kGoodsFrames[UIBuyBoosterPopup::kBoosterCount] = {"icon_block_hor.png", "icon_block_bomb.png",
                                                                         "icon_block_spe.png"};
constexpr float kGoodsScale = 1.5f;

}  // namespace

UIBuyBoosterPopup::UIBuyBoosterPopup()
    : UIBuyGoodsPopup(Goods(kPrices, kGoodsFrames, kGoodsScale, UserSaveData::BOOSTER_INFO,
                            &DataInfo::AddBoosterCount, "booster",
                            "UIBuyBoosterPopup::SetBoosterIndex: no booster ")) {}

void UIBuyBoosterPopup::onBought(UIManager& ui) {
    auto* start = dynamic_cast<UIStartInfoPopup*>(ui.FindPopup(POPUP_START_INFO));
    if (!start) {
        platform::log("UIBuyBoosterPopup: no level start popup to show booster %d's purchase", goodsIndex());
        return;
    }
    start->RunActionBuyBooster(goodsIndex());
}
