#pragma once
// The level start popup (hearts and start boosters).
//
// Popup POPUP_START_INFO of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIStartInfoPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_START_INFO;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIStartInfoPopup();
    const char* typeName() const override { return "UIStartInfoPopup"; }

    // How the popup closes; reset to CLOSE_TYPE_NONE at every show.
    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NONE = 0,
        // A rewarded video granted the start with an ad.
        CLOSE_TYPE_START_WITH_ADS = 2,
    };
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }
    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }

    void RunShowAction() override;

private:
    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NONE;
};
