#pragma once
// The popup of full hearts.
//
// Popup POPUP_HEART_FULL of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIHeartFullPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_HEART_FULL;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIHeartFullPopup();
    const char* typeName() const override { return "UIHeartFullPopup"; }
};
