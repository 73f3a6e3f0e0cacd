#pragma once
// The progress gauges on the side feature plates, made by their image factories.
#include "ui/UIBaseBtn.h"

// The propeller event (HUD id 26).
class UIPropellerGauge : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIPropellerGauge)
};

// The magic pass (HUD id 30).
class UIMagicPassGauge : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIMagicPassGauge)
};

// The special basket (HUD id 33).
class UISpecialBasketGauge : public UIBaseBtn {
    UIBASEBTN_WIDGET(UISpecialBasketGauge)
};

// The daily ads (HUD id 36).
class UIDailyAdsGauge : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIDailyAdsGauge)
};
