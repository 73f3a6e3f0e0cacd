#pragma once
// The daily rewarded videos event.
//
// Popup POPUP_ADS_EVENT of the popup manager, which makes it once and keeps it. A tap outside it never closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class UIAdsEventPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_ADS_EVENT;
    static constexpr const char* kBoardFrame = "a_board.png";

    UIAdsEventPopup();
    const char* typeName() const override { return "UIAdsEventPopup"; }

    // After a watched video: counts one more watched ad, fills the gauge, closes the popup and
    // runs its reward. The daily-ads event fills this in; until then it only logs.
    void GaugeAction();
};
