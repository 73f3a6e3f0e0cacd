#pragma once
// Buying an in-game item with coins.
//
// Popup POPUP_BUY_ITEM of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIBuyItemPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BUY_ITEM;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIBuyItemPopup();
    const char* typeName() const override { return "UIBuyItemPopup"; }
};
