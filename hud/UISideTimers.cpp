// The image factories of UISideTimers.h's widgets.
#include "hud/UISideTimers.h"

UIBASEBTN_WIDGET_FACTORY(UIBeginnerPackTimer)
UIBASEBTN_WIDGET_FACTORY(UIPropellerTimer)
UIBASEBTN_WIDGET_FACTORY(UIMagicPassTimer)
UIBASEBTN_WIDGET_FACTORY(UIPiggyBankCoinBar)
