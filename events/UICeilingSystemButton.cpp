// The ceiling system's home widgets: their image factories and the icon's show answer (see
// UICeilingSystemButton.h). The tap, the pressed look and the ring come from the side plates' and
// side gauges' common parts.
#include "events/UICeilingSystemButton.h"

UIBASEBTN_WIDGET_FACTORY(UICeilingSystemButton)
UIBASEBTN_WIDGET_FACTORY(UICeilingSystemIconButton)
UIBASEBTN_WIDGET_FACTORY(UICeilingSystemGauge)

bool UICeilingSystemIconButton::SetInfo() { return true; }
