#pragma once
// Popup 11, buying three pieces of one in-game item for coins. The board's item bar opens it for
// an item whose stock is 0, after telling it which one (SetItemIndex).
//
// Popup POPUP_BUY_ITEM of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it. The board holds the title (text 30), the goods panel with one picture per item,
// the "x3" count, the buy button with its coin picture and price, the close button and the body
// (text 31).
//
// Invariants:
// - the item index is always 0 to 3 (0 until set): a value outside is refused (logged) and the one
//   held stays, so it always indexes the price table and the pictures;
// - every node carries tag 0 but the goods pictures, tagged index + 1; a show shows only the nodes
//   tagged 0 or the held index + 1, so exactly one goods picture shows;
// - a purchase adds the pieces first, then spends the price, then closes; too few coins add and
//   spend nothing: the to-shop flag is set, the popup closes keeping its place and the coin shop
//   opens above it;
// - the to-shop flag is the closing marker: cleared at every show, set only on the way to the
//   shop; a close with it set leaves the HUD, the dark back and the coin button to the shop;
// - while open the coin HUD button's subtree sits at global z 1, above the dark back; a close
//   without the flag puts it back at 0, turns the dark back off and brings the board's HUD back.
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

class UIBuyItemPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BUY_ITEM;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The in-game items the popup sells, 0 to 3.
    static constexpr int kItemCount = 4;
    // Pieces added by one purchase.
    static constexpr int kPiecesPerPurchase = 3;

    UIBuyItemPopup();
    const char* typeName() const override { return "UIBuyItemPopup"; }

    // The start-popup sheet (on every build), the base, the board and the layout, then the title,
    // goods panel, goods pictures with the count, buy button with coin picture and price, close
    // button and body. False (logged) when a step fails.
    bool init() override;

    // The in-game item to sell (0 to 3), set before the popup opens; 0 until the first call.
    // Another value is refused (logged) and the index held stays.
    void SetItemIndex(int index);
    int getItemIndex() const { return m_nItemIndex; }
    // The price in coins of item `index`; 0 for an index outside 0 to 3.
    int getPrice(int index) const;
    // True from a coin-short tap on the buy button until the next show.
    bool isGoingToShop() const { return m_bToShop; }

    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    // The buy and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // Ends the first show, puts the title at its place, shows the nodes tagged 0 and the held
    // item's picture and sets the price; true.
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
    // The closing marker is the to-shop flag.
    void resetCloseMarker() override { m_bToShop = false; }
    bool closesPlainly() const override { return !m_bToShop; }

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

    // Coins per purchase of each item.
    const std::array<int, kItemCount> m_arrPrice;
    int m_nItemIndex = 0;
    bool m_bToShop = false;

    platform::SpriteNode* m_pGoodsPanel = nullptr;
    std::array<platform::SpriteNode*, kItemCount> m_arrGoodsPicture{};
    CustomLabel* m_pCountLabel = nullptr;
    platform::ui::PushButton* m_pBuyButton = nullptr;
    platform::ui::PushButton* m_pCoinPicture = nullptr;
    CustomLabel* m_pPriceLabel = nullptr;
    CustomLabel* m_pBodyLabel = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
};
