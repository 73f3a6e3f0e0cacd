#pragma once
// The home screen's counter buttons: the start button, the coin and star plates of the upper
// bar with their icons, and the area button. Each is made by its image factory; the counters and
// taps come later.
#include "ui/UIBaseBtn.h"

// The play button of the home screen (HUD id 0).
class UIStartButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIStartButton)
};

// The coin plate of the upper bar (HUD id 3).
class UICoinButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UICoinButton)
};

// The coin icon on its plate (HUD id 4).
class UICoinIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UICoinIconButton)
};

// The star plate of the upper bar (HUD id 5).
class UIStarButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIStarButton)
};

// The star icon on its plate (HUD id 6).
class UIStarIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIStarIconButton)
};

// The album (area) button of the home screen (HUD id 9).
class UIAreaButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIAreaButton)
};
