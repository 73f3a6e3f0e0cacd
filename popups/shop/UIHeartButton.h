#pragma once
// The heart plate of the home screen's upper bar (HUD id 1) and the heart icon on it (HUD id 2),
// made by their image factories.
#include "ui/UIBaseBtn.h"

class UIHeartButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIHeartButton)
};

class UIHeartIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIHeartIconButton)
};
