#pragma once
// The task list of the current room.
//
// Popup POPUP_TASK of the popup manager, which makes it once and keeps it. Whether a tap outside its board closes it is decided anew at each show.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UITaskPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_TASK;
    static constexpr const char* kBoardFrame = "a_board.png";

    UITaskPopup();
    const char* typeName() const override { return "UITaskPopup"; }

    bool setInfoBeforeShowAction() override;
};
