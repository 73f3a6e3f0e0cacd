// The image factories of UIHomeCounterButtons.h's widgets.
#include "hud/UIHomeCounterButtons.h"

UIBASEBTN_WIDGET_FACTORY(UIStartButton)
UIBASEBTN_WIDGET_FACTORY(UICoinButton)
UIBASEBTN_WIDGET_FACTORY(UICoinIconButton)
UIBASEBTN_WIDGET_FACTORY(UIStarButton)
UIBASEBTN_WIDGET_FACTORY(UIStarIconButton)
UIBASEBTN_WIDGET_FACTORY(UIAreaButton)
