#include "events/UIAdsEventPopup.h"

#include "platform/log.h"

// A tap outside never closes this popup.
UIAdsEventPopup::UIAdsEventPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {}

void UIAdsEventPopup::GaugeAction() { platform::log("[UIAdsEventPopup] GaugeAction"); }
