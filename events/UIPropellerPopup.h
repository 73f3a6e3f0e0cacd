#pragma once
// The propeller event.
//
// Popup POPUP_PROPELLER of the popup manager, which makes it once and keeps it. A tap outside it never closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIPropellerPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_PROPELLER;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIPropellerPopup();
    const char* typeName() const override { return "UIPropellerPopup"; }

    // Whether the popup's next show hands out the reached reward; set by the side ring's full fill.
    void setisReward(bool reward) { m_bIsReward = reward; }
    bool getisReward() const { return m_bIsReward; }

private:
    bool m_bIsReward = false;
};
