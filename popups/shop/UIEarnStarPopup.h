#pragma once
// The star shortage popup.
//
// Popup POPUP_EARN_STAR of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIEarnStarPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_EARN_STAR;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIEarnStarPopup();
    const char* typeName() const override { return "UIEarnStarPopup"; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_HIDE_ALL_NOT_UPPER_UI; }
};
