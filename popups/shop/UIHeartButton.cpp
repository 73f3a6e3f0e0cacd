// The image factories of UIHeartButton.h's widgets.
#include "popups/shop/UIHeartButton.h"

UIBASEBTN_WIDGET_FACTORY(UIHeartButton)
UIBASEBTN_WIDGET_FACTORY(UIHeartIconButton)
