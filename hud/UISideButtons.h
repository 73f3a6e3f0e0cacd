#pragma once
// The plates and icons of the home screen's side features (HUD ids 18 to 21, 23, 24, 27, 28, 31,
// 32, 34, 35, 37, 38, 40, 41): each plate with the icon that stands on it, made by their image
// factories.
#include "ui/UIBaseBtn.h"

// The special pack (HUD ids 18, 19).
class UISpecialPackButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UISpecialPackButton)
};

class UISpecialPackIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UISpecialPackIconButton)
};

// The beginner's pack (HUD ids 20, 21).
class UIBeginnerPackButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIBeginnerPackButton)
};

class UIBeginnerPackIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIBeginnerPackIconButton)
};

// The propeller event (HUD ids 23, 24).
class UIPropellerButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIPropellerButton)
};

class UIPropellerIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIPropellerIconButton)
};

// The magic pass (HUD ids 27, 28).
class UIMagicPassButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIMagicPassButton)
};

class UIMagicPassIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIMagicPassIconButton)
};

// The special basket (HUD ids 31, 32).
class UISpecialBasketButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UISpecialBasketButton)
};

class UISpecialBasketIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UISpecialBasketIconButton)
};

// The daily ads (HUD ids 34, 35).
class UIDailyAdsButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIDailyAdsButton)
};

class UIDailyAdsIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIDailyAdsIconButton)
};

// The piggy bank (HUD ids 37, 38).
class UIPiggyBankButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIPiggyBankButton)
};

class UIPiggyBankIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIPiggyBankIconButton)
};

// The roulette (HUD ids 40, 41).
class UIRouletteButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIRouletteButton)
};

class UIRouletteIconButton : public UIBaseBtn {
    UIBASEBTN_WIDGET(UIRouletteIconButton)
};
