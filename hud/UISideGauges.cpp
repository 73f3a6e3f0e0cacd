// The image factories of UISideGauges.h's widgets.
#include "hud/UISideGauges.h"

UIBASEBTN_WIDGET_FACTORY(UIPropellerGauge)
UIBASEBTN_WIDGET_FACTORY(UIMagicPassGauge)
UIBASEBTN_WIDGET_FACTORY(UISpecialBasketGauge)
UIBASEBTN_WIDGET_FACTORY(UIDailyAdsGauge)
