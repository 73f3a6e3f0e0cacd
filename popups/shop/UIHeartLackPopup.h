#pragma once
// The heart shortage popup.
//
// Popup POPUP_HEART_LACK of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIHeartLackPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_HEART_LACK;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIHeartLackPopup();
    const char* typeName() const override { return "UIHeartLackPopup"; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_HIDE_ALL_NOT_UPPER_UI; }
};
