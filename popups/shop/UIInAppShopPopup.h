#pragma once
// The coin shop.
//
// Popup POPUP_IN_APP_SHOP of the popup manager, which makes it once and keeps it. A tap outside it never closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIInAppShopPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_IN_APP_SHOP;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIInAppShopPopup();
    const char* typeName() const override { return "UIInAppShopPopup"; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_HIDE_ALL_NOT_UPPER_UI; }
};
