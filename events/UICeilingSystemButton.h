#pragma once
// The ceiling event's side plate, its icon and its gauge (HUD ids 42 to 44), made by their image
// factories.
#include "ui/UIBaseBtn.h"

class UICeilingSystemButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UICeilingSystemButton)
};

class UICeilingSystemIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UICeilingSystemIconButton)
};

class UICeilingSystemGauge : public UIBaseBtn {
    UIBASEBTN_WIDGET(UICeilingSystemGauge)
};
