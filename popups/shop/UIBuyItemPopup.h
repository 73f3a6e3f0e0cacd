#pragma once
// Buying an in-game item with coins.
//
// Popup POPUP_BUY_ITEM of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature. It records the item it is told to sell.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIBuyItemPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BUY_ITEM;
    static constexpr const char* kBoardFrame = "a_board.png";

    // The in-game items the popup sells, 0 to 3.
    static constexpr int kItemCount = 4;

    UIBuyItemPopup();
    const char* typeName() const override { return "UIBuyItemPopup"; }

    // The in-game item to sell (0 to 3), set before the popup opens; -1 until the first. Another
    // index is refused (logged) and the one recorded stays. For now it is only recorded: the sale
    // comes with the popup's own contents.
    void SetItemIndex(int index);
    int getItemIndex() const { return m_nItemIndex; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_SHOW_UPPER; }

private:
    int m_nItemIndex = -1;
};
