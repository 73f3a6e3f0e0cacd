#pragma once
// Popup 10, buying three pieces of one start booster for coins. The level start popup opens it
// for a booster whose stock is 0, after telling it which one (SetBoosterIndex).
//
// Popup POPUP_BUY_BOOSTER of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it. The board holds the title (text 30), the goods panel with one picture per
// booster, the "x3" count, the buy button with its coin picture and price, the close button and the
// body (text 31).
//
// Invariants:
// - the booster index is always 0 to 2 (0 until set): a value outside is refused (logged) and the
//   one held stays, so it always indexes the price table and the pictures;
// - every node carries tag 0 but the goods pictures, tagged index + 1; a show shows only the nodes
//   tagged 0 or the held index + 1, so exactly one goods picture shows;
// - a purchase adds the pieces first, then spends the price, then closes; too few coins add and
//   spend nothing: the popup closes keeping its place and the coin shop opens above it;
// - while open the coin HUD button's subtree sits at global z 1, above the dark back; both closes
//   put it back at 0 and leave the HUD mode and the dark back to the level start popup beneath.
#include <array>

#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIBuyBoosterPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BUY_BOOSTER;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The start boosters on sale: 0 rocket, 1 bomb, 2 special block.
    static constexpr int kBoosterCount = 3;
    // Pieces added by one purchase.
    static constexpr int kPiecesPerPurchase = 3;

    UIBuyBoosterPopup();
    const char* typeName() const override { return "UIBuyBoosterPopup"; }

    // The start-popup sheet (on every build), the base, the board and the layout, then the title,
    // goods panel, goods pictures with the count, buy button with coin picture and price, close
    // button and body. False (logged) when a step fails.
    bool init() override;

    // The booster to sell (0 to 2), set before the popup opens; 0 until the first call. Another
    // value is refused (logged) and the index held stays.
    void SetBoosterIndex(int index);
    int getBoosterIndex() const { return m_nBoosterIndex; }
    // The price in coins of booster `index`; 0 for an index outside 0 to 2.
    int getPrice(int index) const;

    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    // The buy and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // Ends the first show, puts the title at its place, shows the nodes tagged 0 and the held
    // booster's picture and sets the price; true.
    bool setInfoBeforeShowAction() override;

    // For tests.
    platform::SpriteNode* getGoodsPanel() const { return m_pGoodsPanel; }
    platform::SpriteNode* getGoodsPicture(int index) const;
    CustomLabel* getCountLabel() const { return m_pCountLabel; }
    platform::ui::PushButton* getBuyButton() const { return m_pBuyButton; }
    platform::ui::PushButton* getCoinPicture() const { return m_pCoinPicture; }
    CustomLabel* getPriceLabel() const { return m_pPriceLabel; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_SHOW_UPPER; }

private:
    // The builders, in build order; each false (logged) when its pictures or labels cannot be made.
    bool initTitle();
    bool initGoodsPanel();
    bool initGoodsPictures();
    bool initBuyButton();
    bool initCloseButton();
    bool initBody();
    // The buy button's work after its sound: the purchase, or the way to the coin shop.
    void buy();

    // Coins per purchase of each booster.
    const std::array<int, kBoosterCount> m_arrPrice;
    int m_nBoosterIndex = 0;

    platform::SpriteNode* m_pGoodsPanel = nullptr;
    std::array<platform::SpriteNode*, kBoosterCount> m_arrGoodsPicture{};
    CustomLabel* m_pCountLabel = nullptr;
    platform::ui::PushButton* m_pBuyButton = nullptr;
    platform::ui::PushButton* m_pCoinPicture = nullptr;
    CustomLabel* m_pPriceLabel = nullptr;
    CustomLabel* m_pBodyLabel = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
};
