#pragma once
// Buying the magic pass's gold ticket.
//
// Popup POPUP_MAGIC_PASS_BUY of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIMagicPassBuyPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_MAGIC_PASS_BUY;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIMagicPassBuyPopup();
    const char* typeName() const override { return "UIMagicPassBuyPopup"; }
};
