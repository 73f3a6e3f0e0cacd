// The image factories of UICeilingSystemButton.h's widgets.
#include "events/UICeilingSystemButton.h"

UIBASEBTN_WIDGET_FACTORY(UICeilingSystemButton)
UIBASEBTN_WIDGET_FACTORY(UICeilingSystemIconButton)
UIBASEBTN_WIDGET_FACTORY(UICeilingSystemGauge)
