#pragma once
// The task button of the home screen (HUD id 7), made by its image factory.
#include "ui/UIBaseBtn.h"

class UITaskButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UITaskButton)
};
