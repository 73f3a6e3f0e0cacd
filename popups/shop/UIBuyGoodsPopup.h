#pragma once
// The common body of the popups that sell three pieces of one kind of goods for coins (popup 10,
// start boosters; popup 11, in-game items). Each popup passes its own goods table (prices,
// pictures, picture scale, how many kinds, how to add the pieces) and overrides small hooks for
// what it does after a purchase, on the way to the coin shop and on its closes.
//
// The board holds the title (text 30), the goods panel with one picture per kind, the "x3" count,
// the buy button with its coin picture and price, the close button and the body (text 31). A tap
// outside the board closes the popup.
//
// Invariants:
// - the held index is always inside the table (0 until set): a value outside is refused (logged)
//   and the one held stays, so it always indexes the prices and the pictures;
// - every node carries tag 0 but the goods pictures, tagged index + 1; a show shows only the nodes
//   tagged 0 or the held index + 1, so exactly one goods picture shows;
// - a purchase adds the pieces first, then spends the price, then closes, and only then runs the
//   popup's after-purchase hook; too few coins add and spend nothing: the popup closes keeping its
//   place and the coin shop opens above it;
// - while open the coin HUD button's subtree sits at global z 1, above the dark back; the common
//   closes put it back at 0 and leave the HUD mode and the dark back alone.
#include <array>
#include <cstddef>

#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIBuyGoodsPopup : public UIStandardPopup {
public:
    static constexpr const char* kBoardFrame = "a_board.png";
    // Pieces added by one purchase.
    static constexpr int kPiecesPerPurchase = 3;
    // The most kinds of goods one popup sells.
    static constexpr int kMaxGoodsCount = 4;

    // The start-popup sheet (on every build), the base, the board and the layout, then the title,
    // goods panel, goods pictures with the count, buy button with coin picture and price, close
    // button and body. False (logged) when a step fails.
    bool init() override;

    // The price in coins of goods `index`; 0 for an index outside the table.
    int getPrice(int index) const;

    void RunShowAction() override;
    // Both put the coin button back at z 0 (onClose), then run the hide action.
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    // The buy and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // Ends the first show, puts the title at its place, shows the nodes tagged 0 and the held
    // goods' picture and sets the price; true.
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
    // One popup's goods. The arrays hold `count` entries (at most kMaxGoodsCount, checked when the
    // table is made from them) and live for the run; the texts are the popup's own words in its
    // log lines.
    struct Goods {
        template <std::size_t N>
        constexpr Goods(const int (&prices_)[N], const char* const (&frames_)[N], float scale_,
                        UserSaveData::eDATA_INFO topic_, void (DataInfo::*addPieces_)(int, int), const char* kind_,
                        const char* refusedIndexLog_)
            : count(static_cast<int>(N)), prices(prices_), frames(frames_), scale(scale_), topic(topic_),
              addPieces(addPieces_), kind(kind_), refusedIndexLog(refusedIndexLog_) {
            static_assert(N >= 1 && N <= static_cast<std::size_t>(kMaxGoodsCount), "1 to kMaxGoodsCount kinds");
        }
        int count;                            // kinds on sale: indices 0 to count - 1
        const int* prices;                    // coins per purchase of each kind
        const char* const* frames;            // the picture of each kind
        float scale;                          // the pictures' scale
        UserSaveData::eDATA_INFO topic;       // the save topic holding the stock
        void (DataInfo::*addPieces)(int kind, int amount);  // adds to the stock of one kind
        const char* kind;                     // "booster", "item": the goods in log lines
        const char* refusedIndexLog;          // the setter's line for an index outside, before it
    };

    explicit UIBuyGoodsPopup(const Goods& goods);

    eHUD_MOD showHudMode() const override { return HUD_MODE_SHOW_UPPER; }

    // The setter's work: stores `index` when it is inside the table; otherwise logs the table's
    // refusal line with the value and keeps the index held. True when stored.
    bool setGoodsIndex(int index);
    int goodsIndex() const { return m_nIndex; }

    // ---- the hooks -----------------------------------------------------------------------------
    // After a purchase, once the pieces are added, the price spent and the popup closed.
    virtual void onBought(UIManager& ui) { (void)ui; }
    // On a coin-short tap, before the popup closes for the coin shop.
    virtual void onShortOfCoins() {}
    // The HUD work of a close before the hide action (`outside`: a tap outside the board): here
    // the coin button goes back to z 0.
    virtual void onClose(bool outside);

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
    bool isGoodsIndex(int index) const { return index >= 0 && index < m_goods.count; }

    const Goods m_goods;  // a copy: the arrays it points to live for the run
    int m_nIndex = 0;

    platform::SpriteNode* m_pGoodsPanel = nullptr;
    std::array<platform::SpriteNode*, kMaxGoodsCount> m_arrGoodsPicture{};
    CustomLabel* m_pCountLabel = nullptr;
    platform::ui::PushButton* m_pBuyButton = nullptr;
    platform::ui::PushButton* m_pCoinPicture = nullptr;
    CustomLabel* m_pPriceLabel = nullptr;
    CustomLabel* m_pBodyLabel = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
};
